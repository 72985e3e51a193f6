// The binding kit: every binding checks, converts, calls and pushes through
// these, so all of them share one set of conventions and error texts.
//
//   int tolua_Cocos2d_CCFloat_create00(lua_State* L) {
//       bindings::Args args(L);
//       if (!args.cls("CCFloat").number().end()) return args.raise("create");
//       return bindings::pushObject(L, CCFloat::create(bindings::toFloat(L, 2)), "CCFloat");
//   }
//
// An overload variant other than 00 falls back instead of raising:
//       if (!args....end()) return tolua_..._create00(L);
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/CCObject.h"
#include "engine/lua/lua_headers.h"
#include "engine/ccNumber.h"
#include "engine/lua/tolua_fix.h"

namespace bindings {

// The checks of one call, in parameter order. After the first failure the
// later checks are skipped and that failure is kept for the error text.
// tolua_isusertype with the same answers; a class that passed once passes
// at once. Type names are string constants.
inline int isUserType(lua_State* L, int lo, const char* type, int def, tolua_Error* err) {
    return toluafix_isusertype(L, lo, type, def, err);
}

// What one check of Args asks for, as describe mode records it (describe.h).
enum class ArgKind : unsigned char {
    Self,
    Class,
    Object,
    OptObject,
    Value,
    Copy,
    Number,
    OptNumber,
    Boolean,
    OptBoolean,
    Text,
    Table,
    Numbers,
    Function,
};

// The one Lua state in describe mode (describe.h), null otherwise. Only the
// failure paths below look at it, so checks that pass cost what they did.
extern lua_State* describedState;

class Args {
public:
    explicit Args(lua_State* L) : L_(L), top_(lua_gettop(L)) {}

    Args& self(const char* type) {
        return run(ArgKind::Self, type, 0, [&] { return isUserType(L_, n_, type, 0, &err_); });
    }
    Args& cls(const char* type) {
        return run(ArgKind::Class, type, 0, [&] { return tolua_isusertable(L_, n_, type, 0, &err_); });
    }
    // An object pointer; nil passes (as null).
    Args& object(const char* type) {
        return run(ArgKind::Object, type, 0, [&] { return isUserType(L_, n_, type, 0, &err_); });
    }
    Args& optObject(const char* type) {
        return run(ArgKind::OptObject, type, 0, [&] { return isUserType(L_, n_, type, 1, &err_); });
    }
    // A value taken by const reference: a plain or const handle, never nil.
    Args& value(const char* constType) {
        return run(ArgKind::Value, constType, 0,
                   [&] { return !tolua_isvaluenil(L_, n_, &err_) && isUserType(L_, n_, constType, 0, &err_); });
    }
    // A value taken by value: a plain handle, never nil nor const.
    Args& copy(const char* type) {
        return run(ArgKind::Copy, type, 0,
                   [&] { return !tolua_isvaluenil(L_, n_, &err_) && isUserType(L_, n_, type, 0, &err_); });
    }
    Args& number() {
        return run(ArgKind::Number, nullptr, 0, [&] { return tolua_isnumber(L_, n_, 0, &err_); });
    }
    Args& optNumber() {
        return run(ArgKind::OptNumber, nullptr, 0, [&] { return tolua_isnumber(L_, n_, 1, &err_); });
    }
    Args& boolean() {
        return run(ArgKind::Boolean, nullptr, 0, [&] { return tolua_isboolean(L_, n_, 0, &err_); });
    }
    Args& optBoolean() {
        return run(ArgKind::OptBoolean, nullptr, 0, [&] { return tolua_isboolean(L_, n_, 1, &err_); });
    }
    // A text or a string object: a string, a number, or nil.
    Args& text() {
        return run(ArgKind::Text, nullptr, 0, [&] { return tolua_isstring(L_, n_, 0, &err_); });
    }
    // A table (a list of names, for instance); nil does not pass.
    Args& table() {
        return run(ArgKind::Table, nullptr, 0, [&] { return tolua_istable(L_, n_, 0, &err_); });
    }
    // An array argument: a table whose entries 1 to dim are numbers.
    Args& numbers(int dim) {
        return run(ArgKind::Numbers, nullptr, dim, [&] { return tolua_isnumberarray(L_, n_, dim, 0, &err_); });
    }
    // A script function for a handler: never nil.
    Args& function() {
        return run(ArgKind::Function, nullptr, 0, [&] {
            return !tolua_isvaluenil(L_, n_, &err_) && toluafix_isfunction(L_, n_, "LUA_FUNCTION", 0, &err_);
        });
    }

