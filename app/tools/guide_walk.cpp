// Walks a Lua state built as the launch builds it. Each registration step
// runs between two looks at the global table, so every name is put down to
// the step that added it; native functions of the binding steps are then
// described (their checks recorded, nothing run) and the helper modules are
// required last, in normal mode, to see the globals they add.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "app/AppDelegate.h"
#include "bindings/units.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/lua/CCLuaStack.h"
#include "guide_model.h"

namespace guide {

namespace {

// Where each global came from, filled while the stack is built.
struct Origins {
    lua_State* L = nullptr;
    std::set<std::string> known;              // globals present before the current step
    std::map<std::string, std::string> unit;  // global -> the step that added it
    std::set<std::string> kitUnits;           // steps made with the binding kit
};
Origins* g_origins = nullptr;

std::set<std::string> globalNames(lua_State* L) {
    std::set<std::string> names;
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TSTRING) names.insert(lua_tostring(L, -1));
    }
    return names;
}

// Notes what a step added to the globals under its name.
void attribute(lua_State* L, const std::string& step) {
    for (const std::string& name : globalNames(L)) {
        if (g_origins->known.insert(name).second) g_origins->unit.emplace(name, step);
    }
}

// The stack's registration steps, each wrapped to attribute what it adds.
struct Step {
    const char* name;
    lua_CFunction run = nullptr;
};
Step g_steps[6];

template <int I>
int wrappedStep(lua_State* L) {
    // tolua++'s own table is the runtime's, though the first unit opens it.
    if (I == 0) tolua_open(L);
    attribute(L, "");  // what the stack added itself since the last step
    const int result = g_steps[I].run ? g_steps[I].run(L) : 0;
    attribute(L, g_steps[I].name);
    return result;
}

cocos2d::LuaRegistrationUnits wrapUnits(const cocos2d::LuaRegistrationUnits& units) {
    lua_CFunction* fields[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    cocos2d::LuaRegistrationUnits wrapped = units;
    fields[0] = &wrapped.cocos2d;
    fields[1] = &wrapped.cocoStudio;
    fields[2] = &wrapped.manual;
    fields[3] = &wrapped.extensionManual;
    fields[4] = &wrapped.studioManual;
    fields[5] = &wrapped.classesComplete;
    const char* names[] = {"Cocos2d", "CocoStudio", "manual", "extension manual", "studio manual", ""};
    const lua_CFunction wrappers[] = {wrappedStep<0>, wrappedStep<1>, wrappedStep<2>,
                                      wrappedStep<3>, wrappedStep<4>, wrappedStep<5>};
    for (int i = 0; i < 6; ++i) {
        g_steps[i] = Step{names[i], *fields[i]};
        *fields[i] = wrappers[i];
        if (*names[i]) g_origins->kitUnits.insert(names[i]);
    }
    return wrapped;
}

std::string numberText(lua_Number v) {
    char text[64];
    if (v == static_cast<lua_Number>(static_cast<long long>(v)) && v > -1e15 && v < 1e15) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
    } else {
        std::snprintf(text, sizeof text, "%.9g", v);
    }
    return text;
}

// A constant's value as a script would write it; false for other values.
bool constantAt(lua_State* L, int index, std::string* value) {
    switch (lua_type(L, index)) {
        case LUA_TNUMBER:
            *value = numberText(lua_tonumber(L, index));
            return true;
        case LUA_TBOOLEAN:
            *value = lua_toboolean(L, index) ? "true" : "false";
            return true;
        case LUA_TSTRING:
            *value = std::string("\"") + lua_tostring(L, index) + "\"";
            return true;
        default:
            return false;
    }
}

// The class name tolua++ keeps for a metatable, or "".
std::string className(lua_State* L, int index) {
    lua_pushvalue(L, index);
    lua_rawget(L, LUA_REGISTRYINDEX);
    std::string name = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return name;
}

