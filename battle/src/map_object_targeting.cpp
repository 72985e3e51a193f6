// Sides, area queries and target scores as one map object sees the others.
#include <algorithm>
#include <cstdlib>

#include "battle/gamemap.h"
#include "battle/map_object.h"
#include "battle/status.h"
#include "battle/tables.h"

namespace CorvaneBattle {

// The sign of the maximum target count picks the side. For example, -3 targets allies, while 0 or
// any positive count targets enemies.
int mapObject::getEffectTargetType() const {
    return m_maxTargetCount < 0 ? EFFECT_TARGET_ALLIANCE : EFFECT_TARGET_ENEMY;
}

bool mapObject::isEffectTargetType(mapObject* other, int side) {
    // Any other side value applies no side filter and answers true, even for a null object.
    if (side != EFFECT_TARGET_ENEMY && side != EFFECT_TARGET_ALLIANCE) return true;
    if (!other) return false;
    const bool sameRace = other->getRaceType() == m_raceType;
    const bool plain = side == EFFECT_TARGET_ENEMY ? !sameRace : sameRace;
    // Chaos overrides everything: one draw is used up and the answer is true on either side. Charm
    // is checked only without chaos, and it inverts the plain answer.
    if (m_statusMgr->testStatus(STATUS_CHAOS)) {
        randGet(1);  // the draw is part of the rule's order of draws
        return true;
    }
    if (m_statusMgr->testStatus(STATUS_CHARM)) return !plain;
    return plain;
}

void mapObject::getMapObjectInRange(const std::vector<mapObject*>& candidates, const rangeInfo* range,
                                    std::vector<mapObject*>& out, int test, int side) {
    if (side == EFFECT_TARGET_DEFAULT) side = getEffectTargetType();
    if (m_map) m_map->getMapObjectInRange(candidates, this, range, out, test, side);
}

int mapObject::getSelectedValue(mapObject* attacker) {
    if (!attacker) return 0;
    const BattleTargetSelect::Coefficient* w =
        BattleTargetSelect::getInstance()->getCoefficient(attacker->getActionStrategy());
    if (!w) return 0;
    // Without a total life there is no lost share to weigh.
    const int lost = m_totalLife != 0 ? clamp(MulDiv(m_totalLife - m_curLife, 100, m_totalLife), 0, 100) : 0;
    // Fuller life lowers this term. For example, 25000 current life gives 100 - 25 = 75, and
    // 100000 or more gives 0.
    const int size = clamp(100 - m_curLife / 1000, 0, 100);
    // Distance is the larger of the two axis gaps, so a diagonal step counts as 1.
    const int distance = std::max(std::abs(m_x - attacker->getPositionX()), std::abs(m_y - attacker->getPositionY()));
    int place;
    int weight;
    // With value7 below 1, near targets score higher; otherwise far ones do. At distance 3, the
    // near rule gives 100 - 45 = 55 and the far rule gives 15.
    if (w->value7 < 1) {
        place = clamp(100 - 15 * std::min(distance, 100), 0, 100);
        weight = w->value8;
    } else {
        place = clamp(5 * std::min(distance, 100), 0, 100);
        weight = w->value7;
    }
    return lost * w->value1 + size * w->value2 + place * weight;
}

}  // namespace CorvaneBattle