    // No argument beyond those checked; true when every check passed.
    bool end() {
        if (ok_ && top_ >= n_) {
            ok_ = false;
            err_.index = n_;
            err_.array = 0;
            err_.type = "[no object]";
        }
        if (!ok_ && L_ == describedState) describeEnd(false);
        return ok_;
    }
    // For a variable argument list: at least one more argument (nil counts)
    // follows those checked; true when every check passed.
    bool more() {
        if (ok_ && top_ < n_) {
            ok_ = false;
            err_.index = n_;
            err_.array = 0;
            err_.type = "value";
        }
        // A variable list never passes in describe mode: nothing it would
        // read has been checked.
        if (L_ == describedState) {
            ok_ = false;
            describeEnd(true);
        }
        return ok_;
    }

    // Raises the argument error of the script function `name`. In describe
    // mode it records the name and returns 0 instead: a binding returns what
    // raise returns.
    int raise(const char* name);

private:
    // tolua's type check leaves values on the stack when it misses; an
    // overload's fallback must see the stack as the call left it.
    template <class Check>
    Args& run(ArgKind kind, const char* type, int dim, Check check) {
        if (ok_) {
            ok_ = check() != 0;
            ++n_;
            if (ok_) return *this;
            lua_settop(L_, top_);
        }
        if (L_ == describedState) describeCheck(kind, type, dim);
        return *this;
    }
    // Describe mode's records (describe.cpp).
    void describeCheck(ArgKind kind, const char* type, int dim);
    void describeEnd(bool variadic);

