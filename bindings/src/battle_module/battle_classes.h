// The parts of tolua_CorvaneBattle_open, each registering into the module on
// top of the stack in the unit's order.
#pragma once

#include "engine/lua/lua_headers.h"

namespace battle_bindings {

void openInstance(lua_State* L);
void openConstants(lua_State* L);  // the 153 battle constants
void openSkillInfo(lua_State* L);
void openMapObject(lua_State* L);
void openMapControlledObject(lua_State* L);
void openMapSceneObject(lua_State* L);

}  // namespace battle_bindings
