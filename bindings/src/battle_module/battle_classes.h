// The battle module's classes on the kit: their script names and handles
// (bindings/handles.h), and the parts of tolua_CorvaneBattle_open, each
// registering into the module on top of the stack in the unit's order.
//
// The battle classes are not engine objects. Each handle the module pushes is
// tracked with the token of what keeps its object alive: a map object's alive
// token, for a skill its owner's token once it has one, for instances and
// unclaimed skills the state's own (the module keeps them until the Lua state
// closes).
#pragma once

#include <memory>
#include <type_traits>

#include "battle/instance.h"
#include "battle/map_object.h"
#include "battle/skill_info.h"
#include "bindings/handles.h"
#include "bindings/shapes.h"

namespace battle_bindings {

using CorvaneBattle::instance;
using CorvaneBattle::mapObject;
using CorvaneBattle::skillInfo;

using bindings::action;
using bindings::getter;
using bindings::receiver;
using bindings::required;
using bindings::setter;

enum class Kind { Instance, MapObject, Skill, EffectList };

// The live object at n as T; a map object of another class gives null.
template <class T>
T* to(lua_State* L, int n) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same<U, instance>::value) {
        return static_cast<U*>(bindings::live(L, n, static_cast<int>(Kind::Instance)));
    } else if constexpr (std::is_same<U, skillInfo>::value) {
        return static_cast<U*>(bindings::live(L, n, static_cast<int>(Kind::Skill)));
    } else {
        auto* object = static_cast<mapObject*>(bindings::live(L, n, static_cast<int>(Kind::MapObject)));
        if constexpr (std::is_same<U, mapObject>::value) {
            return object;
        } else {
            return dynamic_cast<U*>(object);
        }
    }
}

// The classes' traits for the kit's shapes.
struct BattleClass {
    template <class T>
    static T* to(lua_State* L, int n) {
        return battle_bindings::to<T>(L, n);
    }
};

// Pushes (nil for null).
int push(lua_State* L, instance* battle);
int push(lua_State* L, mapObject* object);  // as "mapObject", whatever its class
int push(lua_State* L, skillInfo* skill);
int pushEffectList(lua_State* L, skillInfo* skill);

// A new instance or skill that the module keeps until the Lua state closes
// (a skill until a map object takes it).
instance* keep(lua_State* L, std::unique_ptr<instance> battle);
skillInfo* keep(lua_State* L, std::unique_ptr<skillInfo> skill);
// Hands the skill to the object; a skill the module kept then lives as long
// as the object.
void addSkill(lua_State* L, mapObject* object, skillInfo* skill);

void openInstance(lua_State* L);
void openConstants(lua_State* L);  // the 153 battle constants
void openSkillInfo(lua_State* L);
void openMapObject(lua_State* L);
void openMapControlledObject(lua_State* L);
void openMapSceneObject(lua_State* L);

}  // namespace battle_bindings

namespace bindings {

#define BATTLE_CLASS_TRAITS(Class)                                            \
    template <>                                                               \
    struct ClassTraits<CorvaneBattle::Class> : battle_bindings::BattleClass { \
        static constexpr const char* name = #Class;                           \
        static constexpr const char* constName = "const " #Class;             \
    };
BATTLE_CLASS_TRAITS(instance)
BATTLE_CLASS_TRAITS(skillInfo)
BATTLE_CLASS_TRAITS(mapObject)
BATTLE_CLASS_TRAITS(mapControlledObject)
BATTLE_CLASS_TRAITS(mapSceneObject)
#undef BATTLE_CLASS_TRAITS

}  // namespace bindings
