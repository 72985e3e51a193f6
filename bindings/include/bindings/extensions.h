// The engine's extension binding units that the launch opens after the Lua
// stack is built: CocosBuilder's reader with the extension classes, and WebSocket.
#pragma once

#include "engine/lua/lua_headers.h"

int tolua_extensions_ccb_open(lua_State* L);
int tolua_web_socket_open(lua_State* L);
