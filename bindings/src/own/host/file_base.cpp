// CFileBase in the first unit's own block: whole files, plain or encrypted,
// read by line or at once.
#include <memory>

#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "host/file_base.h"

using bindings::Args;

namespace {

// A script line holds at most this many bytes less one.
constexpr unsigned int kLineCapacity = 1024;

BIND_CREATE(CFileBase)

int tolua_Cocos2d_CFileBase_open00(lua_State* L) {
    Args args(L);
    if (!args.self("CFileBase").text().text().end()) return args.raise("open");
    CFileBase* self = bindings::toSelf<CFileBase>(L, "open");
    return bindings::push(L, self->open(bindings::toText(L, 2), bindings::toText(L, 3)));
}

int tolua_Cocos2d_CFileBase_readLine00(lua_State* L) {
    Args args(L);
    if (!args.self("CFileBase").end()) return args.raise("readLine");
    CFileBase* self = bindings::toSelf<CFileBase>(L, "readLine");
    char line[kLineCapacity] = {};
    return bindings::push(L, static_cast<const char*>(self->readLine(line, kLineCapacity)));
}

int tolua_Cocos2d_CFileBase_readAll00(lua_State* L) {
    Args args(L);
    if (!args.self("CFileBase").end()) return args.raise("readAll");
    CFileBase* self = bindings::toSelf<CFileBase>(L, "readAll");
    std::unique_ptr<char[]> all(self->readAll());
    return bindings::push(L, static_cast<const char*>(all.get()));
}

int tolua_Cocos2d_CFileBase_isGood00(lua_State* L) {
    Args args(L);
    if (!args.self("CFileBase").end()) return args.raise("isGood");
    return bindings::push(L, bindings::toSelf<CFileBase>(L, "isGood")->isGood());
}

}  // namespace

namespace bindings {

void openCFileBase(lua_State* L) {
    bindings::engineClass<CFileBase>(L, "CFileBase", "CCObject");
    tolua_beginmodule(L, "CFileBase");
    tolua_function(L, "create", tolua_Cocos2d_CFileBase_create00);
    tolua_function(L, "open", tolua_Cocos2d_CFileBase_open00);
    tolua_function(L, "readLine", tolua_Cocos2d_CFileBase_readLine00);
    tolua_function(L, "readAll", tolua_Cocos2d_CFileBase_readAll00);
    tolua_function(L, "isGood", tolua_Cocos2d_CFileBase_isGood00);
    tolua_endmodule(L);
}

}  // namespace bindings
