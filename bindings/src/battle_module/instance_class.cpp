// Class `instance`: one battle as the scripts drive it.
#include <vector>

#include "battle/controlled_object.h"
#include "battle_classes.h"

using namespace battle_bindings;
using bindings::Args;
using bindings::toInt;

namespace {

int tolua_CorvaneBattle_instance_setTag00(lua_State* L) { return setter(L, "setTag", &instance::setTag); }
int tolua_CorvaneBattle_instance_getTag00(lua_State* L) { return getter(L, "getTag", &instance::getTag); }

int tolua_CorvaneBattle_instance_createNewMapObject00(lua_State* L) {
    Args args(L);
    if (!args.self("instance").number().optBoolean().end()) return args.raise("createNewMapObject");
    instance* battle = receiver<instance>(L, "createNewMapObject");
    return push(L, battle->createNewMapObject(toInt(L, 2), bindings::toBool(L, 3, true)));
}

int tolua_CorvaneBattle_instance_activeMapObjectByTag00(lua_State* L) {
    Args args(L);
    if (!args.self("instance").number().optBoolean().end()) return args.raise("activeMapObjectByTag");
    instance* battle = receiver<instance>(L, "activeMapObjectByTag");
    return push(L, battle->activeMapObjectByTag(toInt(L, 2), bindings::toBool(L, 3, false)));
}

int tolua_CorvaneBattle_instance_processActivingObject00(lua_State* L) {
    return action(L, "processActivingObject", &instance::processActivingObject);
}

int tolua_CorvaneBattle_instance_mapObjectCount00(lua_State* L) {
    return getter(L, "mapObjectCount", &instance::mapObjectCount);
}

// The three lookups: a number in, a map object (or nil) out.
template <class R>
int lookup(lua_State* L, const char* name, R* (instance::*find)(int) const) {
    Args args(L);
    if (!args.self("const instance").number().end()) return args.raise(name);
    const instance* battle = receiver<const instance>(L, name);
    return push(L, static_cast<mapObject*>((battle->*find)(toInt(L, 2))));
}

int tolua_CorvaneBattle_instance_getMapObjectByIndex00(lua_State* L) {
    return lookup(L, "getMapObjectByIndex", &instance::getMapObjectByIndex);
}

int tolua_CorvaneBattle_instance_getMapObjectByTag00(lua_State* L) {
    return lookup(L, "getMapObjectByTag", &instance::getMapObjectByTag);
}

int tolua_CorvaneBattle_instance_getInactiveMapObjectByTag00(lua_State* L) {
    return lookup(L, "getInactiveMapObjectByTag", &instance::getInactiveMapObjectByTag);
}

int tolua_CorvaneBattle_instance_getMapObjectAction00(lua_State* L) {
    Args args(L);
    if (!args.self("const instance").optNumber().end()) return args.raise("getMapObjectAction");
    const instance* battle = receiver<const instance>(L, "getMapObjectAction");
    return bindings::push(L, battle->getMapObjectAction(toInt(L, 2, 0)));
}

int tolua_CorvaneBattle_instance_getBattleResult00(lua_State* L) {
    return getter(L, "getBattleResult", &instance::getBattleResult);
}

int tolua_CorvaneBattle_instance_beginRound00(lua_State* L) { return action(L, "beginRound", &instance::beginRound); }

int tolua_CorvaneBattle_instance_beginRoundMove00(lua_State* L) {
    Args args(L);
    if (!args.self("instance").number().number().end()) return args.raise("beginRoundMove");
    instance* battle = receiver<instance>(L, "beginRoundMove");
    battle->beginRoundMove(toInt(L, 2), toInt(L, 3));
    return 0;
}

int tolua_CorvaneBattle_instance_beginRoundBattle00(lua_State* L) {
    return action(L, "beginRoundBattle", &instance::beginRoundBattle);
}

int tolua_CorvaneBattle_instance_setRaceMove00(lua_State* L) {
    Args args(L);
    if (!args.self("instance").number().number().number().number().optNumber().end()) return args.raise("setRaceMove");
    instance* battle = receiver<instance>(L, "setRaceMove");
    battle->setRaceMove(toInt(L, 2), toInt(L, 3), toInt(L, 4), toInt(L, 5), toInt(L, 6, 0));
    return 0;
}

int tolua_CorvaneBattle_instance_setSensitiveRange00(lua_State* L) {
    Args args(L);
    if (!args.self("instance").number().number().number().number().end()) return args.raise("setSensitiveRange");
    instance* battle = receiver<instance>(L, "setSensitiveRange");
    battle->setSensitiveRange(toInt(L, 2), toInt(L, 3), toInt(L, 4), toInt(L, 5));
    return 0;
}

int tolua_CorvaneBattle_instance_setMapSize00(lua_State* L) {
    Args args(L);
    if (!args.self("instance").number().number().end()) return args.raise("setMapSize");
    instance* battle = receiver<instance>(L, "setMapSize");
    battle->setMapSize(toInt(L, 2), toInt(L, 3));
    return 0;
}

int tolua_CorvaneBattle_instance_getRoundCount00(lua_State* L) {
    return getter(L, "getRoundCount", &instance::getRoundCount);
}

int tolua_CorvaneBattle_instance_setMapObjectPosition00(lua_State* L) {
    Args args(L);
    if (!args.self("instance").number().number().number().end()) return args.raise("setMapObjectPosition");
    instance* battle = receiver<instance>(L, "setMapObjectPosition");
    battle->setMapObjectPosition(toInt(L, 2), toInt(L, 3), toInt(L, 4));
    return 0;
}

int tolua_CorvaneBattle_instance_dumpToString00(lua_State* L) {
    return getter(L, "dumpToString", &instance::dumpToString);
}

int tolua_CorvaneBattle_instance_dumpResultString00(lua_State* L) {
    return getter(L, "dumpResultString", &instance::dumpResultString);
}

int tolua_CorvaneBattle_instance_setControlledLine00(lua_State* L) {
    return setter(L, "setControlledLine", &instance::setControlledLine);
}

int tolua_CorvaneBattle_instance_setRaceMoveLimit00(lua_State* L) {
    return setter(L, "setRaceMoveLimit", &instance::setRaceMoveLimit);
}

// The map and its objects go; their handles are emptied at their next use.
int tolua_CorvaneBattle_instance_release00(lua_State* L) { return action(L, "release", &instance::release); }

int tolua_CorvaneBattle_instance_testPositionPlaced00(lua_State* L) {
    Args args(L);
    if (!args.self("const instance").number().number().object("mapObject").end()) {
        return args.raise("testPositionPlaced");
    }
    const instance* battle = receiver<const instance>(L, "testPositionPlaced");
    const int x = toInt(L, 2);
    const int y = toInt(L, 3);
    mapObject* object = required<mapObject>(L, 4, "mapObject", "testPositionPlaced");
    return bindings::push(L, battle->testPositionPlaced(x, y, object));
}

// The target tags: the values of a table at 4, or the arguments from 4 on.
std::vector<int> targetTags(lua_State* L) {
    std::vector<int> tags;
    if (lua_istable(L, 4)) {
        lua_pushnil(L);
        while (lua_next(L, 4) != 0) {
            tags.push_back(toInt(L, -1));
            lua_pop(L, 1);
        }
    } else {
        for (int n = 4, top = lua_gettop(L); n <= top; ++n) tags.push_back(toInt(L, n));
    }
    return tags;
}

int tolua_CorvaneBattle_instance_requestEffectResult00(lua_State* L) {
    Args args(L);
    if (!args.self("instance").number().number().more()) return args.raise("requestEffectResult");
    instance* battle = receiver<instance>(L, "requestEffectResult");
    const int tag = toInt(L, 2);
    const int skillId = toInt(L, 3);
    return bindings::push(L, battle->requestSkillResult(tag, skillId, targetTags(L)));
}

int tolua_CorvaneBattle_instance_requestMapSkillResult00(lua_State* L) {
    Args args(L);
    if (!args.self("instance").number().number().number().number().end()) {
        return args.raise("requestMapSkillResult");
    }
    instance* battle = receiver<instance>(L, "requestMapSkillResult");
    return bindings::push(L, battle->requestMapSkillResult(toInt(L, 2), toInt(L, 3), toInt(L, 4), toInt(L, 5)));
}

}  // namespace

