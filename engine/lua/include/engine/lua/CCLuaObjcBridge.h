// The platform bridge's script table. Linux has no native class runtime to
// call into: every call reports that the method is not found.
#pragma once

#include "engine/lua/lua_headers.h"

namespace cocos2d {

class CCLuaObjcBridge {
public:
    enum { kCCLuaBridgeErrorMethodNotFound = -2 };
    // Registers the global table "luaoc" with callStaticMethod.
    static void luaopen_luaoc(lua_State* L);
};

}  // namespace cocos2d
