// A unit's derived attributes (attack and defence with the statuses and
// auras that add to them) and its score as a target.
#include <climits>

#include "battle/aura.h"
#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/status.h"
#include "battle/tables.h"

namespace CorvaneBattle {

namespace {

// Holds a 64-bit value within the int range.
int saturate(long long v) { return static_cast<int>(v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v)); }

// A null map or a missing aura manager adds 0.
int auraData(const gamemap* map, int type, int tag, int index) {
    const mapAuraMgr* auras = map ? map->getMapAuraMgr() : nullptr;
    return auras ? auras->getDataWithAuraType(type, tag, index) : 0;
}

// A term of the unit score: hundredths, limited to 0 .. 100.
long long scoreTerm(int value) { return clamp(value / 100, 0, 100); }

}  // namespace

// --- Derived attributes ---

int mapControlledObject::getTotalPhysicalAttackWithAddition(int base) {
    // A base of 0 means the unit's own total. The percentage is 100 plus status data 1 plus aura
    // data 2. For example, base 200 with status 20 and aura 10 gives MulDiv(200, 130, 100) = 260.
    if (base == 0) base = getTotalPhysicalAttack();
    const long long percent =
        100LL + m_statusMgr->getDataWithStatusType(STATUS_ATK, 1) + auraData(m_map, AURA_ATK, m_tag, 2);
    return MulDiv(base, saturate(percent), 100);
}

// Uses the same STATUS_ATK and AURA_ATK additions as the physical attack.
int mapControlledObject::getTotalMagicAttackWithAddition(int base) {
    if (base == 0) base = getTotalMagicAttack();
    const long long percent =
        100LL + m_statusMgr->getDataWithStatusType(STATUS_ATK, 1) + auraData(m_map, AURA_ATK, m_tag, 2);
    return MulDiv(base, saturate(percent), 100);
}

int mapControlledObject::getTotalPhysicalDefenseWithAddition() {
    // The hurt factor lowers the percentage, limited to 0..100 before the aura is added, so only
    // the aura can lift it past 100. For example, hurt 30 and aura 5 give 75, turning a defence of
    // 400 into 300; hurt 150 leaves only the aura.
    const int hurt = m_statusMgr->getDataWithStatusType(STATUS_HURTFACTOR, 1);
    const long long percent =
        clamp(saturate(100LL - hurt), 0, 100) + static_cast<long long>(auraData(m_map, AURA_DEF, m_tag, 2));
    return MulDiv(getTotalPhysicalDefense(), saturate(percent), 100);
}

int mapControlledObject::getTotalMagicDefenseWithAddition() {
    const int hurt = m_statusMgr->getDataWithStatusType(STATUS_HURTFACTOR, 1);
    const long long percent =
        clamp(saturate(100LL - hurt), 0, 100) + static_cast<long long>(auraData(m_map, AURA_DEF, m_tag, 2));
    return MulDiv(getTotalMagicDefense(), saturate(percent), 100);
}

// --- Score as a target ---

int mapControlledObject::getSelectedValue(mapObject* attacker) {
    // A null attacker, or a strategy without coefficients, scores 0. For example, a physical
    // attack of 2500 gives a term of 25, weighted by value3.
    if (!attacker) return 0;
    const BattleTargetSelect::Coefficient* w =
        BattleTargetSelect::getInstance()->getCoefficient(attacker->getActionStrategy());
    if (!w) return 0;
    const long long score = w->value3 * scoreTerm(getTotalPhysicalAttackWithAddition(0)) +
                            w->value4 * scoreTerm(getTotalMagicAttackWithAddition(0)) +
                            w->value5 * scoreTerm(getTotalPhysicalDefenseWithAddition()) +
                            w->value6 * scoreTerm(getTotalMagicDefenseWithAddition()) +
                            mapObject::getSelectedValue(attacker);
    return saturate(score);
}

}  // namespace CorvaneBattle
