// The first unit's base functions: clock, memory, platform, directories,
// UTF-8 lengths, the XML and property-list readers, and MD5.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "host/BaseFunctions.h"
#include "host/xml_file.h"

using bindings::Args;

namespace {

int tolua_Cocos2d_TimeGet00(lua_State* L) {
    Args args(L);
    if (!args.end()) return args.raise("TimeGet");
    return bindings::push(L, TimeGet());
}

// The three arguments only fill the reference parameters; the figures come
// back as three results.
int tolua_Cocos2d_GetMemStatus00(lua_State* L) {
    Args args(L);
    if (!args.number().number().number().end()) return args.raise("GetMemStatus");
    float resident = bindings::toFloat(L, 1);
    float free = bindings::toFloat(L, 2);
    float total = bindings::toFloat(L, 3);
    GetMemStatus(resident, free, total);
    bindings::push(L, resident);
    bindings::push(L, free);
    bindings::push(L, total);
    return 3;
}

int tolua_Cocos2d_GetPlatformType00(lua_State* L) {
    Args args(L);
    if (!args.end()) return args.raise("GetPlatformType");
    return bindings::push(L, GetPlatformType());
}

int tolua_Cocos2d_GetDebug00(lua_State* L) {
    Args args(L);
    if (!args.end()) return args.raise("GetDebug");
    return bindings::push(L, GetDebug());
}

// The separator comes as its character code (47 for "/").
int tolua_Cocos2d_MakeSureDirectoryExist00(lua_State* L) {
    Args args(L);
    if (!args.text().number().end()) return args.raise("MakeSureDirectoryExist");
    const char* path = bindings::toText(L, 1);
    const char separator = static_cast<char>(bindings::toInt(L, 2));
    return bindings::push(L, MakeSureDirectoryExist(path, separator));
}

int tolua_Cocos2d_getUTF8CharaterByteLen00(lua_State* L) {
    Args args(L);
    if (!args.text().number().end()) return args.raise("getUTF8CharaterByteLen");
    size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    const int position = bindings::toInt(L, 2);
    // A position past the text reads nothing: 0, as for one before it.
    if (position < 0 || static_cast<size_t>(position) >= length) return bindings::push(L, 0);
    return bindings::push(L, getUTF8CharaterByteLen(text, position));
}

// The table of the file's root element, or nil when the file gives none.
template <int (CXmlFile::*build)(lua_State*, xmlNode*, bool, int)>
int loadTable(lua_State* L, const char* name) {
    Args args(L);
    if (!args.text().end()) return args.raise(name);
    const char* path = bindings::toText(L, 1);
    CXmlFile file;
    file.load(path);
    xmlNode* root = file.getRootElement();
    if (!root || (file.*build)(L, root, true, 0) != 1) lua_pushnil(L);
    return 1;
}

int tolua_Cocos2d_loadXML00(lua_State* L) { return loadTable<&CXmlFile::buildTablebyElement>(L, "loadXML"); }
int tolua_Cocos2d_loadPlist00(lua_State* L) { return loadTable<&CXmlFile::buildTablebyElementPlist>(L, "loadPlist"); }

int tolua_Cocos2d_MD500(lua_State* L) {
    Args args(L);
    if (!args.text().end()) return args.raise("MD5");
    return bindings::push(L, MD5(bindings::toText(L, 1)));
}

}  // namespace

namespace bindings {

void openBaseFunctions(lua_State* L) {
    tolua_function(L, "TimeGet", tolua_Cocos2d_TimeGet00);
    tolua_function(L, "GetMemStatus", tolua_Cocos2d_GetMemStatus00);
    tolua_function(L, "GetPlatformType", tolua_Cocos2d_GetPlatformType00);
    tolua_function(L, "GetDebug", tolua_Cocos2d_GetDebug00);
    tolua_function(L, "MakeSureDirectoryExist", tolua_Cocos2d_MakeSureDirectoryExist00);
    tolua_function(L, "getUTF8CharaterByteLen", tolua_Cocos2d_getUTF8CharaterByteLen00);
    tolua_function(L, "loadXML", tolua_Cocos2d_loadXML00);
    tolua_function(L, "loadPlist", tolua_Cocos2d_loadPlist00);
}

void openMD5(lua_State* L) { tolua_function(L, "MD5", tolua_Cocos2d_MD500); }

}  // namespace bindings