class Walker {
public:
    explicit Walker(lua_State* L) : L_(L) {
        // A Lua function's parameter names, through the debug library.
        static const char kParams[] = R"(
            local f = ...
            local info = debug.getinfo(f, "u")
            local names = {}
            for i = 1, info.nparams or 0 do names[i] = debug.getlocal(f, i) or ("p" .. i) end
            return table.concat(names, ","), info.isvararg and true or false)";
        luaL_loadstring(L_, kParams);
        params_ = luaL_ref(L_, LUA_REGISTRYINDEX);
    }
    ~Walker() { luaL_unref(L_, LUA_REGISTRYINDEX, params_); }

    // The value at index as a function named `name`; describes a native one
    // only when `describe` (a binding step's).
    // A function a binding step registered is described once and known by
    // its value wherever else it is found (a helper module's table).
    Function function(int index, const std::string& name, bool describe) {
        Function f;
        f.name = name;
        if (lua_iscfunction(L_, index)) {
            const void* key = lua_topointer(L_, index);
            const auto known = described_.find(key);
            if (known != described_.end()) {
                f.description = known->second;
            } else if (describe) {
                lua_pushvalue(L_, index);
                bindings::Describer describer(L_);
                f.description = describer.describe();
                described_.emplace(key, f.description);
            }
            return f;
        }
        f.native = false;
        lua_rawgeti(L_, LUA_REGISTRYINDEX, params_);
        lua_pushvalue(L_, index < 0 ? index - 1 : index);
        if (lua_pcall(L_, 1, 2, 0) == 0) {
            std::string list = lua_tostring(L_, -2) ? lua_tostring(L_, -2) : "";
            for (size_t at = 0; !list.empty() && at != std::string::npos;) {
                const size_t comma = list.find(',', at);
                f.params.push_back(list.substr(at, comma == std::string::npos ? comma : comma - at));
                at = comma == std::string::npos ? comma : comma + 1;
            }
            f.variadic = lua_toboolean(L_, -1) != 0;
            lua_pop(L_, 2);
        } else {
            lua_pop(L_, 1);
        }
        return f;
    }

    // The class whose metatable is at index.
    ClassInfo classAt(int index, const std::string& name, const std::string& unit, bool describe) {
        index = absolute(index);
        ClassInfo info;
        info.name = name;
        info.unit = unit;
        if (lua_getmetatable(L_, index)) {
            info.base = className(L_, -1);
            if (info.base == "tolua_commonclass") info.base.clear();
            lua_pop(L_, 1);
        }
        for (const std::string& key : stringKeys(index)) {
            lua_getfield(L_, index, key.c_str());
            std::string value;
            if (key == ".get" || key == ".set") {
                if (lua_istable(L_, -1)) {
                    for (const std::string& field : stringKeys(-1)) {
                        Field* f = findField(info, field);
                        if (key == ".set") f->writable = true;
                    }
                }
            } else if (key.rfind("__", 0) == 0 || key[0] == '.' || key.rfind("tolua_", 0) == 0) {
                // metamethods and tolua++'s own entries
            } else if (lua_isfunction(L_, -1)) {
                info.functions.push_back(function(-1, key, describe));
            } else if (constantAt(L_, -1, &value)) {
                info.constants.push_back(Constant{key, value});
            }
            lua_pop(L_, 1);
        }
        std::sort(info.fields.begin(), info.fields.end(),
                  [](const Field& a, const Field& b) { return a.name < b.name; });
        return info;
    }

    // A table that is not a class; the classes registered inside it (a
    // module of classes) go to `classes` under dotted names.
    Table tableAt(int index, const std::string& name, const std::string& unit, bool library,
                  std::vector<ClassInfo>* classes) {
        Table t;
        t.name = name;
        t.unit = unit;
        t.library = library;
        addEntries(index, "", library, 0, &t, classes);
        return t;
    }

    // Sorted string keys of the table at index (raw).
    std::vector<std::string> stringKeys(int index) {
        index = absolute(index);
        std::vector<std::string> keys;
        lua_pushnil(L_);
        while (lua_next(L_, index) != 0) {
            lua_pop(L_, 1);
            if (lua_type(L_, -1) == LUA_TSTRING) keys.emplace_back(lua_tostring(L_, -1));
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    }

private:
    // The functions and values of the table at index, and of the plain tables
    // in it a few levels down, under dotted names.
    void addEntries(int index, const std::string& prefix, bool library, int depth, Table* t,
                    std::vector<ClassInfo>* classes) {
        index = absolute(index);
        for (const std::string& key : stringKeys(index)) {
            lua_getfield(L_, index, key.c_str());
            std::string value;
            if (lua_isfunction(L_, -1)) {
                t->functions.push_back(function(-1, prefix + key, !library));
            } else if (constantAt(L_, -1, &value)) {
                t->constants.push_back(Constant{prefix + key, value});
            } else if (lua_istable(L_, -1) && !className(L_, -1).empty()) {
                classes->push_back(classAt(-1, t->name + "." + prefix + key, t->unit, !library));
            } else if (lua_istable(L_, -1) && depth < 3) {
                addEntries(-1, prefix + key + ".", library, depth + 1, t, classes);
            }
            lua_pop(L_, 1);
        }
    }

    int absolute(int index) { return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L_) + index + 1 : index; }

    static Field* findField(ClassInfo& info, const std::string& name) {
        for (Field& f : info.fields) {
            if (f.name == name) return &f;
        }
        info.fields.push_back(Field{name, false});
        return &info.fields.back();
    }

    lua_State* L_;
    int params_ = LUA_NOREF;
    std::map<const void*, bindings::Description> described_;
};

