// The rest of the engine's actions: skews, jumps, bezier curves with
// ccBezierConfig, blinks, reverse time, targeted actions, CCPointArray and
// the spline actions, CCActionTween, the camera actions, CCSpeed, CCFollow,
// the visibility and flip instants, and CCAction:copy. Each class after its
// base.
#include <string>

#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCActionCamera.h"
#include "engine/CCActionCatmullRom.h"
#include "engine/CCActionInstant.h"
#include "engine/CCActionInterval.h"
#include "engine/CCActionTween.h"
#include "engine/CCNode.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushCopy;
using bindings::pushObject;
using bindings::toFloat;
using bindings::toObject;
using bindings::toSelf;
using bindings::toUInt32;
using bindings::toValue;

namespace {

// ---- CCAction:copy ----

// A copy of the same class, under the script type of the receiver. As in
// the engine, the copy is the caller's: its reference counts as the
// script's own retain, so the script's release or autorelease of it is let
// through.
int tolua_Cocos2d_CCAction_copy00(lua_State* L) {
    Args args(L);
    if (!args.self("CCAction").end()) return args.raise("copy");
    CCAction* self = toSelf<CCAction>(L, "copy");
    std::string type = tolua_typename(L, 1);
    lua_pop(L, 1);
    // A receiver that is no registered class's handle (a table instance)
    // gets its copy as a plain action.
    luaL_getmetatable(L, type.c_str());
    if (lua_isnil(L, -1)) type = "CCAction";
    lua_pop(L, 1);
    CCObject* copy = self->copy();
    toluafix_add_script_retains(L, copy, 1);
    return pushObject(L, copy, type.c_str());
}

// ---- skews, jumps, bezier curves, blinks ----

#define CREATE_D_XY(Class)                                                                        \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                                          \
        Args args(L);                                                                             \
        if (!args.cls(#Class).number().number().number().end()) return args.raise("create");      \
        return pushObject(L, Class::create(toFloat(L, 2), toFloat(L, 3), toFloat(L, 4)), #Class); \
    }
CREATE_D_XY(CCSkewTo)
CREATE_D_XY(CCSkewBy)
#undef CREATE_D_XY

// create(duration, position, height, jumps)
#define CREATE_JUMP(Class)                                                                                   \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                                                     \
        Args args(L);                                                                                        \
        if (!args.cls(#Class).number().value("const CCPoint").number().number().end()) {                     \
            return args.raise("create");                                                                     \
        }                                                                                                    \
        Class* action = Class::create(toFloat(L, 2), toValue<CCPoint>(L, 3), toFloat(L, 4), toUInt32(L, 5)); \
        return pushObject(L, action, #Class);                                                                \
    }
CREATE_JUMP(CCJumpBy)
CREATE_JUMP(CCJumpTo)
#undef CREATE_JUMP

int tolua_Cocos2d_ccBezierConfig_new00_local(lua_State* L) {
    Args args(L);
    if (!args.cls("ccBezierConfig").end()) return args.raise("new_local");
    return pushCopy(L, ccBezierConfig(), "ccBezierConfig");
}

// create(duration, config)
#define CREATE_BEZIER(Class)                                                                             \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                                                 \
        Args args(L);                                                                                    \
        if (!args.cls(#Class).number().value("const ccBezierConfig").end()) return args.raise("create"); \
        return pushObject(L, Class::create(toFloat(L, 2), toValue<ccBezierConfig>(L, 3)), #Class);       \
    }
CREATE_BEZIER(CCBezierBy)
CREATE_BEZIER(CCBezierTo)
#undef CREATE_BEZIER

int tolua_Cocos2d_CCBlink_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCBlink").number().number().end()) return args.raise("create");
    return pushObject(L, CCBlink::create(toFloat(L, 2), toUInt32(L, 3)), "CCBlink");
}

// ---- composites of one action ----

int tolua_Cocos2d_CCReverseTime_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCReverseTime").object("CCFiniteTimeAction").end()) return args.raise("create");
    return pushObject(L, CCReverseTime::create(toObject<CCFiniteTimeAction>(L, 2)), "CCReverseTime");
}

int tolua_Cocos2d_CCTargetedAction_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTargetedAction").object("CCNode").object("CCFiniteTimeAction").end()) {
        return args.raise("create");
    }
    CCTargetedAction* action = CCTargetedAction::create(toObject<CCNode>(L, 2), toObject<CCFiniteTimeAction>(L, 3));
    return pushObject(L, action, "CCTargetedAction");
}

BIND_GET_OBJECT(CCTargetedAction, getForcedTarget, "CCNode")
BIND_SET_OBJECT(CCTargetedAction, setForcedTarget, CCNode)

// ---- CCPointArray ----

int tolua_Cocos2d_CCPointArray_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCPointArray").number().end()) return args.raise("create");
    return pushObject(L, CCPointArray::create(toUInt32(L, 2)), "CCPointArray");
}

int tolua_Cocos2d_CCPointArray_initWithCapacity00(lua_State* L) {
    Args args(L);
    if (!args.self("CCPointArray").number().end()) return args.raise("initWithCapacity");
    return push(L, toSelf<CCPointArray>(L, "initWithCapacity")->initWithCapacity(toUInt32(L, 2)));
}

BIND_SET_VALUE(CCPointArray, addControlPoint, CCPoint)

// (point, index)
#define POINT_AT(method)                                                                                  \
    int tolua_Cocos2d_CCPointArray_##method##00(lua_State * L) {                                          \
        Args args(L);                                                                                     \
        if (!args.self("CCPointArray").value("const CCPoint").number().end()) return args.raise(#method); \
        CCPoint point = toValue<CCPoint>(L, 2);                                                           \
        toSelf<CCPointArray>(L, #method)->method(point, toUInt32(L, 3));                                  \
        return 0;                                                                                         \
    }
POINT_AT(insertControlPoint)
POINT_AT(replaceControlPoint)
#undef POINT_AT

int tolua_Cocos2d_CCPointArray_getControlPointAtIndex00(lua_State* L) {
    Args args(L);
    if (!args.self("CCPointArray").number().end()) return args.raise("getControlPointAtIndex");
    CCPointArray* self = toSelf<CCPointArray>(L, "getControlPointAtIndex");
    return pushCopy(L, self->getControlPointAtIndex(toUInt32(L, 2)), "CCPoint");
}

// A negative index removes nothing.
BIND_SET_INT(CCPointArray, removeControlPointAtIndex)
BIND_GET(CCPointArray, "CCPointArray", count)
BIND_GET_OBJECT(CCPointArray, reverse, "CCPointArray")
BIND_CALL(CCPointArray, reverseInline)

// ---- splines ----

// create(duration, points, tension)
#define CREATE_SPLINE(Class)                                                                                     \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                                                         \
        Args args(L);                                                                                            \
        if (!args.cls(#Class).number().object("CCPointArray").number().end()) return args.raise("create");       \
        return pushObject(L, Class::create(toFloat(L, 2), toObject<CCPointArray>(L, 3), toFloat(L, 4)), #Class); \
    }
CREATE_SPLINE(CCCardinalSplineTo)
CREATE_SPLINE(CCCardinalSplineBy)
#undef CREATE_SPLINE

// create(duration, points)
#define CREATE_CATMULL_ROM(Class)                                                                 \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                                          \
        Args args(L);                                                                             \
        if (!args.cls(#Class).number().object("CCPointArray").end()) return args.raise("create"); \
        return pushObject(L, Class::create(toFloat(L, 2), toObject<CCPointArray>(L, 3)), #Class); \
    }
CREATE_CATMULL_ROM(CCCatmullRomTo)
CREATE_CATMULL_ROM(CCCatmullRomBy)
#undef CREATE_CATMULL_ROM

BIND_GET_OBJECT(CCCardinalSplineTo, getPoints, "CCPointArray")
BIND_SET_OBJECT(CCCardinalSplineTo, setPoints, CCPointArray)

// ---- CCActionTween ----

int tolua_Cocos2d_CCActionTween_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCActionTween").number().text().number().number().end()) return args.raise("create");
    CCActionTween* action = CCActionTween::create(toFloat(L, 2), bindings::toText(L, 3), toFloat(L, 4), toFloat(L, 5));
    return pushObject(L, action, "CCActionTween");
}

// ---- camera actions ----

int tolua_Cocos2d_CCOrbitCamera_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCOrbitCamera").number().number().number().number().number().number().number().end()) {
        return args.raise("create");
    }
    CCOrbitCamera* action = CCOrbitCamera::create(toFloat(L, 2), toFloat(L, 3), toFloat(L, 4), toFloat(L, 5),
                                                  toFloat(L, 6), toFloat(L, 7), toFloat(L, 8));
    return pushObject(L, action, "CCOrbitCamera");
}

// The engine's out parameters come back as results: radius, zenith and
// azimuth (the arguments, when given, are ignored).
int tolua_Cocos2d_CCOrbitCamera_sphericalRadius00(lua_State* L) {
    Args args(L);
    if (!args.self("CCOrbitCamera").optNumber().optNumber().optNumber().end()) return args.raise("sphericalRadius");
    float r = 0, zenith = 0, azimuth = 0;
    toSelf<CCOrbitCamera>(L, "sphericalRadius")->sphericalRadius(&r, &zenith, &azimuth);
    push(L, r);
    push(L, zenith);
    push(L, azimuth);
    return 3;
}

// ---- CCSpeed, CCFollow ----

int tolua_Cocos2d_CCSpeed_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCSpeed").object("CCActionInterval").number().end()) return args.raise("create");
    return pushObject(L, CCSpeed::create(toObject<CCActionInterval>(L, 2), toFloat(L, 3)), "CCSpeed");
}

BIND_GET(CCSpeed, "CCSpeed", getSpeed)
BIND_SET_FLOAT(CCSpeed, setSpeed)
BIND_GET_OBJECT(CCSpeed, reverse, "CCSpeed")
BIND_GET_OBJECT(CCSpeed, getInnerAction, "CCActionInterval")
BIND_SET_OBJECT(CCSpeed, setInnerAction, CCActionInterval)

int tolua_Cocos2d_CCFollow_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCFollow").object("CCNode").end()) return args.raise("create");
    return pushObject(L, CCFollow::create(toObject<CCNode>(L, 2)), "CCFollow");
}

int tolua_Cocos2d_CCFollow_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("CCFollow").object("CCNode").value("const CCRect").end()) return tolua_Cocos2d_CCFollow_create00(L);
    return pushObject(L, CCFollow::create(toObject<CCNode>(L, 2), toValue<CCRect>(L, 3)), "CCFollow");
}

