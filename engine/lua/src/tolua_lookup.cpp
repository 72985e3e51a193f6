// Method lookup and receiver checks for tolua++ handles.
//
// tolua++ gives every class metatable the same C __index: each lookup reads
// the handle's peer table, then walks the class chain one metatable at a
// time. Here every class metatable gets an __index of its own, written in Lua
// so that LuaJIT compiles it, with a cache of the class in the chain that
// holds each name. A hit reads the field again from that class, so a method
// a script replaces there is seen at once; a name a script adds to a class
// table (the only writes that reach __newindex) drops that name from every
// cache. Handles with a peer read it first; class tables keep tolua++'s own
// __index. A name stored with rawset skips __newindex: a class between a
// handle's class and the one that answered before is seen to hold it once
// the registration step runs again.
#include "tolua_lookup.h"

#include <cstring>
#include <initializer_list>

#include "engine/lua/tolua_fix.h"

namespace {

// registry[&kLookupKey] = the lookup's state:
//   stockIndex, stockNewindex  tolua++'s class events
//   newindex   the __newindex every indexed class gets
//   peers      handle -> its peer table, weak both ways (the handle's
//              environment holds the peer, so the entry lives as long as the
//              handle has it, and a peer that refers to its handle is
//              collected with it)
//   caches     every class's method and getter caches, for invalidation
//   make       the Lua factory of per-class __index functions
const char kLookupKey = 0;

// The per-class __index: the peer, then `methods` (a name to the class
// table that holds it), `getters` (a name to a variable's getter), then
// `lookup` in C for everything else. Getters are called from C so that their
// errors read as tolua++'s do. No call here is a tail call: LuaJIT ends a
// trace at a tail call into C, and continues one past a plain call.
constexpr const char kFactory[] = R"(
local rawget, type = rawget, type
return function(methods, getters, peers, stock, lookup, callGetter)
  return function(self, key)
    if type(self) ~= "userdata" then
      local value = stock(self, key)
      return value
    end
    local value
    local peer = peers[self]
    if peer ~= nil then
      value = peer[key]
      if value ~= nil then return value end
    end
    local owner = methods[key]
    if owner ~= nil then
      value = rawget(owner, key)
      if value ~= nil then return value end
    end
    local get = getters[key]
    if get ~= nil then
      value = callGetter(get, self, key)
    else
      value = lookup(self, key, peer ~= nil)
    end
    return value
  end
end
)";