    lua_State* L_;
    int top_;  // the arguments, as the call left them
    int n_ = 1;
    bool ok_ = true;
    tolua_Error err_{};
};

// Raises "invalid 'self' in function '<name>'".
[[noreturn]] int invalidSelf(lua_State* L, const char* name);
// Raises "invalid 'self' in accessing variable '<name>'".
[[noreturn]] int invalidSelfVariable(lua_State* L, const char* name);

// ---- conversions -----------------------------------------------------------

// Engine objects travel as their CCObject address (see pushObject), so the
// cast goes through CCObject whatever the class's base order.
template <class T>
T* toObject(lua_State* L, int n) {
    // A handle holds the address; table instances and the rest go through tolua.
    void* p =
        lua_type(L, n) == LUA_TUSERDATA ? *static_cast<void**>(lua_touserdata(L, n)) : tolua_tousertype(L, n, nullptr);
    if constexpr (std::is_base_of<cocos2d::CCObject, std::remove_cv_t<T>>::value) {
        return static_cast<T*>(static_cast<cocos2d::CCObject*>(p));
    } else {
        return static_cast<T*>(p);
    }
}

// The receiver, raising the invalid-'self' error when its handle is empty.
template <class T>
T* toSelf(lua_State* L, const char* name) {
    T* self = toObject<T>(L, 1);
    if (!self) invalidSelf(L, name);
    return self;
}

template <class T>
const T& toValue(lua_State* L, int n) {
    return *static_cast<const T*>(tolua_tousertype(L, n, nullptr));
}

inline double toNumber(lua_State* L, int n, double def = 0) { return tolua_tonumber(L, n, def); }
inline float toFloat(lua_State* L, int n, double def = 0) { return static_cast<float>(tolua_tonumber(L, n, def)); }
inline int toInt(lua_State* L, int n, double def = 0) { return cocos2d::luaNumberToInt(tolua_tonumber(L, n, def)); }
inline uint32_t toUInt32(lua_State* L, int n, double def = 0) {
    return cocos2d::luaNumberToUInt32(tolua_tonumber(L, n, def));
}
template <class E>
E toEnum(lua_State* L, int n, double def = 0) {
    return static_cast<E>(toInt(L, n, def));
}
inline bool toBool(lua_State* L, int n, bool def = false) { return tolua_toboolean(L, n, def ? 1 : 0) != 0; }
// A text; nil gives null.
inline const char* toText(lua_State* L, int n) { return tolua_tostring(L, n, nullptr); }
// A string object; nil gives "".
inline std::string toString(lua_State* L, int n) {
    const char* s = tolua_tostring(L, n, nullptr);
    return s ? std::string(s) : std::string();
}
// A new handler reference to the function at n.
inline int toHandler(lua_State* L, int n) { return toluafix_ref_function(L, n, 0); }

// ---- pushes (each returns the number of values pushed) --------------------

inline int push(lua_State* L, bool v) {
    tolua_pushboolean(L, v ? 1 : 0);
    return 1;
}
inline int push(lua_State* L, int v) {
    tolua_pushnumber(L, static_cast<lua_Number>(v));
    return 1;
}
inline int push(lua_State* L, unsigned int v) {
    tolua_pushnumber(L, static_cast<lua_Number>(v));
    return 1;
}
inline int push(lua_State* L, long v) {
    tolua_pushnumber(L, static_cast<lua_Number>(v));
    return 1;
}
inline int push(lua_State* L, float v) {
    tolua_pushnumber(L, static_cast<lua_Number>(v));
    return 1;
}
inline int push(lua_State* L, double v) {
    tolua_pushnumber(L, v);
    return 1;
}
// A text; nil for null.
inline int push(lua_State* L, const char* v) {
    tolua_pushstring(L, v);
    return 1;
}
// A string object, up to its first zero byte.
inline int push(lua_State* L, const std::string& v) {
    tolua_pushstring(L, v.c_str());
    return 1;
}
// An enumeration, read as unsigned.
template <class E, class = std::enable_if_t<std::is_enum<E>::value>>
int push(lua_State* L, E v) {
    tolua_pushnumber(L, static_cast<lua_Number>(static_cast<std::make_unsigned_t<std::underlying_type_t<E>>>(v)));
    return 1;
}

// An engine object under its declared class, by reference id; nil for null.
inline int pushObject(lua_State* L, cocos2d::CCObject* obj, const char* type) {
    toluafix_pushusertype_ccobject(L, obj ? static_cast<int>(obj->m_uID) : -1, obj ? &obj->m_nLuaID : nullptr, obj,
                                   type);
    return 1;
}
// An object that is not an engine object; nil for null.
inline int pushPlain(lua_State* L, void* p, const char* type) {
    tolua_pushusertype(L, p, type);
    return 1;
}
// A value returned by value: a heap copy that the script runtime owns.
template <class T>
int pushCopy(lua_State* L, const T& v, const char* type) {
    tolua_pushusertype(L, new T(v), type);
    tolua_register_gc(L, lua_gettop(L));
    return 1;
}
// A value returned by const reference from something that is not an engine
// object (a singleton's field): a read-only view of the field.
template <class T>
int pushConstRef(lua_State* L, const T& v, const char* constType) {
    tolua_pushusertype(L, const_cast<T*>(&v), constType);
    return 1;
}

// A view on a field (or an interface) of an engine object: read-only when
// the type is a const name, emptied when the engine destroys the object.
template <class T>
int pushView(lua_State* L, cocos2d::CCObject* owner, const T& v, const char* type) {
    if (owner && owner->m_nLuaID == 0) {
        // Give the owner its reference id, so its death reaches the view.
        pushObject(L, owner, "CCObject");
        lua_pop(L, 1);
    }
    toluafix_pushview(L, owner, const_cast<T*>(&v), type);
    return 1;
}

// The collector of a value class: frees copies made by pushCopy or new.
template <class T>
int collect(lua_State* L) {
    delete static_cast<T*>(tolua_tousertype(L, 1, nullptr));
    return 0;
}

// Registers an engine class (derived from CCObject) with no collector, and
// how to recognise its objects for tolua.cast.
template <class T>
int isa(lua_State* L) {
    auto* obj = static_cast<cocos2d::CCObject*>(lua_touserdata(L, 1));
    lua_pushboolean(L, dynamic_cast<T*>(obj) != nullptr);
    return 1;
}
template <class T>
void engineClass(lua_State* L, const char* name, const char* base) {
    static_assert(std::is_base_of<cocos2d::CCObject, T>::value, "engine classes derive from CCObject");
    tolua_cclass(L, name, name, base, nullptr);
    toluafix_set_class_check(L, name, isa<T>);
}

}  // namespace bindings

