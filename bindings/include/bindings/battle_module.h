// The battle script module's registration unit: the battle library's global
// functions, classes and constants, into the global table.
#pragma once

#include "engine/lua/lua_headers.h"

int tolua_CorvaneBattle_open(lua_State* L);
