// Skill use: rolling a skill's effects and choosing the targets of each.
// Empty steps until the skill rules join the library: no effect fires.
#include "battle/map_object.h"

namespace CorvaneBattle {

std::string mapObject::requestBattleWithMapObjects(std::vector<mapObject*>, int, bool) {
    return {};
}

std::string mapObject::requestSkillResult(int, const std::vector<mapObject*>&, bool) { return {}; }

std::string mapObject::requestSkillResult(int, bool) { return {}; }

void mapObject::getRandPos(int, int, std::vector<Point>&, bool) {}

}  // namespace CorvaneBattle
