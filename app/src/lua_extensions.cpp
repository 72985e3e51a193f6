#include "app/AppDelegate.h"

// lua-cjson's entry; Debian's module headers are not C++-clean.
extern "C" int luaopen_cjson(lua_State* L);

int tolua_extensions_cjson_open(lua_State* L) {
    const int top = lua_gettop(L);
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "preload");
        if (lua_istable(L, -1)) {
            lua_pushcfunction(L, luaopen_cjson);
            lua_setfield(L, -2, "cjson");
        }
    }
    lua_settop(L, top);
    return 0;
}
