// What the battle module's bindings share beyond the binding kit: handles
// that never dangle, and the getter and setter shapes most methods have.
//
// The battle classes are not engine objects, so nothing empties their
// handles for them. Every handle the module pushes is recorded with a weak
// token of what it points to: a map object's alive token, for a skill its
// owner's token once it has one, for instances and unclaimed skills the
// module's own token (the module keeps them until the Lua state closes).
// A handle is checked against its record at every conversion; a handle
// whose object is gone is emptied there and converts to null, so a call
// through it raises "invalid 'self'". Pushing an address again after its
// object is gone gives a new handle, never the old one.
#pragma once

#include <memory>
#include <type_traits>

#include "battle/instance.h"
#include "battle/map_object.h"
#include "battle/skill_info.h"
#include "bindings/kit.h"

namespace battle_bindings {

using CorvaneBattle::instance;
using CorvaneBattle::mapObject;
using CorvaneBattle::skillInfo;

enum class Kind { Instance, MapObject, Skill, EffectList };

// The module's records for one Lua state; made by openHandles.
void openHandles(lua_State* L);

// The object behind the handle at n when it is still there, else null (the
// handle is emptied). Nil and other values give null too.
void* live(lua_State* L, int n, Kind kind);

template <class T>
constexpr Kind kindOf() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same<U, instance>::value) return Kind::Instance;
    else if constexpr (std::is_same<U, skillInfo>::value) return Kind::Skill;
    else return Kind::MapObject;
}

// The live object at n as T; a map object of another class gives null.
template <class T>
T* to(lua_State* L, int n) {
    using U = std::remove_cv_t<T>;
    void* p = live(L, n, kindOf<U>());
    if constexpr (std::is_base_of<mapObject, U>::value && !std::is_same<U, mapObject>::value) {
        return dynamic_cast<U*>(static_cast<mapObject*>(p));
    } else {
        return static_cast<U*>(p);
    }
}

// The receiver, raising the invalid-'self' error when it is gone or nil.
template <class T>
T* self(lua_State* L, const char* name) {
    T* p = to<T>(L, 1);
    if (!p) bindings::invalidSelf(L, name);
    return p;
}

// An object argument the native operation cannot do without: nil, or a
// handle whose object is gone, raises the argument error of `name` for
// argument n ("argument #n is 'nil'; '<type>' expected.").
[[noreturn]] void nullArgument(lua_State* L, int n, const char* type, const char* name);

template <class T>
T* required(lua_State* L, int n, const char* type, const char* name) {
    T* p = to<T>(L, n);
    if (!p) nullArgument(L, n, type, name);
    return p;
}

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

// ---- the shapes of most methods -------------------------------------------

template <class C>
const char* typeName();
template <>
inline const char* typeName<instance>() { return "instance"; }
template <>
inline const char* typeName<const instance>() { return "const instance"; }
template <>
inline const char* typeName<skillInfo>() { return "skillInfo"; }
template <>
inline const char* typeName<const skillInfo>() { return "const skillInfo"; }
template <>
inline const char* typeName<mapObject>() { return "mapObject"; }
template <>
inline const char* typeName<const mapObject>() { return "const mapObject"; }
template <>
inline const char* typeName<CorvaneBattle::mapControlledObject>() { return "mapControlledObject"; }
template <>
inline const char* typeName<const CorvaneBattle::mapControlledObject>() { return "const mapControlledObject"; }
template <>
inline const char* typeName<CorvaneBattle::mapSceneObject>() { return "mapSceneObject"; }
template <>
inline const char* typeName<const CorvaneBattle::mapSceneObject>() { return "const mapSceneObject"; }

// No argument, one result; the receiver is checked under the const name.
template <class C, class R>
int getter(lua_State* L, const char* name, R (C::*get)() const) {
    bindings::Args args(L);
    if (!args.self(typeName<const C>()).end()) return args.raise(name);
    return bindings::push(L, (self<const C>(L, name)->*get)());
}

// The same for a method that is not const.
template <class C, class R>
int getter(lua_State* L, const char* name, R (C::*get)()) {
    bindings::Args args(L);
    if (!args.self(typeName<C>()).end()) return args.raise(name);
    return bindings::push(L, (self<C>(L, name)->*get)());
}

// No argument, no result.
template <class C>
int action(lua_State* L, const char* name, void (C::*act)()) {
    bindings::Args args(L);
    if (!args.self(typeName<C>()).end()) return args.raise(name);
    (self<C>(L, name)->*act)();
    return 0;
}

// One number, no result.
template <class C>
int setter(lua_State* L, const char* name, void (C::*set)(int)) {
    bindings::Args args(L);
    if (!args.self(typeName<C>()).number().end()) return args.raise(name);
    C* receiver = self<C>(L, name);
    (receiver->*set)(bindings::toInt(L, 2));
    return 0;
}

// One boolean, no result.
template <class C>
int setter(lua_State* L, const char* name, void (C::*set)(bool)) {
    bindings::Args args(L);
    if (!args.self(typeName<C>()).boolean().end()) return args.raise(name);
    C* receiver = self<C>(L, name);
    (receiver->*set)(bindings::toBool(L, 2));
    return 0;
}

}  // namespace battle_bindings
