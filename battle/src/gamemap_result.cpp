// The state of each side: which races are still standing after a battle
// phase, and the battle result the scripts read.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "action_records.h"
#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/map_object.h"

namespace CorvaneBattle {

namespace {

bool isLivingUnit(const mapObject* object) {
    return dynamic_cast<const mapControlledObject*>(object) && object->isValid();
}

}  // namespace

void gamemap::initRaceStatus() {
    for (const mapObject* object : m_active) m_raceStatus[object->getRaceType()] = 0;
}

void gamemap::updateRaceStatus() {
    std::map<int, int> living;
    for (const mapObject* object : m_active) {
        if (isLivingUnit(object)) ++living[object->getRaceType()];
    }
    // A reserve kept off the field keeps its side alive.
    for (const mapObject* object : m_inactive) {
        if (object->getHideFlag() && isLivingUnit(object)) ++living[object->getRaceType()];
    }

    int standing = 0;
    int lastStanding = 0;
    for (auto& entry : m_raceStatus) {
        if (entry.second != 0) continue;
        auto count = living.find(entry.first);
        if (count == living.end() || count->second == 0) {
            entry.second = 1;
        } else {
            ++standing;
            lastStanding = entry.first;
        }
    }
    if (standing == 1) m_raceStatus[lastStanding] = 2;
}

std::string gamemap::getBattleResult() const {
    // Each race's record is written whole.
    std::vector<std::string> sides;
    for (const auto& entry : m_raceStatus) {
        const int race = entry.first;
        auto marched = m_raceMoved.find(race);
        sides.push_back(records::raceResult(race, entry.second, marched != m_raceMoved.end() && marched->second ? 1 : 0,
                                            getActedFlag(race) ? 1 : 0));
    }
    return records::list(sides);
}

bool gamemap::getActedFlag(int race) const {
    return std::any_of(m_active.begin(), m_active.end(),
                       [race](const mapObject* o) { return o->getRaceType() == race && o->isActed(); });
}

}  // namespace CorvaneBattle
