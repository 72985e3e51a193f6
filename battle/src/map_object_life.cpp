// A map object's life: damage and healing with the HP triggers they pass,
// and the total life recomputed from the life auras and statuses.
#include <algorithm>
#include <climits>

#include "action_records.h"
#include "battle/aura.h"
#include "battle/gamemap.h"
#include "battle/map_object.h"
#include "battle/status.h"

namespace CorvaneBattle {

namespace {

int toInt(long long v) { return static_cast<int>(std::min<long long>(std::max<long long>(v, INT_MIN), INT_MAX)); }

}  // namespace

bool mapObject::updateCurLife(int amount, bool isDamage, mapObject* source) {
    if (amount == 0) return false;
    const int old = m_curLife;
    if (isDamage) {
        m_curLife = toInt(std::max<long long>(static_cast<long long>(old) - amount, 0));
    } else {
        m_curLife = toInt(std::min<long long>(static_cast<long long>(old) + amount, m_totalLife));
    }

    // HP triggers fire when this hit takes the life percentage through their
    // threshold. Without a total life there is no percentage to compare.
    if (isDamage && m_totalLife != 0) {
        const int before = MulDiv(100, old, m_totalLife);
        const int after = MulDiv(100, m_curLife, m_totalLife);
        for (int type : {SKILL_EFFECT_HP_TRIGGER, SKILL_EFFECT_LIFE_TRIGGER}) {
            mapObjStatus* status = m_statusMgr->getStatusByType(type);
            if (!status || !status->isValid()) continue;
            const int threshold = status->getData(3);
            if (before > threshold && after <= threshold) {
                const int owner = status->getOwnerID();  // read before the status acts
                const std::string text = status->onStatusEffectTriggle(this);
                if (m_map) {
                    m_map->addTriggledAction(records::cast(owner, 0, text));
                }
            }
        }
    }

    if (old > 0 && m_curLife == 0) onDestory(source);
    return m_curLife != old;
}

void mapObject::updateLife() {
    const int auras =
        (m_map && m_map->getMapAuraMgr()) ? m_map->getMapAuraMgr()->getDataWithAuraType(AURA_MAXHP_UP, m_tag, 2) : 0;
    const int statuses = m_statusMgr->getDataWithStatusType(STATUS_MAXHP, 1);
    const int percent = toInt(100LL + auras + statuses);
    const int newTotal = MulDiv(m_baseLife, percent, 100);
    // A total of 0 has no ratio to rescale by: the current life stays.
    if (m_totalLife != 0) m_curLife = MulDiv(m_curLife, newTotal, m_totalLife);
    m_totalLife = newTotal;
}

}  // namespace CorvaneBattle
