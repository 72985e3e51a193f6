// The host services' global functions in the first unit's own block: string
// packing, the client version, directory clearing, URL opening and the
// remote error log.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "engine/lua/script_error.h"
#include "host/platform_services.h"
#include "host/remote_log.h"
#include "host/string_pack.h"

using bindings::Args;

namespace {

int tolua_Cocos2d_ClearDir00(lua_State* L) {
    Args args(L);
    if (!args.text().end()) return args.raise("ClearDir");
    ClearDir(bindings::toText(L, 1));
    return 0;
}

int tolua_Cocos2d_compressStringData00(lua_State* L) {
    Args args(L);
    if (!args.text().end()) return args.raise("compressStringData");
    return bindings::push(L, compressStringData(bindings::toText(L, 1)));
}

int tolua_Cocos2d_uncompressStringData00(lua_State* L) {
    Args args(L);
    if (!args.text().end()) return args.raise("uncompressStringData");
    return bindings::push(L, uncompressStringData(bindings::toText(L, 1)));
}

int tolua_Cocos2d_openURL00(lua_State* L) {
    Args args(L);
    if (!args.text().end()) return args.raise("openURL");
    const std::string url = bindings::toString(L, 1);
    const int n = bindings::push(L, openURL(url));
    return n + bindings::push(L, url);
}

int tolua_Cocos2d_GameVersion00(lua_State* L) {
    Args args(L);
    if (!args.end()) return args.raise("GameVersion");
    return bindings::push(L, GameVersion());
}

int tolua_Cocos2d_remoteLog00(lua_State* L) {
    Args args(L);
    if (!args.text().end()) return args.raise("remoteLog");
    const char* text = bindings::toText(L, 1);
    remoteLog("%s", text ? text : "");  // the script's text is never a format
    return 0;
}

int tolua_Cocos2d_enableRemoteLog00(lua_State* L) {
    Args args(L);
    if (!args.boolean().end()) return args.raise("enableRemoteLog");
    enableRemoteLog(bindings::toBool(L, 1));
    return 0;
}

}  // namespace

namespace bindings {

void openClearDir(lua_State* L) { tolua_function(L, "ClearDir", tolua_Cocos2d_ClearDir00); }

void openStringPacking(lua_State* L) {
    tolua_function(L, "compressStringData", tolua_Cocos2d_compressStringData00);
    tolua_function(L, "uncompressStringData", tolua_Cocos2d_uncompressStringData00);
}

void openOpenURL(lua_State* L) { tolua_function(L, "openURL", tolua_Cocos2d_openURL00); }

void openGameVersion(lua_State* L) { tolua_function(L, "GameVersion", tolua_Cocos2d_GameVersion00); }

void openRemoteLog(lua_State* L) {
    tolua_function(L, "remoteLog", tolua_Cocos2d_remoteLog00);
    tolua_function(L, "enableRemoteLog", tolua_Cocos2d_enableRemoteLog00);
    // From here on the script host's error paths post through the remote log
    // too (it sends only once a script has enabled it).
    cocos2d::setRemoteLogFunction(remoteLog);
}

}  // namespace bindings
