// ZipUtilsHelper and Download in the first unit's own block.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "host/Download.h"
#include "host/ZipUtilsHelper.h"

using bindings::Args;

namespace {

constexpr const char* kZip = "ZipUtilsHelper";
constexpr const char* kDownload = "Download";

BIND_CREATE(ZipUtilsHelper)

int tolua_Cocos2d_ZipUtilsHelper_uncompress00(lua_State* L) {
    Args args(L);
    if (!args.self(kZip).text().text().end()) return args.raise("uncompress");
    ZipUtilsHelper* helper = bindings::toSelf<ZipUtilsHelper>(L, "uncompress");
    const std::string zipFile = bindings::toString(L, 2);
    const std::string destDir = bindings::toString(L, 3);
    helper->uncompress(zipFile, destDir, "");
    return bindings::push(L, zipFile) + bindings::push(L, destDir);
}

int tolua_Cocos2d_ZipUtilsHelper_uncompress01(lua_State* L) {
    Args args(L);
    if (!args.self(kZip).text().text().text().end()) return tolua_Cocos2d_ZipUtilsHelper_uncompress00(L);
    ZipUtilsHelper* helper = bindings::toSelf<ZipUtilsHelper>(L, "uncompress");
    const std::string zipFile = bindings::toString(L, 2);
    const std::string destDir = bindings::toString(L, 3);
    const std::string filter = bindings::toString(L, 4);
    helper->uncompress(zipFile, destDir, filter);
    return bindings::push(L, zipFile) + bindings::push(L, destDir) + bindings::push(L, filter);
}

template <class T>
int registerEventScript(lua_State* L, const char* type) {
    Args args(L);
    if (!args.self(type).function().end()) return args.raise("registerEventScript");
    T* self = bindings::toSelf<T>(L, "registerEventScript");
    self->registerEventScript(bindings::toHandler(L, 2));
    return 0;
}

template <class T>
int unregisterEventScript(lua_State* L, const char* type) {
    Args args(L);
    if (!args.self(type).end()) return args.raise("unregisterEventScript");
    bindings::toSelf<T>(L, "unregisterEventScript")->unregisterEventScript();
    return 0;
}

template <class T>
int getScriptHandler(lua_State* L, const char* type) {
    Args args(L);
    if (!args.self(type).end()) return args.raise("getScriptHandler");
    return bindings::push(L, bindings::toSelf<T>(L, "getScriptHandler")->getScriptHandler());
}

int tolua_Cocos2d_ZipUtilsHelper_registerEventScript00(lua_State* L) {
    return registerEventScript<ZipUtilsHelper>(L, kZip);
}
int tolua_Cocos2d_ZipUtilsHelper_unregisterEventScript00(lua_State* L) {
    return unregisterEventScript<ZipUtilsHelper>(L, kZip);
}
int tolua_Cocos2d_ZipUtilsHelper_getScriptHandler00(lua_State* L) { return getScriptHandler<ZipUtilsHelper>(L, kZip); }

BIND_CREATE(Download)

int tolua_Cocos2d_Download_start00(lua_State* L) {
    Args args(L);
    if (!args.self(kDownload).text().text().end()) return args.raise("start");
    Download* download = bindings::toSelf<Download>(L, "start");
    const std::string url = bindings::toString(L, 2);
    const std::string savePath = bindings::toString(L, 3);
    download->start(url, savePath);
    return bindings::push(L, url) + bindings::push(L, savePath);
}

int tolua_Cocos2d_Download_registerEventScript00(lua_State* L) { return registerEventScript<Download>(L, kDownload); }
int tolua_Cocos2d_Download_unregisterEventScript00(lua_State* L) {
    return unregisterEventScript<Download>(L, kDownload);
}
int tolua_Cocos2d_Download_getScriptHandler00(lua_State* L) { return getScriptHandler<Download>(L, kDownload); }

}  // namespace

namespace bindings {

void openZipUtilsHelper(lua_State* L) {
    engineClass<ZipUtilsHelper>(L, kZip, "CCObject");
    tolua_beginmodule(L, kZip);
    tolua_function(L, "create", tolua_Cocos2d_ZipUtilsHelper_create00);
    tolua_function(L, "uncompress", tolua_Cocos2d_ZipUtilsHelper_uncompress00);
    tolua_function(L, "uncompress", tolua_Cocos2d_ZipUtilsHelper_uncompress01);
    tolua_function(L, "registerEventScript", tolua_Cocos2d_ZipUtilsHelper_registerEventScript00);
    tolua_function(L, "unregisterEventScript", tolua_Cocos2d_ZipUtilsHelper_unregisterEventScript00);
    tolua_function(L, "getScriptHandler", tolua_Cocos2d_ZipUtilsHelper_getScriptHandler00);
    tolua_endmodule(L);
}

void openDownload(lua_State* L) {
    engineClass<Download>(L, kDownload, "CCObject");
    tolua_beginmodule(L, kDownload);
    tolua_function(L, "create", tolua_Cocos2d_Download_create00);
    tolua_function(L, "start", tolua_Cocos2d_Download_start00);
    tolua_function(L, "registerEventScript", tolua_Cocos2d_Download_registerEventScript00);
    tolua_function(L, "unregisterEventScript", tolua_Cocos2d_Download_unregisterEventScript00);
    tolua_function(L, "getScriptHandler", tolua_Cocos2d_Download_getScriptHandler00);
    tolua_endmodule(L);
}

}  // namespace bindings
