// The damage and heal formula shared by units and scene objects. The order
// of draws is part of the rule: critical, then the hit test (only when not
// critical), then the spread; a miss ends after the hit test.
#include <climits>
#include <cmath>

#include "battle/controlled_object.h"
#include "damage_formula.h"

namespace CorvaneBattle {

namespace {

struct ParamRow {
    float v[7] = {0, 0, 0, 0, 0, 0, 0};
};

ParamRow paramRow(int id) {
    ParamRow row;
    getBattleParam(id, row.v[0], row.v[1], row.v[2], row.v[3], row.v[4], row.v[5], row.v[6]);
    return row;
}

// The larger of a floor and a value; a value that is not a number gives the
// floor, whatever the order of the comparison would do.
template <class T>
T atLeast(T floor, T value) {
    if (std::isnan(value)) return floor;
    return value > floor ? value : floor;
}

// Truncation toward zero, held within the int range (not a number gives 0).
int truncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}

// Truncation of 100 * chance, lowered to 100.
int percentOf(double hundredTimes) {
    if (!std::isnan(hundredTimes) && hundredTimes > 100.0) return 100;
    return truncToInt(hundredTimes);
}

int criticalChance(mapControlledObject* attacker, const mapObject* receiver) {
    if (!attacker) return 0;
    const ParamRow row = paramRow(1002);
    const float lowest = row.v[0];
    const float levelWeight = row.v[1];
    const int level = attacker->getUnitLevel();
    double r = (static_cast<double>(level) - receiver->getUnitLevel()) * 0.01;
    if (r < -0.05) r = -0.05;
    if (r > 0.05) r = 0.05;
    const float value = static_cast<float>(attacker->getTotalCriticalValue());
    const float weighted = levelWeight * static_cast<float>(level);
    const float fraction = (value - weighted) / (value + weighted);  // 0/0 is not a number
    const double x = fraction + r + attacker->getTotalCriticalRate();
    return percentOf(100.0 * atLeast<double>(lowest, x));
}

int hitChance(mapControlledObject* attacker, const mapControlledObject* receiver) {
    const ParamRow row = paramRow(1001);
    const float lowest = row.v[0];
    const float weight = row.v[1];
    const float exponent = row.v[2];
    const float base = row.v[3];
    const long long d = static_cast<long long>(attacker->getTotalHitValue()) - receiver->getTotalDodgedValue();
    const double sign = d >= 0 ? 1.0 : -1.0;
    const double y = sign * weight * std::pow(static_cast<double>(std::llabs(d)), exponent) + base +
                     attacker->getTotalHitRate() - receiver->getTotalDodgedRate();
    const float m = atLeast<float>(lowest, static_cast<float>(y));
    if (m >= 1.0f) return 100;
    return truncToInt(100.0f * m);
}

int penetration(mapControlledObject* attacker) {
    if (!attacker) return 0;
    const ParamRow row = paramRow(1003);
    const float lowest = row.v[0];
    const float levelWeight = row.v[1];
    const int impale = attacker->getTotalImpaledValue();
    float f = lowest;
    if (impale != 0) {
        // Without an impale value the quotient has no value and the lowest
        // fraction stands.
        const float denominator =
            levelWeight * static_cast<float>(attacker->getUnitLevel()) / static_cast<float>(impale) + 1.0f;
        if (denominator == 0.0f) return 100;  // an unbounded fraction
        f = atLeast<float>(lowest, 1.0f / denominator);
    }
    return percentOf(static_cast<float>(attacker->getTotalImpaledRate()) + 100.0f * f);
}

}  // namespace

int damageFormula(mapObject& receiver, mapControlledObject* unitReceiver, mapObject* attacker, DamageKind& kind,
                  int& amount, int mode, float factor, int armourRow, int extraAttack) {
    if (!attacker) {
        amount = 0;
        return 0;
    }
    auto* unit = dynamic_cast<mapControlledObject*>(attacker);

    // 1-2. Critical.
    const int c = criticalChance(unit, &receiver);
    const bool critical = randGet(100) <= c;

    // 3. Hit test, only for a hit that is not critical. The draw is made
    // for every receiver; only a unit can make the hit miss.
    if (!critical) {
        int h = 100;
        if (mode <= 0 && kind != DAMAGE_WITHOUTDOGGE && unit && unitReceiver) {
            h = hitChance(unit, unitReceiver);
        }
        if (randGet(100) > h) {
            amount = 0;
            kind = DAMAGE_MISS;
            return 0;
        }
    }

    const ParamRow weights = paramRow(1004);
    kind = critical ? DAMAGE_CRITICAL : DAMAGE_COMMON;
    const float k = critical ? weights.v[4] : 1.0f;

    if (mode >= 1) {
        // 4. Heal from the attacker's heal power or cure value.
        const int power = mode == 1 ? attacker->getTotalHeal() : attacker->getTotalCureVal();
        const float heal = factor * k * weights.v[1] * static_cast<float>(power);
        amount = truncToInt(atLeast<float>(weights.v[0], heal));
    } else {
        // 5. Damage: physical and magical parts against the defences, less
        // the penetration, times the armour factor.
        const int p = penetration(unit);
        float pa;
        float ma;
        if (unit) {
            pa = static_cast<float>(static_cast<long long>(unit->getTotalPhysicalAttackWithAddition(0)) + extraAttack);
            ma = static_cast<float>(unit->getTotalMagicAttackWithAddition(0));
        } else {
            pa = static_cast<float>(attacker->getTotalPhysicalAttack());
            ma = static_cast<float>(attacker->getTotalMagicAttack());
        }
        // A unit's defences with their additions; any other receiver's own.
        const float pd = static_cast<float>(unitReceiver ? unitReceiver->getTotalPhysicalDefenseWithAddition()
                                                         : receiver.getTotalPhysicalDefense());
        const float md = static_cast<float>(unitReceiver ? unitReceiver->getTotalMagicDefenseWithAddition()
                                                         : receiver.getTotalMagicDefense());
        const float a1 = weights.v[0];
        const float a2 = weights.v[1];
        const float a3 = weights.v[2];
        const float a4 = weights.v[3];
        const float kept = static_cast<float>(100LL - p);
        const float physical = atLeast<float>(a1, factor * a4 * k * (a2 * pa - a3 * pd * kept / 100.0f));
        const float magical = atLeast<float>(a1, factor * a4 * k * (a2 * ma - a3 * md * kept / 100.0f));
        // Armour types outside the row's seven columns read 1.0.
        const int armourType = receiver.getArmorType();
        const float armour = armourType >= 1 ? getBattleParamByIdx(armourRow, armourType - 1) : 1.0f;
        amount = truncToInt((physical + magical) * armour);
    }

    // 6. Spread.
    const ParamRow spread = paramRow(1006);
    const int d3 = randGet(100);
    const float s1 = spread.v[0];
    const float s2 = spread.v[1];
    amount = truncToInt(static_cast<float>(amount) * (s1 + (s2 - s1) * static_cast<float>(d3) / 100.0f));

    // 7. Immunity.
    if (!receiver.testControlStatus(mapObj_Control_HIT)) {
        amount = 0;
        kind = DAMAGE_IMMUNITY;
    }
    return amount;
}

}  // namespace CorvaneBattle
