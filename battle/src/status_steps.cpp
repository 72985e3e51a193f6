// What each status type does when it is added, removed, ticked or
// triggered. For now only the count of turns runs: a tick takes one turn off.
#include "battle/status.h"

namespace CorvaneBattle {

void mapObjStatus::onAddEffectMapObject(mapObject*) {}

void mapObjStatus::onStatusRemoveFromMapObject(mapObject*) {}

std::string mapObjStatus::onStatusEffectMapObject(mapObject*) {
    --m_turnsLeft;
    return {};
}

std::string mapObjStatus::onStatusEffectTriggle(mapObject*) { return {}; }

}  // namespace CorvaneBattle
