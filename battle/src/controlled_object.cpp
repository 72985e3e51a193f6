// A unit: construction, validity and the copy used when it is cloned.
#include "battle/controlled_object.h"

namespace CorvaneBattle {

mapControlledObject::mapControlledObject() {
    addControlStatus(mapObj_Control_MOVE | mapObj_Control_ATK | mapObj_Control_HIT);
}

mapControlledObject::~mapControlledObject() = default;

bool mapControlledObject::isValid() const { return m_curLife > 0; }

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
