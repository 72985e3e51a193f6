#include "engine/lua/CCLuaObjcBridge.h"

namespace cocos2d {

namespace {

// luaoc.callStaticMethod(className, methodName, args) -> false, error code
int callStaticMethod(lua_State* L) {
    lua_pushboolean(L, 0);
    lua_pushinteger(L, CCLuaObjcBridge::kCCLuaBridgeErrorMethodNotFound);
    return 2;
}

}  // namespace

void CCLuaObjcBridge::luaopen_luaoc(lua_State* L) {
    static const luaL_Reg functions[] = {{"callStaticMethod", callStaticMethod}, {nullptr, nullptr}};
    luaL_register(L, "luaoc", functions);
    lua_pop(L, 1);
}

}  // namespace cocos2d