void pushState(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kLookupKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_newtable(L);  // peers
    lua_newtable(L);
    lua_pushstring(L, "kv");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_setfield(L, -2, "peers");
    lua_newtable(L);
    lua_setfield(L, -2, "caches");
    lua_pushlightuserdata(L, const_cast<char*>(&kLookupKey));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void pushStateField(lua_State* L, const char* name) {
    pushState(L);
    lua_getfield(L, -1, name);
    lua_remove(L, -2);
}

// Pushes the handle's peer and returns true, or pushes nothing and returns
// false when it has none (tolua++ leaves the registry as its environment).
bool pushPeer(lua_State* L, int handle) {
    lua_getfenv(L, handle);
    if (lua_istable(L, -1) && !lua_rawequal(L, -1, LUA_REGISTRYINDEX)) return true;
    lua_pop(L, 1);
    return false;
}

// Records the handle's peer as its environment has it now.
void recordPeer(lua_State* L, int handle, int peers) {
    lua_pushvalue(L, handle);
    if (!pushPeer(L, handle)) lua_pushnil(L);
    lua_rawset(L, peers);
}

int callGetter(lua_State* L) {
    lua_call(L, 2, 1);
    return 1;
}

constexpr int kArray = -1;

// tolua++'s walk up the class chain of the handle at 1 for the key at 2, in
// its order: at each class an index function for numeric keys, else the
// class's own field, then its variable. Pushes the answer and returns 1, and
// records a name's class or getter; returns kArray (pushing nothing) for an
// array variable, which tolua++ answers with a proxy kept in the peer.
int walk(lua_State* L, int methods, int getters) {
    const bool numeric = lua_isnumber(L, 2) != 0;
    const bool name = !numeric && lua_type(L, 2) == LUA_TSTRING;
    lua_pushvalue(L, 1);
    while (lua_getmetatable(L, -1)) {
        lua_remove(L, -2);
        const int level = lua_gettop(L);
        if (numeric) {
            lua_pushstring(L, ".geti");
            lua_rawget(L, level);
            if (lua_isfunction(L, -1)) {
                lua_pushvalue(L, 1);
                lua_pushvalue(L, 2);
                lua_call(L, 2, 1);
                return 1;
            }
        } else {
            lua_pushvalue(L, 2);
            lua_rawget(L, level);
            if (!lua_isnil(L, -1)) {
                if (name) {
                    lua_pushvalue(L, 2);
                    lua_pushvalue(L, level);
                    lua_rawset(L, methods);
                }
                return 1;
            }
            lua_pop(L, 1);
            lua_pushstring(L, ".get");
            lua_rawget(L, level);
            if (lua_istable(L, -1)) {
                lua_pushvalue(L, 2);
                lua_rawget(L, -2);
                if (lua_iscfunction(L, -1)) {
                    if (name) {
                        lua_pushvalue(L, 2);
                        lua_pushvalue(L, -2);
                        lua_rawset(L, getters);
                    }
                    lua_pushvalue(L, 1);
                    lua_pushvalue(L, 2);
                    lua_call(L, 2, 1);
                    return 1;
                }
                if (lua_istable(L, -1)) return kArray;
            }
        }
        lua_settop(L, level);
    }
    lua_pushnil(L);
    return 1;
}

// lookup(self, key, peerRead) for a handle, upvalues: tolua++'s __index,
// methods, getters, peers. What the per-class __index did not answer: the
// peer (unless read already), then the walk.
int lookup(lua_State* L) {
    const bool peerRead = lua_toboolean(L, 3) != 0;
    lua_settop(L, 2);
    if (!peerRead && pushPeer(L, 1)) {
        recordPeer(L, 1, lua_upvalueindex(4));
        lua_pushvalue(L, 2);
        lua_gettable(L, -2);
        if (!lua_isnil(L, -1)) return 1;
        lua_settop(L, 2);
    }
    if (walk(L, lua_upvalueindex(2), lua_upvalueindex(3)) != kArray) return 1;
    lua_settop(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    lua_call(L, 2, 1);
    // tolua++ keeps the array's proxy in the handle's peer, made if need be.
    recordPeer(L, 1, lua_upvalueindex(4));
    return 1;
}

// Drops `key` from every cache.
void forget(lua_State* L, int key) {
    pushStateField(L, "caches");
    const int caches = lua_gettop(L);
    const int n = static_cast<int>(lua_objlen(L, caches));
    for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, caches, i);
        lua_pushvalue(L, key);
        lua_pushnil(L);
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

void clearCaches(lua_State* L) {
    pushStateField(L, "caches");
    const int caches = lua_gettop(L);
    const int n = static_cast<int>(lua_objlen(L, caches));
    for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, caches, i);
        const int cache = lua_gettop(L);
        lua_pushnil(L);
        while (lua_next(L, cache) != 0) {
            lua_pop(L, 1);
            lua_pushvalue(L, -1);
            lua_pushnil(L);
            lua_rawset(L, cache);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

// __newindex(self, key, value), upvalues: tolua++'s __newindex, peers.
int newindex(lua_State* L) {
    lua_settop(L, 3);
    if (lua_type(L, 1) == LUA_TTABLE) {
        // A class table gains a field. tolua++ first offers it to a static
        // variable's setter of that table and then stores it, except that
        // below a root class its handler recurses until the stack
        // overflows: here the field is stored at every level.
        lua_pushstring(L, ".set");
        lua_rawget(L, 1);
        if (lua_istable(L, -1)) {
            lua_pushvalue(L, 2);
            lua_rawget(L, -2);
            if (lua_iscfunction(L, -1)) {
                lua_pushvalue(L, 1);
                lua_pushvalue(L, 3);
                lua_call(L, 2, 0);
                return 0;
            }
        }
        lua_settop(L, 3);
        lua_pushvalue(L, 2);
        lua_pushvalue(L, 3);
        lua_rawset(L, 1);
        forget(L, 2);
        return 0;
    }
    // A variable's setter, or else the field lands in the handle's peer.
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    lua_pushvalue(L, 3);
    lua_call(L, 3, 0);
    if (lua_type(L, 1) == LUA_TUSERDATA) recordPeer(L, 1, lua_upvalueindex(2));
    return 0;
}

bool isStock(lua_State* L, int mt, const char* event, lua_CFunction stock) {
    lua_getfield(L, mt, event);
    const bool same = lua_tocfunction(L, -1) == stock;
    lua_pop(L, 1);
    return stock && same;
}

// Gives the class metatable at `mt` its own __index and the shared
// __newindex. The lookup's state table is at `state`.
void install(lua_State* L, int mt, int state, lua_CFunction stockIndex) {
    const int top = lua_gettop(L);
    lua_newtable(L);
    const int methods = lua_gettop(L);
    lua_newtable(L);
    const int getters = lua_gettop(L);
    lua_getfield(L, state, "caches");
    for (int cache : {methods, getters}) {
        lua_pushvalue(L, cache);
        lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
    }
    lua_pop(L, 1);
    lua_getfield(L, state, "peers");
    const int peers = lua_gettop(L);

    lua_getfield(L, state, "make");
    lua_pushvalue(L, methods);
    lua_pushvalue(L, getters);
    lua_pushvalue(L, peers);
    lua_pushcfunction(L, stockIndex);
    lua_pushcfunction(L, stockIndex);
    lua_pushvalue(L, methods);
    lua_pushvalue(L, getters);
    lua_pushvalue(L, peers);
    lua_pushcclosure(L, lookup, 4);
    lua_pushcfunction(L, callGetter);
    lua_call(L, 6, 1);
    lua_setfield(L, mt, "__index");
    lua_getfield(L, state, "newindex");
    lua_setfield(L, mt, "__newindex");
    lua_settop(L, top);
}

}  // namespace

void toluafix_record_peer(lua_State* L, int handle) {
    if (handle < 0 && handle > LUA_REGISTRYINDEX) handle = lua_gettop(L) + handle + 1;
    pushStateField(L, "peers");
    recordPeer(L, handle, lua_gettop(L));
    lua_pop(L, 1);
}

int toluafix_index_classes(lua_State* L) {
    const int top = lua_gettop(L);
    lua_getfield(L, LUA_REGISTRYINDEX, "tolua_commonclass");
    if (!lua_istable(L, -1)) {  // tolua_open has not run
        lua_settop(L, top);
        return 0;
    }
    const int common = lua_gettop(L);
    pushState(L);
    const int state = lua_gettop(L);
    lua_getfield(L, state, "stockIndex");
    if (lua_isnil(L, -1)) {
        lua_getfield(L, common, "__index");
        lua_setfield(L, state, "stockIndex");
        lua_getfield(L, common, "__newindex");
        lua_pushvalue(L, -1);
        lua_setfield(L, state, "stockNewindex");
        lua_getfield(L, state, "peers");
        lua_pushcclosure(L, newindex, 2);
        lua_setfield(L, state, "newindex");
        if (luaL_loadbuffer(L, kFactory, sizeof kFactory - 1, "=tolua_lookup") != 0) lua_error(L);
        lua_call(L, 0, 1);
        lua_setfield(L, state, "make");
    }
    lua_pop(L, 1);
    lua_getfield(L, state, "stockIndex");
    const lua_CFunction stockIndex = lua_tocfunction(L, -1);
    lua_getfield(L, state, "stockNewindex");
    const lua_CFunction stockNewindex = lua_tocfunction(L, -1);
    lua_pop(L, 2);

    // What registration added may change any answer given so far.
    clearCaches(L);

    // tolua++ records each class metatable as registry[mt] = its name.
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX) != 0) {
        const int value = lua_gettop(L);
        if (lua_type(L, value - 1) == LUA_TSTRING && lua_istable(L, value)) {
            lua_pushvalue(L, value);
            lua_rawget(L, LUA_REGISTRYINDEX);
            const bool isClass = lua_rawequal(L, -1, value - 1);
            lua_pop(L, 1);
            if (isClass && isStock(L, value, "__index", stockIndex) && isStock(L, value, "__newindex", stockNewindex)) {
                install(L, value, state, stockIndex);
            }
        }
        lua_pop(L, 1);
    }
    lua_settop(L, top);
    return 0;
}

