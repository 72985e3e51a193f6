// The battle phase and the state of each side. The phase itself and the
// decision of the sides are empty steps for now.
#include <algorithm>

#include "battle/gamemap.h"
#include "battle/map_object.h"
#include "text_format.h"

namespace CorvaneBattle {

void gamemap::beginRoundBattle() {
    m_actionResults.clear();
    m_triggeredActions.clear();
    processActivingObject();
}

void gamemap::initRaceStatus() {
    for (const mapObject* object : m_active) m_raceStatus[object->getRaceType()] = 0;
}

void gamemap::updateRaceStatus() {}

std::string gamemap::getBattleResult() const {
    std::vector<std::string> records;
    for (const auto& entry : m_raceStatus) {
        const int race = entry.first;
        auto marched = m_raceMoved.find(race);
        records.push_back(formatText("[%d,%d,%d,%d]", race, entry.second,
                                     marched != m_raceMoved.end() && marched->second ? 1 : 0,
                                     getActedFlag(race) ? 1 : 0));
    }
    return "[" + joinRecords(records) + "]";
}

}  // namespace CorvaneBattle
