// The battle script module: the battle library's global functions, its five
// classes and its constants, all into the global table.
#include "bindings/battle_module.h"

#include <memory>

#include "battle/base.h"
#include "battle_classes.h"
#include "bindings/kit.h"

using bindings::Args;

namespace {

constexpr const char* kTypes[] = {
    "mapSceneObject", "mapControlledObject", "std::vector<skillEffect>", "skillInfo", "mapObject", "instance",
};

int tolua_CorvaneBattle_initMapInfo00(lua_State* L) {
    Args args(L);
    if (!args.text().end()) return args.raise("initMapInfo");
    CorvaneBattle::initMapInfo(bindings::toText(L, 1));
    return 0;
}

int tolua_CorvaneBattle_setWorkingPath00(lua_State* L) {
    Args args(L);
    if (!args.text().end()) return args.raise("setWorkingPath");
    CorvaneBattle::setWorkingPath(bindings::toText(L, 1));
    return 0;
}

int tolua_CorvaneBattle_setBattleParam00(lua_State* L) {
    Args args(L);
    if (!args.number().number().number().number().number().number().number().number().end()) {
        return args.raise("setBattleParam");
    }
    int v[8];
    for (int i = 0; i < 8; ++i) v[i] = bindings::toInt(L, i + 1);
    CorvaneBattle::setBattleParam(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    return 0;
}

// The module keeps the instance: a script ends a battle with release, and
// the instance itself goes when the Lua state closes.
int tolua_CorvaneBattle_createInstance00(lua_State* L) {
    Args args(L);
    if (!args.text().end()) return args.raise("createInstance");
    std::unique_ptr<CorvaneBattle::instance> battle(CorvaneBattle::createInstance(bindings::toText(L, 1)));
    return battle_bindings::push(L, battle_bindings::keep(L, std::move(battle)));
}

}  // namespace

int tolua_CorvaneBattle_open(lua_State* L) {
    const int top = lua_gettop(L);
    tolua_open(L);
    bindings::openHandles(L);
    for (const char* type : kTypes) tolua_usertype(L, type);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_function(L, "initMapInfo", tolua_CorvaneBattle_initMapInfo00);
    tolua_function(L, "setWorkingPath", tolua_CorvaneBattle_setWorkingPath00);
    tolua_function(L, "setBattleParam", tolua_CorvaneBattle_setBattleParam00);
    battle_bindings::openInstance(L);
    tolua_function(L, "createInstance", tolua_CorvaneBattle_createInstance00);
    battle_bindings::openConstants(L);
    battle_bindings::openSkillInfo(L);
    battle_bindings::openMapObject(L);
    battle_bindings::openMapControlledObject(L);
    battle_bindings::openMapSceneObject(L);
    tolua_endmodule(L);
    // The unit opens after the script host's own registration step: give its
    // classes the same lookup.
    toluafix_index_classes(L);
    lua_settop(L, top);
    return 1;
}