// ---- receiver and argument checks -----------------------------------------

namespace {

// True when the handle's class is `type` or has it among its supers; tolua++
// answers any other case (and records the error).
bool isaByName(lua_State* L, int mt, const char* type) {
    lua_pushvalue(L, mt);
    lua_rawget(L, LUA_REGISTRYINDEX);  // registry[mt] = its name
    const char* name = lua_tostring(L, -1);
    const bool same = name && std::strcmp(name, type) == 0;
    lua_pop(L, 1);
    if (same) return true;
    toluafix_push_supers(L);
    lua_pushvalue(L, mt);
    lua_rawget(L, -2);  // supers supers[mt]
    bool isSuper = false;
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, type);
        isSuper = lua_toboolean(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return isSuper;
}

}  // namespace

int toluafix_isusertype(lua_State* L, int lo, const char* type, int def, tolua_Error* err) {
    if (lua_type(L, lo) == LUA_TUSERDATA && lua_getmetatable(L, lo)) {
        // A class that passed a check for `type` once always passes it
        // (tolua++ only ever adds supers): the answer is kept in the class
        // table itself, the one lookup cheap enough here, keyed by the
        // name's address (a light userdata no script writes) with the name
        // as the value, to compare.
        lua_pushlightuserdata(L, const_cast<char*>(type));
        lua_rawget(L, -2);
        const char* known = lua_tostring(L, -1);
        if (known && std::strcmp(known, type) == 0) {
            lua_pop(L, 2);
            return 1;
        }
        lua_pop(L, 1);
        const int mt = lua_gettop(L);
        const bool isa = isaByName(L, mt, type);
        if (isa) {
            lua_pushlightuserdata(L, const_cast<char*>(type));
            lua_pushstring(L, type);
            lua_rawset(L, mt);
        }
        lua_pop(L, 1);
        if (isa) return 1;
    }
    // Misses, nil and table instances: tolua++ decides and records the error.
    return tolua_isusertype(L, lo, type, def, err);
}
