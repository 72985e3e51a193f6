/*
 * Makes skill info objects and sums a skill's effect rates in 64 bits before narrowing to int.
 */
#include "battle/skill_info.h"

namespace CorvaneBattle {

skillInfo* skillInfo::create() { return new skillInfo(); }

int skillInfo::getTotalRate() const {
    long long total = 0;
    for (const skillEffect& effect : m_effects) total += effect.rate;
    return static_cast<int>(total);
}

}  // namespace CorvaneBattle
