// The extensions' classes that the launch's CocosBuilder module registers
// (our engine has no CocosBuilder reader yet); WebSocket's classes are in
// web_socket.cpp.
#include "bindings/classes.h"
#include "bindings/extensions.h"

int tolua_extensions_ccb_open(lua_State* L) {
    tolua_open(L);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    // Scroll and table views.
    bindings::openScrollViews(L);
    tolua_endmodule(L);
    return 0;
}

int tolua_web_socket_open(lua_State* L) {
    tolua_open(L);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    bindings::openWebSocket(L);
    tolua_endmodule(L);
    return 0;
}
