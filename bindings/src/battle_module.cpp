// The battle script module. Its classes and constants are not bound yet: the
// unit opens tolua and the global module and registers nothing into it.
#include "bindings/battle_module.h"

int tolua_CorvaneBattle_open(lua_State* L) {
    const int top = lua_gettop(L);
    tolua_open(L);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_endmodule(L);
    lua_settop(L, top);
    return 1;
}
