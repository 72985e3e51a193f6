// Actions: CCAction and its kinds, the composites, the property actions,
// the instant actions with CCCallFunc's script handler, CCAnimate, the
// eases, the action manager, and the CCNode and CCDirector operations that
// reach them. Each class after its base.
#include <climits>

#include "bindings/shapes.h"
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "engine/CCActionEase.h"
#include "engine/CCActionInstant.h"
#include "engine/CCActionInterval.h"
#include "engine/CCActionManager.h"
#include "engine/CCAnimation.h"
#include "engine/CCArray.h"
#include "engine/CCDirector.h"
#include "engine/CCNode.h"
#include "engine/CCSet.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toFloat;
using bindings::toInt;
using bindings::toObject;
using bindings::toSelf;
using bindings::toValue;

namespace {

// A colour delta: saturated to the range of a short.
GLshort toShort(lua_State* L, int n) {
    const int v = toInt(L, n);
    return static_cast<GLshort>(v < SHRT_MIN ? SHRT_MIN : (v > SHRT_MAX ? SHRT_MAX : v));
}

// ---- CCAction ----

BIND_CREATE(CCAction)

BIND_GET(CCAction, "CCAction", isDone)
BIND_CALL(CCAction, stop)
BIND_SET_FLOAT(CCAction, step)
BIND_SET_FLOAT(CCAction, update)
BIND_GET_OBJECT(CCAction, getTarget, "CCNode")
BIND_GET_OBJECT(CCAction, getOriginalTarget, "CCNode")
BIND_GET(CCAction, "CCAction", getTag)
BIND_SET_INT(CCAction, setTag)

BIND_SET_OBJECT(CCAction, startWithTarget, CCNode)
BIND_SET_OBJECT(CCAction, setTarget, CCNode)
BIND_SET_OBJECT(CCAction, setOriginalTarget, CCNode)

// ---- CCFiniteTimeAction, CCActionInterval, CCActionInstant ----

BIND_GET(CCFiniteTimeAction, "CCFiniteTimeAction", getDuration)
BIND_SET_FLOAT(CCFiniteTimeAction, setDuration)
BIND_GET_OBJECT(CCFiniteTimeAction, reverse, "CCFiniteTimeAction")

int tolua_Cocos2d_CCActionInterval_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCActionInterval").number().end()) return args.raise("create");
    return pushObject(L, CCActionInterval::create(toFloat(L, 2)), "CCActionInterval");
}

BIND_GET(CCActionInterval, "CCActionInterval", getElapsed)
BIND_GET(CCActionInterval, "CCActionInterval", getAmplitudeRate)
BIND_SET_FLOAT(CCActionInterval, setAmplitudeRate)
BIND_GET_OBJECT(CCActionInterval, reverse, "CCActionInterval")

// ---- composites ----

