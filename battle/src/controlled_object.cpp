// A unit: construction, validity, its dump, its status tick and the copy
// used when it is cloned.
#include "battle/controlled_object.h"

#include "battle/status.h"
#include "text_format.h"

namespace CorvaneBattle {

// A new unit may move, attack and be hit. Without mapObj_Control_HIT, damageFormula zeroes the
// amount as immunity.
mapControlledObject::mapControlledObject() {
    addControlStatus(mapObj_Control_MOVE | mapObj_Control_ATK | mapObj_Control_HIT);
}

mapControlledObject::~mapControlledObject() = default;

// Validity rests on life alone, so at 0 life the aura manager cancels this unit's auras.
bool mapControlledObject::isValid() const { return m_curLife > 0; }

std::string mapControlledObject::dumpToString() const {
    std::string out = mapObject::dumpToString();
    appendText(out, "TotalPhysicalAttack %d TotalMagicAttack %d \n", m_physicalAttack, m_magicAttack);
    appendText(out, "Life(%d/%d)\n", m_curLife, m_totalLife);
    appendText(out, "LockedObjectTag %d\n", m_lockedObjectTag);
    return out;
}

// The status tick is handed to the status manager, which must already exist.
std::string mapControlledObject::applyStatusEffectByID() { return m_statusMgr->updateStatus(); }

// A null source or a copy onto itself is ignored. The base properties are copied first, then the
// hit, critical, dodge and impale values and rates, then the totals through their setters. The
// lock target carries over only while the source has at least one lock turn left; m_lockedTurns
// itself is not copied.
void mapControlledObject::copyContolledObjectProperties(mapControlledObject* source) {
    if (!source || source == this) return;
    copyMapObjectProperties(source);
    m_hitValue = source->m_hitValue;
    m_hitRate = source->m_hitRate;
    m_criticalValue = source->m_criticalValue;
    m_criticalRate = source->m_criticalRate;
    m_dodgedValue = source->m_dodgedValue;
    m_dodgedRate = source->m_dodgedRate;
    m_impaledValue = source->m_impaledValue;
    m_impaledRate = source->m_impaledRate;
    setTotalMagicDefense(source->getTotalMagicDefense());
    setTotalPhysicalDefense(source->getTotalPhysicalDefense());
    setTotalMagicAttack(source->getTotalMagicAttack());
    setTotalPhysicalAttack(source->getTotalPhysicalAttack());
    setTotalHeal(source->getTotalHeal());
    setTotalCureVal(source->getTotalCureVal());
    m_lockedObjectTag = source->m_lockedTurns >= 1 ? source->m_lockedObjectTag : 0;
}

}  // namespace CorvaneBattle
