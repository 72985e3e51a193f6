// The layout reader: GUIReader:shareReader():widgetFromJsonFile(file).
#define BIND_UNIT CocoStudio
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/gui/UIWidget.h"
#include "engine/studio/CCSGUIReader.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toSelf;
using bindings::toText;

namespace {

BIND_SHARED(GUIReader, shareReader)

int tolua_CocoStudio_GUIReader_purge00(lua_State* L) {
    Args args(L);
    if (!args.cls("GUIReader").end()) return args.raise("purge");
    GUIReader::purge();
    return 0;
}

int tolua_CocoStudio_GUIReader_widgetFromJsonFile00(lua_State* L) {
    Args args(L);
    if (!args.self("GUIReader").text().end()) return args.raise("widgetFromJsonFile");
    return pushObject(L, toSelf<GUIReader>(L, "widgetFromJsonFile")->widgetFromJsonFile(toText(L, 2)), "Widget");
}

int tolua_CocoStudio_GUIReader_getVersionInteger00(lua_State* L) {
    Args args(L);
    if (!args.self("GUIReader").text().end()) return args.raise("getVersionInteger");
    return push(L, toSelf<GUIReader>(L, "getVersionInteger")->getVersionInteger(toText(L, 2)));
}

int tolua_CocoStudio_GUIReader_storeFileDesignSize00(lua_State* L) {
    Args args(L);
    if (!args.self("GUIReader").text().value("const CCSize").end()) return args.raise("storeFileDesignSize");
    toSelf<GUIReader>(L, "storeFileDesignSize")->storeFileDesignSize(toText(L, 2), bindings::toValue<CCSize>(L, 3));
    return 0;
}

int tolua_CocoStudio_GUIReader_getFileDesignSize00(lua_State* L) {
    Args args(L);
    if (!args.self("const GUIReader").text().end()) return args.raise("getFileDesignSize");
    return bindings::pushCopy(L, toSelf<const GUIReader>(L, "getFileDesignSize")->getFileDesignSize(toText(L, 2)),
                              "CCSize");
}

BIND_GET(GUIReader, "const GUIReader", getFilePath)

}  // namespace

namespace bindings {

void openGUIReader(lua_State* L) {
    engineClass<GUIReader>(L, "GUIReader", "CCObject");
    tolua_beginmodule(L, "GUIReader");
    tolua_function(L, "shareReader", tolua_CocoStudio_GUIReader_shareReader00);
    tolua_function(L, "purge", tolua_CocoStudio_GUIReader_purge00);
    tolua_function(L, "widgetFromJsonFile", tolua_CocoStudio_GUIReader_widgetFromJsonFile00);
    tolua_function(L, "getVersionInteger", tolua_CocoStudio_GUIReader_getVersionInteger00);
    tolua_function(L, "storeFileDesignSize", tolua_CocoStudio_GUIReader_storeFileDesignSize00);
    tolua_function(L, "getFileDesignSize", tolua_CocoStudio_GUIReader_getFileDesignSize00);
    tolua_function(L, "getFilePath", tolua_CocoStudio_GUIReader_getFilePath00);
    tolua_endmodule(L);
}

}  // namespace bindings