namespace battle_bindings {

void openInstance(lua_State* L) {
    tolua_cclass(L, "instance", "instance", "", nullptr);
    tolua_beginmodule(L, "instance");
    tolua_function(L, "setTag", tolua_CorvaneBattle_instance_setTag00);
    tolua_function(L, "getTag", tolua_CorvaneBattle_instance_getTag00);
    tolua_function(L, "createNewMapObject", tolua_CorvaneBattle_instance_createNewMapObject00);
    tolua_function(L, "activeMapObjectByTag", tolua_CorvaneBattle_instance_activeMapObjectByTag00);
    tolua_function(L, "processActivingObject", tolua_CorvaneBattle_instance_processActivingObject00);
    tolua_function(L, "mapObjectCount", tolua_CorvaneBattle_instance_mapObjectCount00);
    tolua_function(L, "getMapObjectByIndex", tolua_CorvaneBattle_instance_getMapObjectByIndex00);
    tolua_function(L, "getMapObjectByTag", tolua_CorvaneBattle_instance_getMapObjectByTag00);
    tolua_function(L, "getInactiveMapObjectByTag", tolua_CorvaneBattle_instance_getInactiveMapObjectByTag00);
    tolua_function(L, "getMapObjectAction", tolua_CorvaneBattle_instance_getMapObjectAction00);
    tolua_function(L, "getBattleResult", tolua_CorvaneBattle_instance_getBattleResult00);
    tolua_function(L, "beginRound", tolua_CorvaneBattle_instance_beginRound00);
    tolua_function(L, "beginRoundMove", tolua_CorvaneBattle_instance_beginRoundMove00);
    tolua_function(L, "beginRoundBattle", tolua_CorvaneBattle_instance_beginRoundBattle00);
    tolua_function(L, "setRaceMove", tolua_CorvaneBattle_instance_setRaceMove00);
    tolua_function(L, "setSensitiveRange", tolua_CorvaneBattle_instance_setSensitiveRange00);
    tolua_function(L, "setMapSize", tolua_CorvaneBattle_instance_setMapSize00);
    tolua_function(L, "getRoundCount", tolua_CorvaneBattle_instance_getRoundCount00);
    tolua_function(L, "setMapObjectPosition", tolua_CorvaneBattle_instance_setMapObjectPosition00);
    tolua_function(L, "dumpToString", tolua_CorvaneBattle_instance_dumpToString00);
    tolua_function(L, "dumpResultString", tolua_CorvaneBattle_instance_dumpResultString00);
    tolua_function(L, "setControlledLine", tolua_CorvaneBattle_instance_setControlledLine00);
    tolua_function(L, "setRaceMoveLimit", tolua_CorvaneBattle_instance_setRaceMoveLimit00);
    tolua_function(L, "release", tolua_CorvaneBattle_instance_release00);
    tolua_function(L, "testPositionPlaced", tolua_CorvaneBattle_instance_testPositionPlaced00);
    tolua_function(L, "requestEffectResult", tolua_CorvaneBattle_instance_requestEffectResult00);
    tolua_function(L, "requestMapSkillResult", tolua_CorvaneBattle_instance_requestMapSkillResult00);
    tolua_endmodule(L);
}

}  // namespace battle_bindings
