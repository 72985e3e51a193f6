// The two registration units and the engine's hand-written binding sets, in
// the order the Lua stack's init runs them.
#pragma once

#include "engine/lua/CCLuaStack.h"

int tolua_Cocos2d_open(lua_State* L);
int tolua_CocoStudio_open(lua_State* L);

int register_all_cocos2dx_manual(lua_State* L);
int register_all_cocos2dx_extension_manual(lua_State* L);
int register_all_cocos2dx_studio_manual(lua_State* L);

namespace bindings {

// The steps above for CCLuaStack::setRegistrationUnits.
cocos2d::LuaRegistrationUnits registrationUnits();

}  // namespace bindings