namespace bindings {

// ---- fields of value classes ----------------------------------------------
// tolua calls a getter with (handle, name) and a setter with (handle, value).

template <class T, class F, F T::*Member>
int getField(lua_State* L) {
    T* self = toObject<T>(L, 1);
    if (!self) invalidSelfVariable(L, lua_tostring(L, 2));
    return push(L, self->*Member);
}

// A field that is itself a value class: a handle on the field, no copy.
template <class T, class F, F T::*Member, const char* Type>
int getValueField(lua_State* L) {
    T* self = toObject<T>(L, 1);
    if (!self) invalidSelfVariable(L, lua_tostring(L, 2));
    return pushPlain(L, &(self->*Member), Type);
}

// A value-class field of an engine object: a view that dies with the object.
template <class T, class F, F T::*Member, const char* Type>
int getViewField(lua_State* L) {
    T* self = toObject<T>(L, 1);
    if (!self) invalidSelfVariable(L, lua_tostring(L, 2));
    return pushView(L, self, self->*Member, Type);
}

// Raises tolua's error for a value of the wrong type in an assignment.
[[noreturn]] void invalidAssignment(lua_State* L, tolua_Error* err);

template <class T, bool T::*Member, const char* Name>
int setBoolField(lua_State* L) {
    tolua_Error err;
    T* self = toObject<T>(L, 1);
    if (!self) invalidSelfVariable(L, Name);
    if (!tolua_isboolean(L, 2, 0, &err)) invalidAssignment(L, &err);
    self->*Member = toBool(L, 2);
    return 0;
}

// A string object: nil is the empty text.
template <class T, std::string T::*Member, const char* Name>
int setStringField(lua_State* L) {
    tolua_Error err;
    T* self = toObject<T>(L, 1);
    if (!self) invalidSelfVariable(L, Name);
    if (!tolua_isstring(L, 2, 0, &err)) invalidAssignment(L, &err);
    self->*Member = toString(L, 2);
    return 0;
}

template <class T, class F, F T::*Member, const char* Name>
int setNumberField(lua_State* L) {
    tolua_Error err;
    T* self = toObject<T>(L, 1);
    if (!self) invalidSelfVariable(L, Name);
    if (!tolua_isnumber(L, 2, 0, &err)) invalidAssignment(L, &err);
    const double v = tolua_tonumber(L, 2, 0);
    if constexpr (std::is_floating_point<F>::value) {
        self->*Member = static_cast<F>(v);
    } else {
        // Byte fields (colour channels) saturate at their own range.
        const uint32_t u = cocos2d::luaNumberToUInt32(v);
        self->*Member = static_cast<F>(u > 255u && sizeof(F) == 1 ? 255u : u);
    }
    return 0;
}

template <class T, class F, F T::*Member, const char* Name, const char* ConstType>
int setValueField(lua_State* L) {
    tolua_Error err;
    T* self = toObject<T>(L, 1);
    if (!self) invalidSelfVariable(L, Name);
    if (tolua_isvaluenil(L, 2, &err) || !tolua_isusertype(L, 2, ConstType, 0, &err)) invalidAssignment(L, &err);
    self->*Member = toValue<F>(L, 2);
    return 0;
}

}  // namespace bindings
