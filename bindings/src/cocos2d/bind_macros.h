// Shapes shared by the engine-class bindings: a getter, a setter of one
// number or boolean, a call without arguments. Each expands to the binding
// function tolua_Cocos2d_<Class>_<method>00 with the kit's checks.
#pragma once

#include <cstdint>

#include "bindings/kit.h"

namespace bindings {

// A colour channel or opacity: truncated, clamped to 0..255, NaN 0.
inline unsigned char toByte(lua_State* L, int n, double def = 0) {
    const uint32_t v = toUInt32(L, n, def);
    return static_cast<unsigned char>(v > 255u ? 255u : v);
}

}  // namespace bindings

// Receiver checked as `Check` ("CCNode" or "const CCNode").
#define BIND_GET(Class, Check, method)                                         \
    int tolua_Cocos2d_##Class##_##method##00(lua_State* L) {                   \
        bindings::Args args(L);                                                \
        if (!args.self(Check).end()) return args.raise(#method);               \
        return bindings::push(L, bindings::toSelf<Class>(L, #method)->method()); \
    }

#define BIND_GET_OBJECT(Class, method, Result)                                               \
    int tolua_Cocos2d_##Class##_##method##00(lua_State* L) {                                 \
        bindings::Args args(L);                                                              \
        if (!args.self(#Class).end()) return args.raise(#method);                            \
        return bindings::pushObject(L, bindings::toSelf<Class>(L, #method)->method(), Result); \
    }

// A value returned by const reference: a read-only view of the field.
#define BIND_GET_VIEW(Class, Check, method, ConstType)                                          \
    int tolua_Cocos2d_##Class##_##method##00(lua_State* L) {                                    \
        bindings::Args args(L);                                                                 \
        if (!args.self(Check).end()) return args.raise(#method);                                \
        return bindings::pushConstRef(L, bindings::toSelf<Class>(L, #method)->method(), ConstType); \
    }

// A value returned by value: a copy the script runtime owns.
#define BIND_GET_COPY(Class, Check, method, Type)                                          \
    int tolua_Cocos2d_##Class##_##method##00(lua_State* L) {                               \
        bindings::Args args(L);                                                            \
        if (!args.self(Check).end()) return args.raise(#method);                           \
        return bindings::pushCopy(L, bindings::toSelf<Class>(L, #method)->method(), Type); \
    }

#define BIND_SET_FLOAT(Class, method)                                               \
    int tolua_Cocos2d_##Class##_##method##00(lua_State* L) {                        \
        bindings::Args args(L);                                                     \
        if (!args.self(#Class).number().end()) return args.raise(#method);          \
        bindings::toSelf<Class>(L, #method)->method(bindings::toFloat(L, 2));       \
        return 0;                                                                   \
    }

#define BIND_SET_INT(Class, method)                                                 \
    int tolua_Cocos2d_##Class##_##method##00(lua_State* L) {                        \
        bindings::Args args(L);                                                     \
        if (!args.self(#Class).number().end()) return args.raise(#method);          \
        bindings::toSelf<Class>(L, #method)->method(bindings::toInt(L, 2));         \
        return 0;                                                                   \
    }

#define BIND_SET_BYTE(Class, method)                                                \
    int tolua_Cocos2d_##Class##_##method##00(lua_State* L) {                        \
        bindings::Args args(L);                                                     \
        if (!args.self(#Class).number().end()) return args.raise(#method);          \
        bindings::toSelf<Class>(L, #method)->method(bindings::toByte(L, 2));        \
        return 0;                                                                   \
    }

#define BIND_SET_BOOL(Class, method)                                                \
    int tolua_Cocos2d_##Class##_##method##00(lua_State* L) {                        \
        bindings::Args args(L);                                                     \
        if (!args.self(#Class).boolean().end()) return args.raise(#method);         \
        bindings::toSelf<Class>(L, #method)->method(bindings::toBool(L, 2));        \
        return 0;                                                                   \
    }

// A value taken by const reference (never nil).
#define BIND_SET_VALUE(Class, method, Type)                                                 \
    int tolua_Cocos2d_##Class##_##method##00(lua_State* L) {                                \
        bindings::Args args(L);                                                             \
        if (!args.self(#Class).value("const " #Type).end()) return args.raise(#method);     \
        bindings::toSelf<Class>(L, #method)->method(bindings::toValue<Type>(L, 2));         \
        return 0;                                                                           \
    }

#define BIND_CALL(Class, method)                                   \
    int tolua_Cocos2d_##Class##_##method##00(lua_State* L) {       \
        bindings::Args args(L);                                    \
        if (!args.self(#Class).end()) return args.raise(#method);  \
        bindings::toSelf<Class>(L, #method)->method();             \
        return 0;                                                  \
    }

// tolua_function(L, "method", tolua_Cocos2d_<Class>_<method>00)
#define REG(Class, method) tolua_function(L, #method, tolua_Cocos2d_##Class##_##method##00)
