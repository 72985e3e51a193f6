// The Lua runtime as the engine uses it: LuaJIT's C API, the tolua++ runtime
// and the prototypes of the extra modules that are opened from C.
#pragma once

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <luajit.h>
#include <lualib.h>
}

#include <tolua++.h>

// Debian's module headers are not C++-clean; the prototypes are ours.
extern "C" int luaopen_socket_core(lua_State* L);
