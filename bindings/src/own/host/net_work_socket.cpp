// CNetWorkSocket in the first unit's own block: the one game-server link, a
// process-wide object that is not an engine object.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "host/CNetWorkSocket.h"

using bindings::Args;

namespace {

int tolua_Cocos2d_CNetWorkSocket_getInstance00(lua_State* L) {
    Args args(L);
    if (!args.cls("CNetWorkSocket").end()) return args.raise("getInstance");
    return bindings::pushPlain(L, CNetWorkSocket::getInstance(), "CNetWorkSocket");
}

int tolua_Cocos2d_CNetWorkSocket_connect00(lua_State* L) {
    Args args(L);
    if (!args.self("CNetWorkSocket").text().number().end()) return args.raise("connect");
    CNetWorkSocket* self = bindings::toSelf<CNetWorkSocket>(L, "connect");
    return bindings::push(L, self->connect(bindings::toText(L, 2), bindings::toInt(L, 3)));
}

int tolua_Cocos2d_CNetWorkSocket_disconnect00(lua_State* L) {
    Args args(L);
    if (!args.self("CNetWorkSocket").end()) return args.raise("disconnect");
    bindings::toSelf<CNetWorkSocket>(L, "disconnect")->disconnect();
    return 0;
}

int tolua_Cocos2d_CNetWorkSocket_addListener00(lua_State* L) {
    Args args(L);
    if (!args.self("CNetWorkSocket").text().end()) return args.raise("addListener");
    bindings::toSelf<CNetWorkSocket>(L, "addListener")->addListener(bindings::toText(L, 2));
    return 0;
}

int tolua_Cocos2d_CNetWorkSocket_postMsg00(lua_State* L) {
    Args args(L);
    if (!args.self("CNetWorkSocket").text().text().end()) return args.raise("postMsg");
    CNetWorkSocket* self = bindings::toSelf<CNetWorkSocket>(L, "postMsg");
    self->postMsg(bindings::toText(L, 2), bindings::toText(L, 3));
    return 0;
}

int tolua_Cocos2d_CNetWorkSocket_registerScriptRequstCallbackHandler00(lua_State* L) {
    Args args(L);
    if (!args.self("CNetWorkSocket").function().end()) return args.raise("registerScriptRequstCallbackHandler");
    CNetWorkSocket* self = bindings::toSelf<CNetWorkSocket>(L, "registerScriptRequstCallbackHandler");
    self->registerScriptRequstCallbackHandler(bindings::toHandler(L, 2));
    return 0;
}

int tolua_Cocos2d_CNetWorkSocket_processRequstCallback00(lua_State* L) {
    Args args(L);
    if (!args.self("CNetWorkSocket").end()) return args.raise("processRequstCallback");
    bindings::toSelf<CNetWorkSocket>(L, "processRequstCallback")->processRequstCallback();
    return 0;
}

int tolua_Cocos2d_CNetWorkSocket_getIp00(lua_State* L) {
    Args args(L);
    if (!args.self("const CNetWorkSocket").end()) return args.raise("getIp");
    return bindings::push(L, bindings::toSelf<const CNetWorkSocket>(L, "getIp")->getIp());
}

int tolua_Cocos2d_CNetWorkSocket_getPort00(lua_State* L) {
    Args args(L);
    if (!args.self("const CNetWorkSocket").end()) return args.raise("getPort");
    return bindings::push(L, bindings::toSelf<const CNetWorkSocket>(L, "getPort")->getPort());
}

int tolua_Cocos2d_CNetWorkSocket_getStatus00(lua_State* L) {
    Args args(L);
    if (!args.self("const CNetWorkSocket").end()) return args.raise("getStatus");
    return bindings::push(L, bindings::toSelf<const CNetWorkSocket>(L, "getStatus")->getStatus());
}

}  // namespace

namespace bindings {

void openCNetWorkSocket(lua_State* L) {
    tolua_cclass(L, "CNetWorkSocket", "CNetWorkSocket", "", nullptr);
    tolua_beginmodule(L, "CNetWorkSocket");
    tolua_function(L, "getInstance", tolua_Cocos2d_CNetWorkSocket_getInstance00);
    tolua_function(L, "connect", tolua_Cocos2d_CNetWorkSocket_connect00);
    tolua_function(L, "disconnect", tolua_Cocos2d_CNetWorkSocket_disconnect00);
    tolua_function(L, "addListener", tolua_Cocos2d_CNetWorkSocket_addListener00);
    tolua_function(L, "postMsg", tolua_Cocos2d_CNetWorkSocket_postMsg00);
    tolua_function(L, "registerScriptRequstCallbackHandler",
                   tolua_Cocos2d_CNetWorkSocket_registerScriptRequstCallbackHandler00);
    tolua_function(L, "processRequstCallback", tolua_Cocos2d_CNetWorkSocket_processRequstCallback00);
    tolua_function(L, "getIp", tolua_Cocos2d_CNetWorkSocket_getIp00);
    tolua_function(L, "getPort", tolua_Cocos2d_CNetWorkSocket_getPort00);
    tolua_function(L, "getStatus", tolua_Cocos2d_CNetWorkSocket_getStatus00);
    tolua_endmodule(L);
}

}  // namespace bindings
