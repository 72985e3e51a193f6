// The shapes most bound methods have, on the kit: a getter, a setter of one
// argument, a call without arguments, a class's create. Each checks the
// receiver under its script type name and the argument with Args, raises the
// kit's error texts under the method's name, then calls and pushes.
//
//   int tolua_Cocos2d_CCNode_setTag00(lua_State* L) {
//       return bindings::setter<CCNode, int>(L, "setTag", "CCNode", [](CCNode* s, int v) { s->setTag(v); });
//   }
//   int tolua_CorvaneBattle_mapObject_getTag00(lua_State* L) {
//       return bindings::getter(L, "getTag", &mapObject::getTag);  // class named by its ClassTraits
//   }
//
// The BIND_* macros below write the first form for the engine units: each
// expands to the binding function tolua_<Unit>_<Class>_<method>00; a file of
// the second unit defines BIND_UNIT as CocoStudio before including this.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "bindings/kit.h"

namespace bindings {

// A colour channel or opacity: truncated, clamped to 0..255, NaN 0.
inline unsigned char toByte(lua_State* L, int n, double def = 0) {
    const uint32_t v = toUInt32(L, n, def);
    return static_cast<unsigned char>(v > 255u ? 255u : v);
}

// How an object of class C is found behind a handle: an engine class's
// through toObject. A library whose objects are not engine objects
// specializes this with its script names (`name`, `constName`) and its own
// `to` (see handles.h).
template <class C>
struct ClassTraits {
    template <class T>
    static T* to(lua_State* L, int n) {
        return toObject<T>(L, n);
    }
};

// The receiver of a call to `name`, raising the invalid-'self' error when its
// handle is empty (or its object gone).
template <class T>
T* receiver(lua_State* L, const char* name) {
    T* self = ClassTraits<std::remove_cv_t<T>>::template to<T>(L, 1);
    if (!self) invalidSelf(L, name);
    return self;
}

// The script type name of T under ClassTraits ("const <name>" for a const T).
template <class T>
const char* typeName() {
    using Traits = ClassTraits<std::remove_cv_t<T>>;
    return std::is_const<T>::value ? Traits::constName : Traits::name;
}

// One argument of a setter: its check and its conversion, by the type the
// method takes.
template <class V, class = void>
struct Arg;
template <>
struct Arg<int> {
    static Args& check(Args& args) { return args.number(); }
    static int to(lua_State* L, int n) { return toInt(L, n); }
};
template <>
struct Arg<float> {
    static Args& check(Args& args) { return args.number(); }
    static float to(lua_State* L, int n) { return toFloat(L, n); }
};
template <>
struct Arg<unsigned char> {
    static Args& check(Args& args) { return args.number(); }
    static unsigned char to(lua_State* L, int n) { return toByte(L, n); }
};
template <>
struct Arg<bool> {
    static Args& check(Args& args) { return args.boolean(); }
    static bool to(lua_State* L, int n) { return toBool(L, n); }
};
// A text; nil passes as null.
template <>
struct Arg<const char*> {
    static Args& check(Args& args) { return args.text(); }
    static const char* to(lua_State* L, int n) { return toText(L, n); }
};
template <class E>
struct Arg<E, std::enable_if_t<std::is_enum<E>::value>> {
    static Args& check(Args& args) { return args.number(); }
    static E to(lua_State* L, int n) { return toEnum<E>(L, n); }
};

// ---- getters: no argument, one result ----------------------------------

// The result pushed as a plain value (bindings::push).
template <class C, class Get>
int getter(lua_State* L, const char* name, const char* check, Get get) {
    Args args(L);
    if (!args.self(check).end()) return args.raise(name);
    return push(L, std::invoke(get, receiver<C>(L, name)));
}

// An engine object under its declared class `type`.
template <class C, class Get>
int getObject(lua_State* L, const char* name, const char* check, const char* type, Get get) {
    Args args(L);
    if (!args.self(check).end()) return args.raise(name);
    return pushObject(L, std::invoke(get, receiver<C>(L, name)), type);
}

// A value returned by const reference: a read-only view of the field, which
// dies with the object.
template <class C, class Get>
int getView(lua_State* L, const char* name, const char* check, const char* constType, Get get) {
    Args args(L);
    if (!args.self(check).end()) return args.raise(name);
    C* self = receiver<C>(L, name);
    return pushView(L, self, std::invoke(get, self), constType);
}

// A value returned by value: a copy the script runtime owns.
template <class C, class Get>
int getCopy(lua_State* L, const char* name, const char* check, const char* type, Get get) {
    Args args(L);
    if (!args.self(check).end()) return args.raise(name);
    return pushCopy(L, std::invoke(get, receiver<C>(L, name)), type);
}

// ---- setters: one argument, no result ------------------------------------

template <class C, class V, class Set>
int setter(lua_State* L, const char* name, const char* check, Set set) {
    Args args(L);
    if (!Arg<V>::check(args.self(check)).end()) return args.raise(name);
    C* self = receiver<C>(L, name);
    std::invoke(set, self, Arg<V>::to(L, 2));
    return 0;
}

// A value taken by const reference (never nil), checked as `constType`.
template <class C, class V, class Set>
int setValue(lua_State* L, const char* name, const char* check, const char* constType, Set set) {
    Args args(L);
    if (!args.self(check).value(constType).end()) return args.raise(name);
    std::invoke(set, receiver<C>(L, name), toValue<V>(L, 2));
    return 0;
}

// An engine object of class V checked as `type`; nil passes (as null).
template <class C, class V, class Set>
int setObject(lua_State* L, const char* name, const char* check, const char* type, Set set) {
    Args args(L);
    if (!args.self(check).object(type).end()) return args.raise(name);
    C* self = receiver<C>(L, name);
    std::invoke(set, self, toObject<V>(L, 2));
    return 0;
}

// A string object (nil is ""); the text is pushed back.
template <class C, class Set>
int setString(lua_State* L, const char* name, const char* check, Set set) {
    Args args(L);
    if (!args.self(check).text().end()) return args.raise(name);
    const std::string value = toString(L, 2);
    std::invoke(set, receiver<C>(L, name), value);
    return push(L, value);
}

// ---- the rest ---------------------------------------------------------------

// No argument, no result.
template <class C, class Act>
int action(lua_State* L, const char* name, const char* check, Act act) {
    Args args(L);
    if (!args.self(check).end()) return args.raise(name);
    std::invoke(act, receiver<C>(L, name));
    return 0;
}

// A class function without arguments that gives an object of the class:
// create(), the shared instance.
template <class Get>
int classObject(lua_State* L, const char* name, const char* type, Get get) {
    Args args(L);
    if (!args.cls(type).end()) return args.raise(name);
    return pushObject(L, get(), type);
}

// Class:create() of an engine class.
template <class C>
int create(lua_State* L, const char* type) {
    return classObject(L, "create", type, [] { return C::create(); });
}

// ---- the same by member pointer, the class named by its ClassTraits --------

// A const method: the receiver is checked under the const name.
template <class C, class R>
int getter(lua_State* L, const char* name, R (C::*get)() const) {
    return getter<const C>(L, name, typeName<const C>(), get);
}
template <class C, class R>
int getter(lua_State* L, const char* name, R (C::*get)()) {
    return getter<C>(L, name, typeName<C>(), get);
}
template <class C, class V>
int setter(lua_State* L, const char* name, void (C::*set)(V)) {
    return setter<C, V>(L, name, typeName<C>(), set);
}
template <class C>
int action(lua_State* L, const char* name, void (C::*act)()) {
    return action<C>(L, name, typeName<C>(), act);
}

}  // namespace bindings