// The globals and preloaded modules of a plain Lua state with the standard
// libraries: not ours.
struct Standard {
    std::set<std::string> globals;
    std::set<std::string> preloaded;
};
std::vector<std::string> preloadedNames(lua_State* L) {
    std::vector<std::string> names;
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_pushnil(L);
    while (lua_istable(L, -2) && lua_next(L, -2) != 0) {
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TSTRING) names.emplace_back(lua_tostring(L, -1));
    }
    lua_pop(L, 2);
    std::sort(names.begin(), names.end());
    return names;
}
Standard standardNames() {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    Standard standard{globalNames(L), {}};
    for (const std::string& name : preloadedNames(L)) standard.preloaded.insert(name);
    lua_close(L);
    return standard;
}

// Walks the globals named in `names` into the surface.
void walkGlobals(Walker& walker, lua_State* L, const std::vector<std::string>& names,
                 const std::map<std::string, std::string>& unitOf, const std::set<std::string>& kitUnits,
                 Surface* surface) {
    for (const std::string& name : names) {
        const auto found = unitOf.find(name);
        const std::string unit = found == unitOf.end() ? "" : found->second;
        const bool kit = kitUnits.count(unit) != 0;
        lua_getglobal(L, name.c_str());
        std::string value;
        if (lua_istable(L, -1)) {
            const std::string cls = className(L, -1);
            if (!cls.empty()) {
                surface->classes.push_back(walker.classAt(-1, name, unit, kit));
            } else {
                surface->tables.push_back(walker.tableAt(-1, name, unit, !kit, &surface->classes));
            }
        } else if (lua_isfunction(L, -1)) {
            surface->functions.push_back(Surface::Global{unit, walker.function(-1, name, kit)});
        } else if (constantAt(L, -1, &value)) {
            surface->constants.push_back(Surface::GlobalConstant{unit, Constant{name, value}});
        }
        lua_pop(L, 1);
    }
}

}  // namespace

Surface walkLaunchedState() {
    Origins origins;
    g_origins = &origins;
    const Standard standard = standardNames();

    cocos2d::CCLuaStack::setRegistrationUnits(wrapUnits(bindings::registrationUnits()));
    cocos2d::CCLuaStack* stack = cocos2d::CCLuaStack::create();
    stack->retain();
    lua_State* L = stack->getLuaState();
    attribute(L, "");
    for (const LaunchModule& module : launchModules()) {
        const int top = lua_gettop(L);
        module.open(L);
        lua_settop(L, top);
        attribute(L, module.name);
        if (module.bindings) origins.kitUnits.insert(module.name);
    }

    Surface surface;
    {
        Walker walker(L);
        std::vector<std::string> names;
        for (const std::string& name : globalNames(L)) {
            if (!standard.globals.count(name)) names.push_back(name);
        }
        walkGlobals(walker, L, names, origins.unit, origins.kitUnits, &surface);

        for (const std::string& name : preloadedNames(L)) {
            if (!standard.preloaded.count(name)) surface.preloaded.push_back(name);
        }
        surface.builtinModules = cocos2d::builtinModuleNames();

        // The helper modules, required in normal mode: what each adds to the
        // globals is its own (a library, never described).
        for (const std::string& module : cocos2d::builtinModuleNames()) {
            const std::set<std::string> before = globalNames(L);
            lua_getglobal(L, "require");
            lua_pushstring(L, module.c_str());
            if (lua_pcall(L, 1, 0, 0) != 0) {
                std::fprintf(stderr, "scripting_guide: require '%s' failed: %s\n", module.c_str(), lua_tostring(L, -1));
                lua_pop(L, 1);
                continue;
            }
            std::vector<std::string> added;
            std::map<std::string, std::string> unitOf;
            for (const std::string& name : globalNames(L)) {
                if (before.count(name)) continue;
                added.push_back(name);
                unitOf.emplace(name, "module " + module);
            }
            walkGlobals(walker, L, added, unitOf, {}, &surface);
        }
    }
    stack->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    g_origins = nullptr;

    std::sort(surface.classes.begin(), surface.classes.end(),
              [](const ClassInfo& a, const ClassInfo& b) { return a.name < b.name; });
    std::sort(surface.tables.begin(), surface.tables.end(),
              [](const Table& a, const Table& b) { return a.name < b.name; });
    return surface;
}

}  // namespace guide
