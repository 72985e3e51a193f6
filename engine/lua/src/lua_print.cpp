#include <string>

#include "engine/CCPlatformMacros.h"
#include "engine/lua/CCLuaStack.h"

namespace cocos2d {

int lua_print(lua_State* L) {
    const int n = lua_gettop(L);
    std::string line;
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= n; ++i) {
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        size_t len = 0;
        const char* s = lua_tolstring(L, -1, &len);
        if (!s) return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i > 1) line += '\t';
        line.append(s, len);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    CCLog("%s", line.c_str());
    return 0;
}

}  // namespace cocos2d
