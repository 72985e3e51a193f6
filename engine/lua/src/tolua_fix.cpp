#include "engine/lua/tolua_fix.h"

#include <climits>
#include <cstdio>
#include <initializer_list>

namespace {

// ptr (light userdata) -> handle: keeps the handles of live engine objects
// from being collected, and tells engine objects apart from other handles.
constexpr const char* kValueRoot = "toluafix_value_root";
constexpr const char* kFunctionCounter = "toluafix_refid_function_counter";
// owner ptr (light userdata) -> {view handle = true} with weak keys: the
// handles that read fields or parts of an engine object, emptied with it.
constexpr const char* kViews = "toluafix_views";
// ptr (light userdata) -> the references scripts took on an engine object
// with retain and have not given back yet; forgotten with the object.
constexpr const char* kScriptRetains = "toluafix_script_retains";

// Pushes registry[name], creating the table when it is missing.
void pushRegistryTable(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushstring(L, name);
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
}

void createRegistryTable(lua_State* L, const char* name) {
    pushRegistryTable(L, name);
    lua_pop(L, 1);
}

// Pushes the ubox table (address -> handle) that serves the handle at `lo`.
void pushUboxOf(lua_State* L, int lo) {
    if (lua_getmetatable(L, lo)) {
        lua_pushstring(L, "tolua_ubox");
        lua_rawget(L, -2);
        lua_remove(L, -2);
        if (lua_istable(L, -1)) return;
        lua_pop(L, 1);
    }
    pushRegistryTable(L, "tolua_ubox");
}

}  // namespace

namespace {
const char kSupersKey = 0;
}

void toluafix_push_supers(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kSupersKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushstring(L, "tolua_super");
        lua_rawget(L, LUA_REGISTRYINDEX);
        lua_pushlightuserdata(L, const_cast<char*>(&kSupersKey));
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
}

void toluafix_open(lua_State* L) {
    createRegistryTable(L, TOLUA_REFID_PTR_MAPPING);
    createRegistryTable(L, TOLUA_REFID_TYPE_MAPPING);
    createRegistryTable(L, TOLUA_REFID_FUNCTION_MAPPING);
    createRegistryTable(L, kValueRoot);
    void toluafix_install_guards(lua_State * L);
    toluafix_install_guards(L);
}

