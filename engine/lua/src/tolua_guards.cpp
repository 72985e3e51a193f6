// Guards on tolua's script table. The stock ownership functions would let a
// script hand an engine-owned object to a collector that frees it, and the
// stock cast retypes a handle to any class, related or not. Setting a
// handle's peer (tolua.setpeer, debug.setfenv) also tells the cached method
// lookup to read the peer first.
#include "engine/lua/tolua_fix.h"
#include "tolua_lookup.h"

#include <cstring>

namespace {

constexpr const char* kInstalled = "toluafix_guards_installed";

// Calls the stock function (upvalue 1) with the same arguments.
int callStock(lua_State* L) {
    const int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, n, LUA_MULTRET);
    return lua_gettop(L);
}

// True when the handle's class has a collector of its own, i.e. its values
// are heap copies that the script runtime may free.
bool hasCollector(lua_State* L, int lo) {
    if (!lua_getmetatable(L, lo)) return false;
    lua_pushstring(L, ".collector");
    lua_rawget(L, -2);
    const bool has = lua_isfunction(L, -1);
    lua_pop(L, 2);
    return has;
}

// A const handle is a view of a value inside a native object.
bool isConstHandle(lua_State* L, int lo) {
    if (!lua_getmetatable(L, lo)) return false;
    lua_rawget(L, LUA_REGISTRYINDEX);
    const char* name = lua_tostring(L, -1);
    const bool isConst = name && std::strncmp(name, "const ", 6) == 0;
    lua_pop(L, 1);
    return isConst;
}

int guardedTakeOwnership(lua_State* L) {
    if (lua_type(L, 1) == LUA_TUSERDATA) {
        void* ptr = *static_cast<void**>(lua_touserdata(L, 1));
        if (!ptr || toluafix_is_engine_object(L, ptr) || !hasCollector(L, 1) || isConstHandle(L, 1)) {
            lua_pushboolean(L, 0);
            return 1;
        }
    }
    return callStock(L);
}

int guardedReleaseOwnership(lua_State* L) {
    if (lua_type(L, 1) == LUA_TUSERDATA) {
        void* ptr = *static_cast<void**>(lua_touserdata(L, 1));
        if (!ptr || toluafix_is_engine_object(L, ptr)) {
            lua_pushboolean(L, 0);
            return 1;
        }
    }
    return callStock(L);
}

// True when registry.tolua_super[mt(a)][name] is set.
bool isSuperOf(lua_State* L, int mtIndex, const char* name) {
    lua_pushstring(L, "tolua_super");
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_pushvalue(L, mtIndex);
    lua_rawget(L, -2);
    bool found = false;
    if (lua_istable(L, -1)) {
        lua_pushstring(L, name);
        lua_rawget(L, -2);
        found = lua_toboolean(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return found;
}

// False when the target class has a check and the engine object fails it.
bool objectIsA(lua_State* L, void* ptr, const char* target) {
    if (!ptr || !toluafix_is_engine_object(L, ptr)) return true;
    lua_pushstring(L, TOLUA_CLASS_CHECKS);
    lua_rawget(L, LUA_REGISTRYINDEX);
    bool isA = true;
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, target);
        if (lua_isfunction(L, -1)) {
            lua_pushlightuserdata(L, ptr);
            lua_call(L, 1, 1);
            isA = lua_toboolean(L, -1);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return isA;
}

// A handle may be cast up or down its own class chain, never across, and
// never down to a class its engine object does not have.
int guardedCast(lua_State* L) {
    if (lua_type(L, 1) == LUA_TUSERDATA && lua_type(L, 2) == LUA_TSTRING) {
        const char* target = lua_tostring(L, 2);
        bool related = false;
        if (lua_getmetatable(L, 1)) {  // current mt
            const int current = lua_gettop(L);
            lua_rawget(L, LUA_REGISTRYINDEX);  // registry[mt] = its name
            const char* currentName = lua_tostring(L, -1);
            lua_pop(L, 1);
            lua_getmetatable(L, 1);
            luaL_getmetatable(L, target);
            const int targetMt = lua_gettop(L);
            if (lua_istable(L, targetMt)) {
                related = lua_rawequal(L, current, targetMt) || isSuperOf(L, current, target) ||
                          (currentName && isSuperOf(L, targetMt, currentName));
            }
            lua_settop(L, current - 1);
        }
        if (!related || !objectIsA(L, *static_cast<void**>(lua_touserdata(L, 1)), target)) {
            lua_pushnil(L);
            return 1;
        }
    }
    return callStock(L);
}

// tolua.setpeer, recording the handle's new peer.
int peerSetter(lua_State* L) {
    const int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    for (int i = 1; i <= n; ++i) lua_pushvalue(L, i);
    lua_call(L, n, LUA_MULTRET);
    if (lua_type(L, 1) == LUA_TUSERDATA) toluafix_record_peer(L, 1);
    return lua_gettop(L) - n;
}

// debug.setfenv as LuaJIT has it, marking handles.
int guardedSetfenv(lua_State* L) {
    luaL_checktype(L, 2, LUA_TTABLE);
    lua_settop(L, 2);
    if (!lua_setfenv(L, 1)) return luaL_error(L, "'setfenv' cannot change environment of given object");
    if (lua_type(L, 1) == LUA_TUSERDATA) toluafix_record_peer(L, 1);
    return 1;
}

void wrap(lua_State* L, const char* name, lua_CFunction guard) {
    lua_pushstring(L, name);
    lua_pushstring(L, name);
    lua_rawget(L, -3);
    if (lua_isfunction(L, -1)) {
        lua_pushcclosure(L, guard, 1);
        lua_rawset(L, -3);
    } else {
        lua_pop(L, 2);
    }
}

}  // namespace

void toluafix_install_guards(lua_State* L) {
    lua_getglobal(L, "tolua");
    if (lua_istable(L, -1)) {
        // Installing twice would wrap a guard in a guard.
        lua_pushstring(L, kInstalled);
        lua_rawget(L, LUA_REGISTRYINDEX);
        const bool done = lua_toboolean(L, -1);
        lua_pop(L, 1);
        if (!done) {
            wrap(L, "takeownership", guardedTakeOwnership);
            wrap(L, "releaseownership", guardedReleaseOwnership);
            wrap(L, "cast", guardedCast);
            wrap(L, "setpeer", peerSetter);
            lua_pushstring(L, kInstalled);
            lua_pushboolean(L, 1);
            lua_rawset(L, LUA_REGISTRYINDEX);
        }
    }
    lua_pop(L, 1);
    lua_getglobal(L, "debug");
    if (lua_istable(L, -1)) {
        lua_pushstring(L, "setfenv");
        lua_rawget(L, -2);
        const bool present = lua_iscfunction(L, -1);
        lua_pop(L, 1);
        if (present) {
            lua_pushcfunction(L, guardedSetfenv);
            lua_setfield(L, -2, "setfenv");
        }
    }
    lua_pop(L, 1);
}
