// Guards on tolua's script table. The stock ownership functions would let a
// script hand an engine-owned object to a collector that frees it, and the
// stock cast retypes a handle to any class, related or not. Every function
// of the table reads its arguments without checking them (a number where a
// table goes, a userdata that holds no address), so each guard checks them
// first and raises tolua's argument error for a wrong one. Setting a
// handle's peer (tolua.setpeer, debug.setfenv) also tells the cached method
// lookup to read the peer first.
#include "engine/lua/tolua_fix.h"
#include "tolua_lookup.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kInstalled = "toluafix_guards_installed";

// True for a handle tolua made: a full userdata holding an address, of a
// class tolua registered (a proxy from newproxy is neither).
bool isHandle(lua_State* L, int lo) {
    if (lua_type(L, lo) != LUA_TUSERDATA || lua_objlen(L, lo) < sizeof(void*)) return false;
    if (!lua_getmetatable(L, lo)) return false;
    lua_rawget(L, LUA_REGISTRYINDEX);  // registry[mt] = the class name
    const bool registered = lua_type(L, -1) == LUA_TSTRING;
    lua_pop(L, 1);
    return registered;
}

// Raises tolua's error for argument `index` of tolua.<function>.
[[noreturn]] void argumentError(lua_State* L, const char* function, int index, const char* expected) {
    char text[96];
    std::snprintf(text, sizeof text, "#ferror in function '%s'.", function);
    tolua_Error err{};
    err.index = index;
    err.array = 0;
    err.type = expected;
    tolua_error(L, text, &err);
    __builtin_unreachable();
}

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

// Anything but a handle is no value tolua could own: false, as the stock
// function answers for a value that is not a userdata.
int guardedTakeOwnership(lua_State* L) {
    lua_settop(L, 1);
    if (!isHandle(L, 1)) {
        lua_pushboolean(L, 0);
        return 1;
    }
    void* ptr = *static_cast<void**>(lua_touserdata(L, 1));
    if (!ptr || toluafix_is_engine_object(L, ptr) || !hasCollector(L, 1) || isConstHandle(L, 1)) {
        lua_pushboolean(L, 0);
        return 1;
    }
    return callStock(L);
}

int guardedReleaseOwnership(lua_State* L) {
    lua_settop(L, 1);
    if (!isHandle(L, 1)) {
        lua_pushboolean(L, 0);
        return 1;
    }
    void* ptr = *static_cast<void**>(lua_touserdata(L, 1));
    if (!ptr || toluafix_is_engine_object(L, ptr)) {
        lua_pushboolean(L, 0);
        return 1;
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

// A handle may be cast up or down its own class chain, never across, never
// from a const view to a class that writes, and never down to a class its
// engine object does not have. nil casts to nil; a table stands for the
// handle tolua.inherit gave it.
int guardedCast(lua_State* L) {
    lua_settop(L, 2);
    if (lua_type(L, 2) != LUA_TSTRING) argumentError(L, "cast", 2, "string");
    if (lua_istable(L, 1)) {
        lua_pushstring(L, ".c_instance");
        lua_rawget(L, 1);
        lua_replace(L, 1);
    }
    if (lua_isnil(L, 1)) {
        lua_pushnil(L);
        return 1;
    }
    if (!isHandle(L, 1)) argumentError(L, "cast", 1, "userdata");
    const char* target = lua_tostring(L, 2);
    bool related = false;
    if (lua_getmetatable(L, 1)) {  // current mt
        const int current = lua_gettop(L);
        lua_pushvalue(L, current);
        lua_rawget(L, LUA_REGISTRYINDEX);  // registry[mt] = its name
        const char* currentName = lua_tostring(L, -1);
        const bool fromConst = currentName && std::strncmp(currentName, "const ", 6) == 0;
        const bool toConst = std::strncmp(target, "const ", 6) == 0;
        luaL_getmetatable(L, target);
        const int targetMt = lua_gettop(L);
        if (lua_istable(L, targetMt) && (toConst || !fromConst)) {
            related = lua_rawequal(L, current, targetMt) || isSuperOf(L, current, target) ||
                      (currentName && isSuperOf(L, targetMt, currentName));
        }
        lua_settop(L, current - 1);
    }
    if (!related || !objectIsA(L, *static_cast<void**>(lua_touserdata(L, 1)), target)) {
        lua_pushnil(L);
        return 1;
    }
    return callStock(L);
}

// tolua.setpeer(handle, table or nil), recording the handle's new peer.
int peerSetter(lua_State* L) {
    lua_settop(L, 2);
    if (!isHandle(L, 1)) argumentError(L, "setpeer", 1, "userdata");
    if (!lua_istable(L, 2) && !lua_isnil(L, 2)) argumentError(L, "setpeer", 2, "table");
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    lua_call(L, 2, 0);
    toluafix_record_peer(L, 1);
    return 0;
}

// tolua.getpeer(handle): the stock one reads whatever lies on top of the stack.
int guardedGetPeer(lua_State* L) {
    lua_settop(L, 1);
    if (!isHandle(L, 1)) argumentError(L, "getpeer", 1, "userdata");
    return callStock(L);
}

// tolua.inherit(table, handle or nil): the stock one writes into its first
// argument as if it were a table.
int guardedInherit(lua_State* L) {
    lua_settop(L, 2);
    if (!lua_istable(L, 1)) argumentError(L, "inherit", 1, "table");
    if (!lua_isnil(L, 2) && !isHandle(L, 2)) argumentError(L, "inherit", 2, "userdata");
    return callStock(L);
}

// tolua.type(value): the stock one types its last argument, or a slot below
// the stack when there is none.
int guardedType(lua_State* L) {
    if (lua_gettop(L) < 1) argumentError(L, "type", 1, "value");
    lua_settop(L, 1);
    return callStock(L);
}

// debug.setfenv as LuaJIT has it, marking handles.
int guardedSetfenv(lua_State* L) {
    luaL_checktype(L, 2, LUA_TTABLE);
    lua_settop(L, 2);
    if (!lua_setfenv(L, 1)) return luaL_error(L, "'setfenv' cannot change environment of given object");
    if (lua_type(L, 1) == LUA_TUSERDATA) toluafix_record_peer(L, 1);
    return 1;
}

// tolua.isnull(value): true for nil and for a handle whose object is gone
// (the engine destroyed it), so scripts can test a handle before using it.
int isNull(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        lua_pushboolean(L, 1);
    } else if (lua_type(L, 1) == LUA_TUSERDATA && lua_objlen(L, 1) >= sizeof(void*)) {
        lua_pushboolean(L, *static_cast<void**>(lua_touserdata(L, 1)) == nullptr);
    } else {
        lua_pushboolean(L, 0);
    }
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
            wrap(L, "getpeer", guardedGetPeer);
            wrap(L, "inherit", guardedInherit);
            wrap(L, "type", guardedType);
            lua_pushcfunction(L, isNull);
            lua_setfield(L, -2, "isnull");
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
