// The channel bridge in the first unit's own block: the one bridge, a
// process-wide object that is not an engine object, and its maker.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "host/distribution_sdk.h"

using bindings::Args;

namespace {

// The four operations answer through the bridge's own kind.
template <bool (distributionSdkI::*operation)()>
int callOperation(lua_State* L, const char* name) {
    Args args(L);
    if (!args.self("distributionSdkI").end()) return args.raise(name);
    distributionSdkI* self = bindings::toSelf<distributionSdkI>(L, name);
    return bindings::push(L, (self->*operation)());
}

int tolua_Cocos2d_distributionSdkI_initSdk00(lua_State* L) {
    return callOperation<&distributionSdkI::initSdk>(L, "initSdk");
}
int tolua_Cocos2d_distributionSdkI_showLogin00(lua_State* L) {
    return callOperation<&distributionSdkI::showLogin>(L, "showLogin");
}
int tolua_Cocos2d_distributionSdkI_showLogout00(lua_State* L) {
    return callOperation<&distributionSdkI::showLogout>(L, "showLogout");
}
int tolua_Cocos2d_distributionSdkI_showChgAccount00(lua_State* L) {
    return callOperation<&distributionSdkI::showChgAccount>(L, "showChgAccount");
}

int tolua_Cocos2d_distributionSdkI_registerScriptHandler00(lua_State* L) {
    Args args(L);
    if (!args.self("distributionSdkI").function().end()) return args.raise("registerScriptHandler");
    distributionSdkI* self = bindings::toSelf<distributionSdkI>(L, "registerScriptHandler");
    self->registerScriptHandler(bindings::toHandler(L, 2));
    return 0;
}

int tolua_Cocos2d_distributionSdkI_unregisterScriptHandler00(lua_State* L) {
    Args args(L);
    if (!args.self("distributionSdkI").end()) return args.raise("unregisterScriptHandler");
    bindings::toSelf<distributionSdkI>(L, "unregisterScriptHandler")->unregisterScriptHandler();
    return 0;
}

int tolua_Cocos2d_distributionSdkI_getScriptHandler00(lua_State* L) {
    Args args(L);
    if (!args.self("distributionSdkI").end()) return args.raise("getScriptHandler");
    return bindings::push(L, bindings::toSelf<distributionSdkI>(L, "getScriptHandler")->getScriptHandler());
}

int tolua_Cocos2d_createdistributionSdk00(lua_State* L) {
    Args args(L);
    if (!args.number().end()) return args.raise("createdistributionSdk");
    return bindings::pushPlain(L, createdistributionSdk(bindings::toInt(L, 1)), "distributionSdkI");
}

}  // namespace

namespace bindings {

void openDistributionSdk(lua_State* L) {
    tolua_cclass(L, "distributionSdkI", "distributionSdkI", "", nullptr);
    tolua_beginmodule(L, "distributionSdkI");
    tolua_function(L, "initSdk", tolua_Cocos2d_distributionSdkI_initSdk00);
    tolua_function(L, "showLogin", tolua_Cocos2d_distributionSdkI_showLogin00);
    tolua_function(L, "showLogout", tolua_Cocos2d_distributionSdkI_showLogout00);
    tolua_function(L, "showChgAccount", tolua_Cocos2d_distributionSdkI_showChgAccount00);
    tolua_function(L, "registerScriptHandler", tolua_Cocos2d_distributionSdkI_registerScriptHandler00);
    tolua_function(L, "unregisterScriptHandler", tolua_Cocos2d_distributionSdkI_unregisterScriptHandler00);
    tolua_function(L, "getScriptHandler", tolua_Cocos2d_distributionSdkI_getScriptHandler00);
    tolua_endmodule(L);
}

void openCreateDistributionSdk(lua_State* L) {
    tolua_function(L, "createdistributionSdk", tolua_Cocos2d_createdistributionSdk00);
}

}  // namespace bindings
