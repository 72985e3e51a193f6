// Our engine has neither the CocosBuilder reader nor a WebSocket client, so
// their units register nothing; the launch still opens them in their place.
#include "bindings/extensions.h"

int tolua_extensions_ccb_open(lua_State* L) {
    (void)L;
    return 0;
}

int tolua_web_socket_open(lua_State* L) {
    (void)L;
    return 0;
}
