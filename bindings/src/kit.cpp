#include "bindings/kit.h"

#include <cstdio>
#include <cstring>

namespace bindings {

int Args::raise(const char* name) {
    char text[192];
    std::snprintf(text, sizeof text, "#ferror in function '%s'.", name);
    tolua_error(L_, text, &err_);
    __builtin_unreachable();
}

int isUserType(lua_State* L, int lo, const char* type, int def, tolua_Error* err) {
    if (lua_type(L, lo) == LUA_TUSERDATA && lua_getmetatable(L, lo)) {  // mt
        lua_pushvalue(L, -1);
        lua_rawget(L, LUA_REGISTRYINDEX);  // mt name
        const char* name = lua_tostring(L, -1);
        if (name && std::strcmp(name, type) == 0) {
            lua_pop(L, 2);
            return 1;
        }
        lua_pop(L, 1);
        toluafix_push_supers(L);
        lua_insert(L, -2);
        lua_rawget(L, -2);  // supers supers[mt]
        bool isSuper = false;
        if (lua_istable(L, -1)) {
            lua_getfield(L, -1, type);
            isSuper = lua_toboolean(L, -1);
            lua_pop(L, 1);
        }
        lua_pop(L, 2);
        if (isSuper) return 1;
    }
    // Misses, nil and table instances: tolua decides and records the error.
    return tolua_isusertype(L, lo, type, def, err);
}

int invalidSelf(lua_State* L, const char* name) {
    char text[192];
    std::snprintf(text, sizeof text, "invalid 'self' in function '%s'", name);
    tolua_error(L, text, nullptr);
    __builtin_unreachable();
}

int invalidSelfVariable(lua_State* L, const char* name) {
    char text[192];
    std::snprintf(text, sizeof text, "invalid 'self' in accessing variable '%s'", name);
    tolua_error(L, text, nullptr);
    __builtin_unreachable();
}

}  // namespace bindings

namespace bindings {

void invalidAssignment(lua_State* L, tolua_Error* err) {
    tolua_error(L, "#vinvalid type in variable assignment.", err);
    __builtin_unreachable();
}

}  // namespace bindings