#define TWO_ACTIONS(Class)                                                                                       \
    int tolua_Cocos2d_##Class##_createWithTwoActions00(lua_State* L) {                                           \
        Args args(L);                                                                                            \
        if (!args.cls(#Class).object("CCFiniteTimeAction").object("CCFiniteTimeAction").end()) {                 \
            return args.raise("createWithTwoActions");                                                           \
        }                                                                                                        \
        Class* action =                                                                                          \
            Class::createWithTwoActions(toObject<CCFiniteTimeAction>(L, 2), toObject<CCFiniteTimeAction>(L, 3)); \
        return pushObject(L, action, #Class);                                                                    \
    }                                                                                                            \
    /* An array of actions; nil (with a console line) when it is empty or holds something else. */               \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                                                         \
        Args args(L);                                                                                            \
        if (!args.cls(#Class).object("CCArray").end()) return args.raise("create");                              \
        return pushObject(L, Class::create(toObject<CCArray>(L, 2)), #Class);                                    \
    }
TWO_ACTIONS(CCSequence)
TWO_ACTIONS(CCSpawn)
#undef TWO_ACTIONS

int tolua_Cocos2d_CCRepeat_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCRepeat").object("CCFiniteTimeAction").number().end()) return args.raise("create");
    return pushObject(L, CCRepeat::create(toObject<CCFiniteTimeAction>(L, 2), bindings::toUInt32(L, 3)), "CCRepeat");
}

BIND_GET_OBJECT(CCRepeat, getInnerAction, "CCFiniteTimeAction")

int tolua_Cocos2d_CCRepeat_setInnerAction00(lua_State* L) {
    Args args(L);
    if (!args.self("CCRepeat").object("CCFiniteTimeAction").end()) return args.raise("setInnerAction");
    CCFiniteTimeAction* inner = toObject<CCFiniteTimeAction>(L, 2);
    if (inner) toSelf<CCRepeat>(L, "setInnerAction")->setInnerAction(inner);
    return 0;
}

int tolua_Cocos2d_CCRepeatForever_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCRepeatForever").object("CCActionInterval").end()) return args.raise("create");
    return pushObject(L, CCRepeatForever::create(toObject<CCActionInterval>(L, 2)), "CCRepeatForever");
}

BIND_GET_OBJECT(CCRepeatForever, getInnerAction, "CCActionInterval")

int tolua_Cocos2d_CCRepeatForever_setInnerAction00(lua_State* L) {
    Args args(L);
    if (!args.self("CCRepeatForever").object("CCActionInterval").end()) return args.raise("setInnerAction");
    CCActionInterval* inner = toObject<CCActionInterval>(L, 2);
    if (inner) toSelf<CCRepeatForever>(L, "setInnerAction")->setInnerAction(inner);
    return 0;
}

// ---- property actions ----

// create(duration)
#define CREATE_D(Class)                                                    \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                   \
        Args args(L);                                                      \
        if (!args.cls(#Class).number().end()) return args.raise("create"); \
        return pushObject(L, Class::create(toFloat(L, 2)), #Class);        \
    }
// create(duration, point)
#define CREATE_D_POINT(Class)                                                                     \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                                          \
        Args args(L);                                                                             \
        if (!args.cls(#Class).number().value("const CCPoint").end()) return args.raise("create"); \
        return pushObject(L, Class::create(toFloat(L, 2), toValue<CCPoint>(L, 3)), #Class);       \
    }
// create(duration, v) and create(duration, x, y)
#define CREATE_D_XY(Class)                                                                                  \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                                                    \
        Args args(L);                                                                                       \
        if (!args.cls(#Class).number().number().end()) return args.raise("create");                         \
        return pushObject(L, Class::create(toFloat(L, 2), toFloat(L, 3)), #Class);                          \
    }                                                                                                       \
    int tolua_Cocos2d_##Class##_create01(lua_State* L) {                                                    \
        Args args(L);                                                                                       \
        if (!args.cls(#Class).number().number().number().end()) return tolua_Cocos2d_##Class##_create00(L); \
        return pushObject(L, Class::create(toFloat(L, 2), toFloat(L, 3), toFloat(L, 4)), #Class);           \
    }

CREATE_D(CCDelayTime)
CREATE_D_POINT(CCMoveBy)
CREATE_D_POINT(CCMoveTo)
CREATE_D_XY(CCScaleTo)
CREATE_D_XY(CCScaleBy)
CREATE_D_XY(CCRotateTo)
CREATE_D_XY(CCRotateBy)
CREATE_D(CCFadeIn)
CREATE_D(CCFadeOut)

int tolua_Cocos2d_CCFadeTo_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCFadeTo").number().number().end()) return args.raise("create");
    return pushObject(L, CCFadeTo::create(toFloat(L, 2), bindings::toByte(L, 3)), "CCFadeTo");
}

int tolua_Cocos2d_CCTintTo_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTintTo").number().number().number().number().end()) return args.raise("create");
    CCTintTo* action =
        CCTintTo::create(toFloat(L, 2), bindings::toByte(L, 3), bindings::toByte(L, 4), bindings::toByte(L, 5));
    return pushObject(L, action, "CCTintTo");
}

int tolua_Cocos2d_CCTintBy_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTintBy").number().number().number().number().end()) return args.raise("create");
    CCTintBy* action = CCTintBy::create(toFloat(L, 2), toShort(L, 3), toShort(L, 4), toShort(L, 5));
    return pushObject(L, action, "CCTintBy");
}

// ---- instant actions ----

BIND_CREATE(CCShow)

BIND_CREATE(CCHide)

int tolua_Cocos2d_CCPlace_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCPlace").value("const CCPoint").end()) return args.raise("create");
    return pushObject(L, CCPlace::create(toValue<CCPoint>(L, 2)), "CCPlace");
}

int tolua_Cocos2d_CCRemoveSelf_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCRemoveSelf").optBoolean().end()) return args.raise("create");
    return pushObject(L, CCRemoveSelf::create(bindings::toBool(L, 2, true)), "CCRemoveSelf");
}

int tolua_Cocos2d_CCCallFunc_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCCallFunc").function().end()) return args.raise("create");
    return pushObject(L, CCCallFunc::create(bindings::toHandler(L, 2)), "CCCallFunc");
}

BIND_GET(CCCallFunc, "const CCCallFunc", getScriptHandler)
BIND_CALL(CCCallFunc, execute)

int tolua_Cocos2d_CCCallFuncN_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCCallFuncN").function().end()) return args.raise("create");
    return pushObject(L, CCCallFuncN::create(bindings::toHandler(L, 2)), "CCCallFuncN");
}

// ---- CCAnimate ----

int tolua_Cocos2d_CCAnimate_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCAnimate").object("CCAnimation").end()) return args.raise("create");
    return pushObject(L, CCAnimate::create(toObject<CCAnimation>(L, 2)), "CCAnimate");
}

BIND_GET_OBJECT(CCAnimate, getAnimation, "CCAnimation")

int tolua_Cocos2d_CCAnimate_setAnimation00(lua_State* L) {
    Args args(L);
    if (!args.self("CCAnimate").object("CCAnimation").end()) return args.raise("setAnimation");
    CCAnimation* animation = toObject<CCAnimation>(L, 2);
    if (animation) toSelf<CCAnimate>(L, "setAnimation")->setAnimation(animation);
    return 0;
}

// ---- eases ----

// create(action)
#define EASE(Class)                                                                          \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                                     \
        Args args(L);                                                                        \
        if (!args.cls(#Class).object("CCActionInterval").end()) return args.raise("create"); \
        return pushObject(L, Class::create(toObject<CCActionInterval>(L, 2)), #Class);       \
    }
// create(action, number)
#define EASE_WITH(Class)                                                                              \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                                              \
        Args args(L);                                                                                 \
        if (!args.cls(#Class).object("CCActionInterval").number().end()) return args.raise("create"); \
        return pushObject(L, Class::create(toObject<CCActionInterval>(L, 2), toFloat(L, 3)), #Class); \
    }
// create(action) and create(action, period)
#define EASE_ELASTIC(Class)                                                                                          \
    EASE(Class)                                                                                                      \
    int tolua_Cocos2d_##Class##_create01(lua_State* L) {                                                             \
        Args args(L);                                                                                                \
        if (!args.cls(#Class).object("CCActionInterval").number().end()) return tolua_Cocos2d_##Class##_create00(L); \
        return pushObject(L, Class::create(toObject<CCActionInterval>(L, 2), toFloat(L, 3)), #Class);                \
    }

EASE(CCActionEase)
BIND_GET_OBJECT(CCActionEase, getInnerAction, "CCActionInterval")
EASE_WITH(CCEaseRateAction)
BIND_SET_FLOAT(CCEaseRateAction, setRate)
BIND_GET(CCEaseRateAction, "const CCEaseRateAction", getRate)
EASE_WITH(CCEaseIn)
EASE_WITH(CCEaseOut)
EASE_WITH(CCEaseInOut)
EASE(CCEaseExponentialIn)
EASE(CCEaseExponentialOut)
EASE(CCEaseExponentialInOut)
EASE(CCEaseSineIn)
EASE(CCEaseSineOut)
EASE(CCEaseSineInOut)
EASE(CCEaseBounce)
EASE(CCEaseBounceIn)
EASE(CCEaseBounceOut)
EASE(CCEaseBounceInOut)
EASE(CCEaseBackIn)
EASE(CCEaseBackOut)
EASE(CCEaseBackInOut)
EASE_ELASTIC(CCEaseElastic)
BIND_SET_FLOAT(CCEaseElastic, setPeriod)
BIND_GET(CCEaseElastic, "const CCEaseElastic", getPeriod)
EASE_ELASTIC(CCEaseElasticIn)
EASE_ELASTIC(CCEaseElasticOut)
EASE_ELASTIC(CCEaseElasticInOut)

// ---- CCActionManager ----

int tolua_Cocos2d_CCActionManager_addAction00(lua_State* L) {
    Args args(L);
    if (!args.self("CCActionManager").object("CCAction").object("CCNode").boolean().end()) {
        return args.raise("addAction");
    }
    toSelf<CCActionManager>(L, "addAction")
        ->addAction(toObject<CCAction>(L, 2), toObject<CCNode>(L, 3), bindings::toBool(L, 4));
    return 0;
}

BIND_CALL(CCActionManager, removeAllActions)

BIND_SET_OBJECT(CCActionManager, removeAllActionsFromTarget, CCObject)
BIND_SET_OBJECT(CCActionManager, pauseTarget, CCObject)
BIND_SET_OBJECT(CCActionManager, resumeTarget, CCObject)

int tolua_Cocos2d_CCActionManager_removeAction00(lua_State* L) {
    Args args(L);
    if (!args.self("CCActionManager").object("CCAction").end()) return args.raise("removeAction");
    toSelf<CCActionManager>(L, "removeAction")->removeAction(toObject<CCAction>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCActionManager_removeActionByTag00(lua_State* L) {
    Args args(L);
    if (!args.self("CCActionManager").number().object("CCObject").end()) return args.raise("removeActionByTag");
    toSelf<CCActionManager>(L, "removeActionByTag")
        ->removeActionByTag(static_cast<unsigned int>(toInt(L, 2)), toObject<CCObject>(L, 3));
    return 0;
}

int tolua_Cocos2d_CCActionManager_getActionByTag00(lua_State* L) {
    Args args(L);
    if (!args.self("CCActionManager").number().object("CCObject").end()) return args.raise("getActionByTag");
    CCAction* action = toSelf<CCActionManager>(L, "getActionByTag")
                           ->getActionByTag(static_cast<unsigned int>(toInt(L, 2)), toObject<CCObject>(L, 3));
    return pushObject(L, action, "CCAction");
}

int tolua_Cocos2d_CCActionManager_numberOfRunningActionsInTarget00(lua_State* L) {
    Args args(L);
    if (!args.self("CCActionManager").object("CCObject").end()) return args.raise("numberOfRunningActionsInTarget");
    CCActionManager* self = toSelf<CCActionManager>(L, "numberOfRunningActionsInTarget");
    return push(L, self->numberOfRunningActionsInTarget(toObject<CCObject>(L, 2)));
}

BIND_GET_OBJECT(CCActionManager, pauseAllRunningActions, "CCSet")

int tolua_Cocos2d_CCActionManager_resumeTargets00(lua_State* L) {
    Args args(L);
    if (!args.self("CCActionManager").object("CCSet").end()) return args.raise("resumeTargets");
    toSelf<CCActionManager>(L, "resumeTargets")->resumeTargets(toObject<CCSet>(L, 2));
    return 0;
}

// ---- CCNode's actions ----

int tolua_Cocos2d_CCNode_runAction00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").object("CCAction").end()) return args.raise("runAction");
    return pushObject(L, toSelf<CCNode>(L, "runAction")->runAction(toObject<CCAction>(L, 2)), "CCAction");
}

BIND_CALL(CCNode, stopAllActions)

int tolua_Cocos2d_CCNode_stopAction00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").object("CCAction").end()) return args.raise("stopAction");
    toSelf<CCNode>(L, "stopAction")->stopAction(toObject<CCAction>(L, 2));
    return 0;
}

BIND_SET_INT(CCNode, stopActionByTag)

int tolua_Cocos2d_CCNode_getActionByTag00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").number().end()) return args.raise("getActionByTag");
    return pushObject(L, toSelf<CCNode>(L, "getActionByTag")->getActionByTag(toInt(L, 2)), "CCAction");
}

BIND_GET(CCNode, "CCNode", numberOfRunningActions)
BIND_GET_OBJECT(CCNode, getActionManager, "CCActionManager")

int tolua_Cocos2d_CCNode_setActionManager00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").object("CCActionManager").end()) return args.raise("setActionManager");
    toSelf<CCNode>(L, "setActionManager")->setActionManager(toObject<CCActionManager>(L, 2));
    return 0;
}

BIND_GET_OBJECT(CCDirector, getActionManager, "CCActionManager")

}  // namespace

namespace bindings {

void openActionClasses(lua_State* L) {
    engineClass<CCAction>(L, "CCAction", "CCObject");
    tolua_beginmodule(L, "CCAction");
    REG(CCAction, create);
    REG(CCAction, isDone);
    REG(CCAction, startWithTarget);
    REG(CCAction, stop);
    REG(CCAction, step);
    REG(CCAction, update);
    REG(CCAction, getTarget);
    REG(CCAction, setTarget);
    REG(CCAction, getOriginalTarget);
    REG(CCAction, setOriginalTarget);
    REG(CCAction, getTag);
    REG(CCAction, setTag);
    tolua_endmodule(L);

    engineClass<CCFiniteTimeAction>(L, "CCFiniteTimeAction", "CCAction");
    tolua_beginmodule(L, "CCFiniteTimeAction");
    REG(CCFiniteTimeAction, getDuration);
    REG(CCFiniteTimeAction, setDuration);
    REG(CCFiniteTimeAction, reverse);
    tolua_endmodule(L);

    engineClass<CCActionInterval>(L, "CCActionInterval", "CCFiniteTimeAction");
    tolua_beginmodule(L, "CCActionInterval");
    REG(CCActionInterval, create);
    REG(CCActionInterval, getElapsed);
    REG(CCActionInterval, getAmplitudeRate);
    REG(CCActionInterval, setAmplitudeRate);
    REG(CCActionInterval, reverse);
    tolua_endmodule(L);

    engineClass<CCActionInstant>(L, "CCActionInstant", "CCFiniteTimeAction");

#define CLASS_WITH(Class, Base, ...)     \
    engineClass<Class>(L, #Class, Base); \
    tolua_beginmodule(L, #Class);        \
    __VA_ARGS__;                         \
    tolua_endmodule(L)

    CLASS_WITH(CCSequence, "CCActionInterval", REG(CCSequence, create); REG(CCSequence, createWithTwoActions));
    CLASS_WITH(CCSpawn, "CCActionInterval", REG(CCSpawn, create); REG(CCSpawn, createWithTwoActions));
    CLASS_WITH(CCRepeat, "CCActionInterval", REG(CCRepeat, create); REG(CCRepeat, getInnerAction);
               REG(CCRepeat, setInnerAction));
    CLASS_WITH(CCRepeatForever, "CCActionInterval", REG(CCRepeatForever, create); REG(CCRepeatForever, getInnerAction);
               REG(CCRepeatForever, setInnerAction));
    CLASS_WITH(CCDelayTime, "CCActionInterval", REG(CCDelayTime, create));
    CLASS_WITH(CCMoveBy, "CCActionInterval", REG(CCMoveBy, create));
    CLASS_WITH(CCMoveTo, "CCMoveBy", REG(CCMoveTo, create));
    CLASS_WITH(CCScaleTo, "CCActionInterval", REG(CCScaleTo, create);
               tolua_function(L, "create", tolua_Cocos2d_CCScaleTo_create01));
    CLASS_WITH(CCScaleBy, "CCScaleTo", REG(CCScaleBy, create);
               tolua_function(L, "create", tolua_Cocos2d_CCScaleBy_create01));
    CLASS_WITH(CCRotateTo, "CCActionInterval", REG(CCRotateTo, create);
               tolua_function(L, "create", tolua_Cocos2d_CCRotateTo_create01));
    CLASS_WITH(CCRotateBy, "CCActionInterval", REG(CCRotateBy, create);
               tolua_function(L, "create", tolua_Cocos2d_CCRotateBy_create01));
    CLASS_WITH(CCFadeIn, "CCActionInterval", REG(CCFadeIn, create));
    CLASS_WITH(CCFadeOut, "CCActionInterval", REG(CCFadeOut, create));
    CLASS_WITH(CCFadeTo, "CCActionInterval", REG(CCFadeTo, create));
    CLASS_WITH(CCTintTo, "CCActionInterval", REG(CCTintTo, create));
    CLASS_WITH(CCTintBy, "CCActionInterval", REG(CCTintBy, create));
    CLASS_WITH(CCAnimate, "CCActionInterval", REG(CCAnimate, create); REG(CCAnimate, getAnimation);
               REG(CCAnimate, setAnimation));
    CLASS_WITH(CCShow, "CCActionInstant", REG(CCShow, create));
    CLASS_WITH(CCHide, "CCActionInstant", REG(CCHide, create));
    CLASS_WITH(CCPlace, "CCActionInstant", REG(CCPlace, create));
    CLASS_WITH(CCRemoveSelf, "CCActionInstant", REG(CCRemoveSelf, create));
    CLASS_WITH(CCCallFunc, "CCActionInstant", REG(CCCallFunc, create); REG(CCCallFunc, getScriptHandler);
               REG(CCCallFunc, execute));
    CLASS_WITH(CCCallFuncN, "CCCallFunc", REG(CCCallFuncN, create));

    CLASS_WITH(CCActionEase, "CCActionInterval", REG(CCActionEase, create); REG(CCActionEase, getInnerAction));
    CLASS_WITH(CCEaseRateAction, "CCActionEase", REG(CCEaseRateAction, create); REG(CCEaseRateAction, setRate);
               REG(CCEaseRateAction, getRate));
    CLASS_WITH(CCEaseIn, "CCEaseRateAction", REG(CCEaseIn, create));
    CLASS_WITH(CCEaseOut, "CCEaseRateAction", REG(CCEaseOut, create));
    CLASS_WITH(CCEaseInOut, "CCEaseRateAction", REG(CCEaseInOut, create));
    CLASS_WITH(CCEaseExponentialIn, "CCActionEase", REG(CCEaseExponentialIn, create));
    CLASS_WITH(CCEaseExponentialOut, "CCActionEase", REG(CCEaseExponentialOut, create));
    CLASS_WITH(CCEaseExponentialInOut, "CCActionEase", REG(CCEaseExponentialInOut, create));
    CLASS_WITH(CCEaseSineIn, "CCActionEase", REG(CCEaseSineIn, create));
    CLASS_WITH(CCEaseSineOut, "CCActionEase", REG(CCEaseSineOut, create));
    CLASS_WITH(CCEaseSineInOut, "CCActionEase", REG(CCEaseSineInOut, create));
    CLASS_WITH(CCEaseBounce, "CCActionEase", REG(CCEaseBounce, create));
    CLASS_WITH(CCEaseBounceIn, "CCEaseBounce", REG(CCEaseBounceIn, create));
    CLASS_WITH(CCEaseBounceOut, "CCEaseBounce", REG(CCEaseBounceOut, create));
    CLASS_WITH(CCEaseBounceInOut, "CCEaseBounce", REG(CCEaseBounceInOut, create));
    CLASS_WITH(CCEaseBackIn, "CCActionEase", REG(CCEaseBackIn, create));
    CLASS_WITH(CCEaseBackOut, "CCActionEase", REG(CCEaseBackOut, create));
    CLASS_WITH(CCEaseBackInOut, "CCActionEase", REG(CCEaseBackInOut, create));
    CLASS_WITH(CCEaseElastic, "CCActionEase", REG(CCEaseElastic, create);
               tolua_function(L, "create", tolua_Cocos2d_CCEaseElastic_create01); REG(CCEaseElastic, setPeriod);
               REG(CCEaseElastic, getPeriod));
    CLASS_WITH(CCEaseElasticIn, "CCEaseElastic", REG(CCEaseElasticIn, create);
               tolua_function(L, "create", tolua_Cocos2d_CCEaseElasticIn_create01));
    CLASS_WITH(CCEaseElasticOut, "CCEaseElastic", REG(CCEaseElasticOut, create);
               tolua_function(L, "create", tolua_Cocos2d_CCEaseElasticOut_create01));
    CLASS_WITH(CCEaseElasticInOut, "CCEaseElastic", REG(CCEaseElasticInOut, create);
               tolua_function(L, "create", tolua_Cocos2d_CCEaseElasticInOut_create01));

    CLASS_WITH(CCActionManager, "CCObject", REG(CCActionManager, addAction); REG(CCActionManager, removeAllActions);
               REG(CCActionManager, removeAllActionsFromTarget); REG(CCActionManager, removeAction);
               REG(CCActionManager, removeActionByTag); REG(CCActionManager, getActionByTag);
               REG(CCActionManager, numberOfRunningActionsInTarget); REG(CCActionManager, pauseTarget);
               REG(CCActionManager, resumeTarget); REG(CCActionManager, pauseAllRunningActions);
               REG(CCActionManager, resumeTargets));
#undef CLASS_WITH

    // The node's and the director's operations on actions join their classes.
    tolua_beginmodule(L, "CCNode");
    REG(CCNode, runAction);
    REG(CCNode, stopAllActions);
    REG(CCNode, stopAction);
    REG(CCNode, stopActionByTag);
    REG(CCNode, getActionByTag);
    REG(CCNode, numberOfRunningActions);
    REG(CCNode, getActionManager);
    REG(CCNode, setActionManager);
    tolua_endmodule(L);

    tolua_beginmodule(L, "CCDirector");
    REG(CCDirector, getActionManager);
    tolua_endmodule(L);
}

}  // namespace bindings