BIND_GET(CCFollow, "CCFollow", isBoundarySet)
BIND_SET_BOOL(CCFollow, setBoudarySet)

// ---- instants ----

BIND_CREATE(CCToggleVisibility)

// create(flag)
#define CREATE_FLIP(Class)                                                   \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                     \
        Args args(L);                                                        \
        if (!args.cls(#Class).boolean().end()) return args.raise("create");  \
        return pushObject(L, Class::create(bindings::toBool(L, 2)), #Class); \
    }
CREATE_FLIP(CCFlipX)
CREATE_FLIP(CCFlipY)
#undef CREATE_FLIP

// ---- ccBezierConfig's fields ----

constexpr char kCCPoint[] = "CCPoint";
constexpr char kConstCCPoint[] = "const CCPoint";
constexpr char kEndPosition[] = "endPosition";
constexpr char kControlPoint1[] = "controlPoint_1";
constexpr char kControlPoint2[] = "controlPoint_2";

template <CCPoint ccBezierConfig::*M, const char* Name>
void pointField(lua_State* L) {
    tolua_variable(L, Name, bindings::getValueField<ccBezierConfig, CCPoint, M, kCCPoint>,
                   bindings::setValueField<ccBezierConfig, CCPoint, M, Name, kConstCCPoint>);
}

}  // namespace

namespace bindings {

void openActionMotionClasses(lua_State* L) {
    tolua_beginmodule(L, "CCAction");
    REG(CCAction, copy);
    tolua_endmodule(L);

    tolua_cclass(L, "ccBezierConfig", "ccBezierConfig", "", collect<ccBezierConfig>);
    tolua_beginmodule(L, "ccBezierConfig");
    pointField<&ccBezierConfig::endPosition, kEndPosition>(L);
    pointField<&ccBezierConfig::controlPoint_1, kControlPoint1>(L);
    pointField<&ccBezierConfig::controlPoint_2, kControlPoint2>(L);
    tolua_function(L, "new", tolua_Cocos2d_ccBezierConfig_new00_local);
    tolua_function(L, "new_local", tolua_Cocos2d_ccBezierConfig_new00_local);
    tolua_function(L, ".call", tolua_Cocos2d_ccBezierConfig_new00_local);
    tolua_endmodule(L);

#define CLASS_WITH(Class, Base, ...)     \
    engineClass<Class>(L, #Class, Base); \
    tolua_beginmodule(L, #Class);        \
    __VA_ARGS__;                         \
    tolua_endmodule(L)

    CLASS_WITH(CCSkewTo, "CCActionInterval", REG(CCSkewTo, create));
    CLASS_WITH(CCSkewBy, "CCSkewTo", REG(CCSkewBy, create));
    CLASS_WITH(CCJumpBy, "CCActionInterval", REG(CCJumpBy, create));
    CLASS_WITH(CCJumpTo, "CCJumpBy", REG(CCJumpTo, create));
    CLASS_WITH(CCBezierBy, "CCActionInterval", REG(CCBezierBy, create));
    CLASS_WITH(CCBezierTo, "CCBezierBy", REG(CCBezierTo, create));
    CLASS_WITH(CCBlink, "CCActionInterval", REG(CCBlink, create));
    CLASS_WITH(CCReverseTime, "CCActionInterval", REG(CCReverseTime, create));
    CLASS_WITH(CCTargetedAction, "CCActionInterval", REG(CCTargetedAction, create);
               REG(CCTargetedAction, getForcedTarget); REG(CCTargetedAction, setForcedTarget));

    CLASS_WITH(CCPointArray, "CCObject", REG(CCPointArray, create); REG(CCPointArray, initWithCapacity);
               REG(CCPointArray, addControlPoint); REG(CCPointArray, insertControlPoint);
               REG(CCPointArray, replaceControlPoint); REG(CCPointArray, getControlPointAtIndex);
               REG(CCPointArray, removeControlPointAtIndex); REG(CCPointArray, count); REG(CCPointArray, reverse);
               REG(CCPointArray, reverseInline));
    CLASS_WITH(CCCardinalSplineTo, "CCActionInterval", REG(CCCardinalSplineTo, create);
               REG(CCCardinalSplineTo, getPoints); REG(CCCardinalSplineTo, setPoints));
    CLASS_WITH(CCCardinalSplineBy, "CCCardinalSplineTo", REG(CCCardinalSplineBy, create));
    CLASS_WITH(CCCatmullRomTo, "CCCardinalSplineTo", REG(CCCatmullRomTo, create));
    CLASS_WITH(CCCatmullRomBy, "CCCardinalSplineBy", REG(CCCatmullRomBy, create));

    CLASS_WITH(CCActionTween, "CCActionInterval", REG(CCActionTween, create));
    engineClass<CCActionCamera>(L, "CCActionCamera", "CCActionInterval");
    CLASS_WITH(CCOrbitCamera, "CCActionCamera", REG(CCOrbitCamera, create); REG(CCOrbitCamera, sphericalRadius));

    CLASS_WITH(CCSpeed, "CCAction", REG(CCSpeed, create); REG(CCSpeed, getSpeed); REG(CCSpeed, setSpeed);
               REG(CCSpeed, reverse); REG(CCSpeed, getInnerAction); REG(CCSpeed, setInnerAction));
    CLASS_WITH(CCFollow, "CCAction", REG(CCFollow, create);
               tolua_function(L, "create", tolua_Cocos2d_CCFollow_create01); REG(CCFollow, isBoundarySet);
               REG(CCFollow, setBoudarySet));

    CLASS_WITH(CCToggleVisibility, "CCActionInstant", REG(CCToggleVisibility, create));
    CLASS_WITH(CCFlipX, "CCActionInstant", REG(CCFlipX, create));
    CLASS_WITH(CCFlipY, "CCActionInstant", REG(CCFlipY, create));
#undef CLASS_WITH
}

}  // namespace bindings