// ---- the engine units' binding functions -----------------------------------

#ifndef BIND_UNIT
#define BIND_UNIT Cocos2d
#endif
#define BIND_NAME_(unit, Class, method) tolua_##unit##_##Class##_##method##00
#define BIND_NAME__(unit, Class, method) BIND_NAME_(unit, Class, method)
// tolua_<Unit>_<Class>_<method>00
#define BIND_NAME(Class, method) BIND_NAME__(BIND_UNIT, Class, method)

// tolua_function(L, "method", tolua_<Unit>_<Class>_<method>00)
#define REG(Class, method) tolua_function(L, #method, BIND_NAME(Class, method))

// Receiver checked as `Check` ("CCNode" or "const CCNode").
#define BIND_GET(Class, Check, method)                                                                             \
    int BIND_NAME(Class, method)(lua_State * L) {                                                                  \
        return bindings::getter<Class>(L, #method, Check, [](Class* s) -> decltype(auto) { return s->method(); }); \
    }

#define BIND_GET_OBJECT(Class, method, Result)                                                     \
    int BIND_NAME(Class, method)(lua_State * L) {                                                  \
        return bindings::getObject<Class>(L, #method, #Class, Result,                              \
                                          [](Class* s) -> decltype(auto) { return s->method(); }); \
    }

// A value returned by const reference: a read-only view of the field, which
// dies with the object.
#define BIND_GET_VIEW(Class, Check, method, ConstType)                                           \
    int BIND_NAME(Class, method)(lua_State * L) {                                                \
        return bindings::getView<Class>(L, #method, Check, ConstType,                            \
                                        [](Class* s) -> decltype(auto) { return s->method(); }); \
    }

// A value returned by value: a copy the script runtime owns.
#define BIND_GET_COPY(Class, Check, method, Type)                                                \
    int BIND_NAME(Class, method)(lua_State * L) {                                                \
        return bindings::getCopy<Class>(L, #method, Check, Type,                                 \
                                        [](Class* s) -> decltype(auto) { return s->method(); }); \
    }

// One argument of type V (int, float, unsigned char, bool, const char*, an
// enumeration); the BIND_SET_* forms below name it.
#define BIND_SET_ARG_(Class, method, V)                                                             \
    int BIND_NAME(Class, method)(lua_State * L) {                                                   \
        return bindings::setter<Class, V>(L, #method, #Class, [](Class* s, V v) { s->method(v); }); \
    }
#define BIND_SET_FLOAT(Class, method) BIND_SET_ARG_(Class, method, float)
#define BIND_SET_INT(Class, method) BIND_SET_ARG_(Class, method, int)
#define BIND_SET_BYTE(Class, method) BIND_SET_ARG_(Class, method, unsigned char)
#define BIND_SET_BOOL(Class, method) BIND_SET_ARG_(Class, method, bool)
// A method taking a text (nil passes as null).
#define BIND_SET_TEXT(Class, method) BIND_SET_ARG_(Class, method, const char*)
// A method taking an enumeration.
#define BIND_SET_ENUM(Class, method, Enum) BIND_SET_ARG_(Class, method, Enum)

// A value taken by const reference (never nil).
#define BIND_SET_VALUE(Class, method, Type)                                                    \
    int BIND_NAME(Class, method)(lua_State * L) {                                              \
        return bindings::setValue<Class, Type>(L, #method, #Class, "const " #Type,             \
                                               [](Class* s, const Type& v) { s->method(v); }); \
    }

// An engine object of class Type; nil passes (as null).
#define BIND_SET_OBJECT(Class, method, Type)                                                                         \
    int BIND_NAME(Class, method)(lua_State * L) {                                                                    \
        return bindings::setObject<Class, Type>(L, #method, #Class, #Type, [](Class* s, Type* v) { s->method(v); }); \
    }

// A method taking a string object (nil is ""); the text is pushed back.
#define BIND_SET_STRING(Class, method)                                                                               \
    int BIND_NAME(Class, method)(lua_State * L) {                                                                    \
        return bindings::setString<Class>(L, #method, #Class, [](Class* s, const std::string& v) { s->method(v); }); \
    }

#define BIND_CALL(Class, method)                                                           \
    int BIND_NAME(Class, method)(lua_State * L) {                                          \
        return bindings::action<Class>(L, #method, #Class, [](Class* s) { s->method(); }); \
    }

// Class:create() of an engine class.
#define BIND_CREATE(Class) \
    int BIND_NAME(Class, create)(lua_State * L) { return bindings::create<Class>(L, #Class); }

// The shared instance of a class (sharedDirector(), shareReader()...).
#define BIND_SHARED(Class, method)                                                        \
    int BIND_NAME(Class, method)(lua_State * L) {                                         \
        return bindings::classObject(L, #method, #Class, [] { return Class::method(); }); \
    }

// getDescription() const: the widget's class name as the engine gives it.
#define BIND_DESCRIPTION(Class)                                                                                     \
    int BIND_NAME(Class, getDescription)(lua_State * L) {                                                           \
        return bindings::getter<const Class>(L, "getDescription", "const " #Class,                                  \
                                             [](const Class* s) -> decltype(auto) { return s->getDescription(); }); \
    }
