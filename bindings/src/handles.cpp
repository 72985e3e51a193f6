// The handle records (see handles.h), kept in a userdata of the Lua registry
// whose collector frees what the state keeps when the state closes.
#include "bindings/handles.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

namespace bindings {

namespace {

const char kHandlesKey = 0;

struct Record {
    int kind;
    std::weak_ptr<const void> alive;
};

struct Kept {
    void (*destroy)(void*);
    unsigned long order;  // objects go in the order they were kept
};

struct Handles {
    ~Handles() {
        std::vector<std::pair<void*, Kept>> objects(kept.begin(), kept.end());
        std::sort(objects.begin(), objects.end(),
                  [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
        for (const auto& o : objects) o.second.destroy(o.first);
    }
    // Stands for what the state itself keeps: alive until the state closes.
    std::shared_ptr<const int> keptAlive = std::make_shared<const int>(0);
    std::unordered_map<const void*, Record> records;
    std::size_t pruneAt = 256;
    std::unordered_map<void*, Kept> kept;
    unsigned long keptCount = 0;
};

Handles* handles(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kHandlesKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* h = static_cast<Handles*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return h;
}

int collectHandles(lua_State* L) {
    static_cast<Handles*>(lua_touserdata(L, 1))->~Handles();
    return 0;
}

bool sameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// Pushes the address-to-handle table that serves handles of `type`.
void pushUbox(lua_State* L, const char* type) {
    luaL_getmetatable(L, type);
    if (lua_istable(L, -1)) {
        lua_pushstring(L, "tolua_ubox");
        lua_rawget(L, -2);
        lua_remove(L, -2);
        if (lua_istable(L, -1)) return;
    }
    lua_pop(L, 1);
    lua_pushstring(L, "tolua_ubox");
    lua_rawget(L, LUA_REGISTRYINDEX);
}

// Empties the handle at n and lets its address go.
void empty(lua_State* L, int n, void* p) {
    if (lua_type(L, n) != LUA_TUSERDATA) return;
    *static_cast<void**>(lua_touserdata(L, n)) = nullptr;
    if (!lua_getmetatable(L, n)) return;
    lua_pushstring(L, "tolua_ubox");
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushstring(L, "tolua_ubox");
        lua_rawget(L, LUA_REGISTRYINDEX);
    }
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, p);
        lua_rawget(L, -2);
        const bool ours = lua_rawequal(L, -1, n);
        lua_pop(L, 1);
        if (ours) {
            lua_pushlightuserdata(L, p);
            lua_pushnil(L);
            lua_rawset(L, -3);
        }
    }
    lua_pop(L, 2);
}

// Empties the handle the address had under `type`, if any.
void forget(lua_State* L, void* p, const char* type) {
    pushUbox(L, type);
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, p);
        lua_rawget(L, -2);
        if (lua_type(L, -1) == LUA_TUSERDATA) {
            *static_cast<void**>(lua_touserdata(L, -1)) = nullptr;
            lua_pushlightuserdata(L, p);
            lua_pushnil(L);
            lua_rawset(L, -4);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

// Records the address before its push; an earlier handle of it that belongs
// to an object now gone is emptied, so the push makes a new one.
void track(lua_State* L, void* p, int kind, std::weak_ptr<const void> alive, const char* type) {
    Handles* h = handles(L);
    auto it = h->records.find(p);
    if (it != h->records.end() && it->second.kind == kind && sameOwner(it->second.alive, alive) && !alive.expired()) {
        return;
    }
    forget(L, p, type);
    h->records[p] = Record{kind, std::move(alive)};
    if (h->records.size() >= h->pruneAt) {
        for (auto r = h->records.begin(); r != h->records.end();) {
            r = r->second.alive.expired() ? h->records.erase(r) : std::next(r);
        }
        h->pruneAt = std::max<std::size_t>(256, h->records.size() * 2);
    }
}

}  // namespace

void openHandles(lua_State* L) {
    if (handles(L)) return;
    lua_pushlightuserdata(L, const_cast<char*>(&kHandlesKey));
    new (lua_newuserdata(L, sizeof(Handles))) Handles();
    lua_newtable(L);
    lua_pushcfunction(L, collectHandles);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

int pushTracked(lua_State* L, void* p, int kind, std::weak_ptr<const void> alive, const char* type) {
    if (!p) {
        lua_pushnil(L);
        return 1;
    }
    track(L, p, kind, std::move(alive), type);
    return pushPlain(L, p, type);
}

void* live(lua_State* L, int n, int kind) {
    void* p = tolua_tousertype(L, n, nullptr);
    if (!p) return nullptr;
    Handles* h = handles(L);
    if (!h) return nullptr;
    auto it = h->records.find(p);
    if (it != h->records.end() && !it->second.alive.expired()) {
        return it->second.kind == kind ? p : nullptr;
    }
    if (it != h->records.end()) h->records.erase(it);
    empty(L, n, p);
    return nullptr;
}

void retrack(lua_State* L, const void* p, std::weak_ptr<const void> alive) {
    Handles* h = handles(L);
    auto record = h->records.find(p);
    if (record != h->records.end()) record->second.alive = std::move(alive);
}

std::weak_ptr<const void> keptToken(lua_State* L) { return handles(L)->keptAlive; }

void* keepObject(lua_State* L, void* p, void (*destroy)(void*)) {
    Handles* h = handles(L);
    h->kept[p] = Kept{destroy, h->keptCount++};
    return p;
}

bool unkeep(lua_State* L, const void* p) {
    Handles* h = handles(L);
    return h->kept.erase(const_cast<void*>(p)) != 0;
}

void nullArgument(lua_State* L, int n, const char* type, const char* name) {
    // An emptied handle reads as what it now is: nothing.
    if (n <= lua_gettop(L)) {
        lua_pushnil(L);
        lua_replace(L, n);
    }
    tolua_Error err{};
    err.index = n;
    err.array = 0;
    err.type = type;
    char text[192];
    std::snprintf(text, sizeof text, "#ferror in function '%s'.", name);
    tolua_error(L, text, &err);
    __builtin_unreachable();
}

}  // namespace bindings