int toluafix_pushusertype_ccobject(lua_State* L, int refid, int* p_refid, void* ptr, const char* type) {
    if (!ptr || !p_refid) {
        lua_pushnil(L);
        return -1;
    }
    // tolua pushes nothing at all for an unregistered type.
    luaL_getmetatable(L, type);
    const bool known = lua_istable(L, -1);
    lua_pop(L, 1);
    if (!known) {
        lua_pushnil(L);
        return -1;
    }
    if (*p_refid == 0) {
        *p_refid = refid;
        pushRegistryTable(L, TOLUA_REFID_PTR_MAPPING);
        lua_pushinteger(L, refid);
        lua_pushlightuserdata(L, ptr);
        lua_rawset(L, -3);
        lua_pop(L, 1);

        pushRegistryTable(L, TOLUA_REFID_TYPE_MAPPING);
        lua_pushinteger(L, refid);
        lua_pushstring(L, type);
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
    tolua_pushusertype(L, ptr, type);

    // Hold the handle while the object lives.
    pushRegistryTable(L, kValueRoot);
    lua_pushlightuserdata(L, ptr);
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return 0;
}

int toluafix_remove_ccobject_by_refid(lua_State* L, int refid) {
    if (refid == 0) return -1;
    pushRegistryTable(L, TOLUA_REFID_PTR_MAPPING);
    lua_pushinteger(L, refid);
    lua_rawget(L, -2);
    void* ptr = lua_touserdata(L, -1);
    lua_pop(L, 2);
    return ptr ? toluafix_remove_ccobject(L, ptr, refid) : -2;
}

namespace {

// Empties the handle at `lo` and forgets its address.
void emptyHandle(lua_State* L, int lo) {
    void** slot = static_cast<void**>(lua_touserdata(L, lo));
    if (!slot || !*slot) return;
    pushUboxOf(L, lo);
    lua_pushlightuserdata(L, *slot);
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    *slot = nullptr;
}

void emptyViewsOf(lua_State* L, void* owner) {
    pushRegistryTable(L, kViews);
    lua_pushlightuserdata(L, owner);
    lua_rawget(L, -2);
    if (lua_istable(L, -1)) {
        const int views = lua_gettop(L);
        lua_pushnil(L);
        while (lua_next(L, views)) {
            lua_pop(L, 1);
            emptyHandle(L, lua_gettop(L));
        }
        lua_pushlightuserdata(L, owner);
        lua_pushnil(L);
        lua_rawset(L, -4);
    }
    lua_pop(L, 2);
}

}  // namespace

void toluafix_pushview(lua_State* L, void* owner, void* ptr, const char* type) {
    tolua_pushusertype(L, ptr, type);
    if (!owner || !lua_isuserdata(L, -1)) return;
    const int handle = lua_gettop(L);
    pushRegistryTable(L, kViews);
    lua_pushlightuserdata(L, owner);
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_newtable(L);
        lua_pushstring(L, "__mode");
        lua_pushstring(L, "k");
        lua_rawset(L, -3);
        lua_setmetatable(L, -2);
        lua_pushlightuserdata(L, owner);
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    lua_pushvalue(L, handle);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_settop(L, handle);
}

int toluafix_remove_ccobject(lua_State* L, void* ptr, int refid) {
    if (!ptr) return -1;
    const int top = lua_gettop(L);
    emptyViewsOf(L, ptr);
    toluafix_add_script_retains(L, ptr, INT_MIN);
    for (const char* mapping : {TOLUA_REFID_PTR_MAPPING, TOLUA_REFID_TYPE_MAPPING}) {
        pushRegistryTable(L, mapping);
        lua_pushinteger(L, refid);
        lua_pushnil(L);
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }

    pushRegistryTable(L, kValueRoot);  // root
    lua_pushlightuserdata(L, ptr);
    lua_rawget(L, -2);  // root handle
    if (lua_isuserdata(L, -1)) {
        const int handle = lua_gettop(L);
        // Forget the address first: the engine may reuse it for a new object.
        pushUboxOf(L, handle);
        lua_pushlightuserdata(L, ptr);
        lua_pushnil(L);
        lua_rawset(L, -3);
        lua_pop(L, 1);
        // Nothing may collect what the engine already destroyed.
        pushRegistryTable(L, "tolua_gc");
        lua_pushlightuserdata(L, ptr);
        lua_pushnil(L);
        lua_rawset(L, -3);
        lua_pop(L, 1);
        *static_cast<void**>(lua_touserdata(L, handle)) = nullptr;
    }
    lua_pop(L, 1);
    lua_pushlightuserdata(L, ptr);
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_settop(L, top);
    return 0;
}

void toluafix_set_class_check(lua_State* L, const char* type, lua_CFunction isa) {
    pushRegistryTable(L, TOLUA_CLASS_CHECKS);
    lua_pushstring(L, type);
    lua_pushcfunction(L, isa);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

bool toluafix_is_engine_object(lua_State* L, void* ptr) {
    if (!ptr) return false;
    pushRegistryTable(L, kValueRoot);
    bool found = false;
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, ptr);
        lua_rawget(L, -2);
        found = !lua_isnil(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return found;
}

int toluafix_script_retains(lua_State* L, void* ptr) {
    pushRegistryTable(L, kScriptRetains);
    lua_pushlightuserdata(L, ptr);
    lua_rawget(L, -2);
    const int count = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 2);
    return count;
}

void toluafix_add_script_retains(lua_State* L, void* ptr, int delta) {
    if (!ptr) return;
    const long long count = static_cast<long long>(toluafix_script_retains(L, ptr)) + delta;
    pushRegistryTable(L, kScriptRetains);
    lua_pushlightuserdata(L, ptr);
    if (count > 0) {
        lua_pushinteger(L, static_cast<lua_Integer>(count));
    } else {
        lua_pushnil(L);
    }
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

int toluafix_ref_function(lua_State* L, int lo, int def) {
    if (!lua_isfunction(L, lo)) return def;
    if (lo < 0 && lo > LUA_REGISTRYINDEX) lo = lua_gettop(L) + lo + 1;

    lua_pushstring(L, kFunctionCounter);
    lua_rawget(L, LUA_REGISTRYINDEX);
    const int refid = static_cast<int>(lua_tointeger(L, -1)) + 1;
    lua_pop(L, 1);
    lua_pushstring(L, kFunctionCounter);
    lua_pushinteger(L, refid);
    lua_rawset(L, LUA_REGISTRYINDEX);

    pushRegistryTable(L, TOLUA_REFID_FUNCTION_MAPPING);
    lua_pushinteger(L, refid);
    lua_pushvalue(L, lo);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return refid;
}

void toluafix_get_function_by_refid(lua_State* L, int refid) {
    pushRegistryTable(L, TOLUA_REFID_FUNCTION_MAPPING);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    lua_pushinteger(L, refid);
    lua_rawget(L, -2);
    lua_remove(L, -2);
}

void toluafix_remove_function_by_refid(lua_State* L, int refid) {
    if (refid == 0) return;
    pushRegistryTable(L, TOLUA_REFID_FUNCTION_MAPPING);
    if (lua_istable(L, -1)) {
        lua_pushinteger(L, refid);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

int toluafix_isfunction(lua_State* L, int lo, const char* type, int def, tolua_Error* err) {
    if (def && lua_gettop(L) < (lo < 0 ? -lo : lo)) return 1;
    if (lua_isfunction(L, lo)) return 1;
    err->index = lo;
    err->array = 0;
    err->type = type;
    return 0;
}

void toluafix_stack_dump(lua_State* L, const char* label) {
    const int top = lua_gettop(L);
    std::printf("Lua stack \"%s\" (%d):\n", label ? label : "", top);
    for (int i = top; i >= 1; --i) {
        const int t = lua_type(L, i);
        switch (t) {
            case LUA_TSTRING:
                std::printf("  [%d] '%s'\n", i, lua_tostring(L, i));
                break;
            case LUA_TBOOLEAN:
                std::printf("  [%d] %s\n", i, lua_toboolean(L, i) ? "true" : "false");
                break;
            case LUA_TNUMBER:
                std::printf("  [%d] %g\n", i, lua_tonumber(L, i));
                break;
            default:
                std::printf("  [%d] %s\n", i, lua_typename(L, t));
                break;
        }
    }
}
