// Copies inherited functions down the class chains. tolua++ finds a method by
// walking a handle's metatable chain one class at a time, so a method six
// classes up costs six failed lookups per call. After the copy every class
// table holds what a walk would find first, so the result of a lookup is the
// same, only found at once.
#include "bindings/kit.h"

#include <cstring>

namespace bindings {

namespace {

bool isCopyable(lua_State* L, int key, int value) {
    if (lua_type(L, key) != LUA_TSTRING || !lua_isfunction(L, value)) return false;
    const char* name = lua_tostring(L, key);
    // tolua's own entries (".collector", ".call") and metamethods stay put.
    return name[0] != '.' && std::strncmp(name, "__", 2) != 0;
}

// True when a lookup of the key (top of stack) stops at the class at `level`
// before reaching its bases: a field of its own or a variable getter.
bool stopsAt(lua_State* L, int level) {
    lua_pushvalue(L, -1);
    lua_rawget(L, level);
    bool stops = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (stops) return true;
    lua_pushstring(L, ".get");
    lua_rawget(L, level);
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, -2);
        lua_rawget(L, -2);
        stops = !lua_isnil(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return stops;
}

// Fills the class table at `cls` from its chain of bases.
void fillClass(lua_State* L, int cls) {
    const int top = lua_gettop(L);
    // The chain, nearest base first: cls, base1, base2, ... on the stack.
    lua_pushvalue(L, cls);
    const int first = lua_gettop(L);
    while (lua_getmetatable(L, -1)) {
        if (lua_rawequal(L, -1, -2) || lua_gettop(L) - first > 64) {
            lua_pop(L, 1);
            break;
        }
    }
    const int last = lua_gettop(L);
    for (int base = first + 1; base <= last; ++base) {
        lua_pushnil(L);
        while (lua_next(L, base) != 0) {
            const int value = lua_gettop(L);
            if (isCopyable(L, value - 1, value)) {
                lua_pushvalue(L, value - 1);  // key
                bool hidden = false;
                for (int level = first; level < base && !hidden; ++level) hidden = stopsAt(L, level);
                if (!hidden) {
                    lua_pushvalue(L, value);
                    lua_rawset(L, first);
                } else {
                    lua_pop(L, 1);
                }
            }
            lua_pop(L, 1);  // value; the key stays for lua_next
        }
    }
    lua_settop(L, top);
}

}  // namespace

int copyInheritedMethods(lua_State* L) {
    const int top = lua_gettop(L);
    lua_pushstring(L, "tolua_super");
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        const int supers = lua_gettop(L);
        lua_pushnil(L);
        while (lua_next(L, supers) != 0) {
            lua_pop(L, 1);
            if (lua_istable(L, -1)) fillClass(L, lua_gettop(L));
        }
    }
    lua_settop(L, top);
    return 0;
}

}  // namespace bindings
