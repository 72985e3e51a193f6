// Progress timers, render textures, motion streaks and parallax nodes:
// CCProgressTimer, CCProgressTo, CCProgressFromTo, CCRenderTexture,
// CCMotionStreak, CCParallaxNode, and their constants.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCImage.h"
#include "engine/CCMotionStreak.h"
#include "engine/CCParallaxNode.h"
#include "engine/CCProgressTimer.h"
#include "engine/CCRenderTexture.h"
#include "engine/CCSprite.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toBool;
using bindings::toFloat;
using bindings::toInt;
using bindings::toObject;
using bindings::toSelf;
using bindings::toText;
using bindings::toValue;

namespace {

// ---- CCProgressTimer ----

int tolua_Cocos2d_CCProgressTimer_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCProgressTimer").object("CCSprite").end()) return args.raise("create");
    return pushObject(L, CCProgressTimer::create(toObject<CCSprite>(L, 2)), "CCProgressTimer");
}

BIND_GET(CCProgressTimer, "CCProgressTimer", getType)
BIND_SET_ENUM(CCProgressTimer, setType, CCProgressTimerType)
BIND_GET(CCProgressTimer, "CCProgressTimer", getPercentage)
BIND_SET_FLOAT(CCProgressTimer, setPercentage)
BIND_GET_OBJECT(CCProgressTimer, getSprite, "CCSprite")
BIND_SET_OBJECT(CCProgressTimer, setSprite, CCSprite)
BIND_GET(CCProgressTimer, "CCProgressTimer", isReverseDirection)
BIND_SET_BOOL(CCProgressTimer, setReverseDirection)
BIND_SET_BOOL(CCProgressTimer, setReverseProgress)
BIND_GET_COPY(CCProgressTimer, "CCProgressTimer", getMidpoint, "CCPoint")
BIND_SET_VALUE(CCProgressTimer, setMidpoint, CCPoint)
BIND_GET_COPY(CCProgressTimer, "CCProgressTimer", getBarChangeRate, "CCPoint")
BIND_SET_VALUE(CCProgressTimer, setBarChangeRate, CCPoint)

// ---- CCProgressTo, CCProgressFromTo ----

int tolua_Cocos2d_CCProgressTo_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCProgressTo").number().number().end()) return args.raise("create");
    return pushObject(L, CCProgressTo::create(toFloat(L, 2), toFloat(L, 3)), "CCProgressTo");
}

int tolua_Cocos2d_CCProgressFromTo_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCProgressFromTo").number().number().number().end()) return args.raise("create");
    return pushObject(L, CCProgressFromTo::create(toFloat(L, 2), toFloat(L, 3), toFloat(L, 4)), "CCProgressFromTo");
}

// ---- CCRenderTexture ----

// (w, h[, format[, depthStencilFormat]])
int tolua_Cocos2d_CCRenderTexture_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCRenderTexture").number().number().optNumber().optNumber().end()) return args.raise("create");
    const auto format = bindings::toEnum<CCTexture2DPixelFormat>(L, 4, kCCTexture2DPixelFormat_RGBA8888);
    return pushObject(L, CCRenderTexture::create(toInt(L, 2), toInt(L, 3), format, bindings::toUInt32(L, 5)),
                      "CCRenderTexture");
}

BIND_CALL(CCRenderTexture, begin)
BIND_CALL(CCRenderTexture, end)
BIND_GET_OBJECT(CCRenderTexture, getSprite, "CCSprite")
BIND_SET_OBJECT(CCRenderTexture, setSprite, CCSprite)
BIND_SET_FLOAT(CCRenderTexture, clearDepth)
BIND_SET_INT(CCRenderTexture, clearStencil)

// (r, g, b, a[, depth[, stencil]])
int tolua_Cocos2d_CCRenderTexture_beginWithClear00(lua_State* L) {
    Args args(L);
    if (!args.self("CCRenderTexture").number().number().number().number().optNumber().optNumber().end()) {
        return args.raise("beginWithClear");
    }
    CCRenderTexture* self = toSelf<CCRenderTexture>(L, "beginWithClear");
    const int top = lua_gettop(L);
    if (top >= 7) {
        self->beginWithClear(toFloat(L, 2), toFloat(L, 3), toFloat(L, 4), toFloat(L, 5), toFloat(L, 6), toInt(L, 7));
    } else if (top == 6) {
        self->beginWithClear(toFloat(L, 2), toFloat(L, 3), toFloat(L, 4), toFloat(L, 5), toFloat(L, 6));
    } else {
        self->beginWithClear(toFloat(L, 2), toFloat(L, 3), toFloat(L, 4), toFloat(L, 5));
    }
    return 0;
}

int tolua_Cocos2d_CCRenderTexture_clear00(lua_State* L) {
    Args args(L);
    if (!args.self("CCRenderTexture").number().number().number().number().end()) return args.raise("clear");
    toSelf<CCRenderTexture>(L, "clear")->clear(toFloat(L, 2), toFloat(L, 3), toFloat(L, 4), toFloat(L, 5));
    return 0;
}

// newCCImage hands over a reference, which counts as the script's own
// retain (the script releases it, or the collector does).
int tolua_Cocos2d_CCRenderTexture_newCCImage00(lua_State* L) {
    Args args(L);
    if (!args.self("CCRenderTexture").optBoolean().end()) return args.raise("newCCImage");
    CCImage* image = toSelf<CCRenderTexture>(L, "newCCImage")->newCCImage(toBool(L, 2, true));
    if (!image) {
        lua_pushnil(L);
        return 1;
    }
    toluafix_add_script_retains(L, image, 1);
    return pushObject(L, image, "CCImage");
}

int tolua_Cocos2d_CCRenderTexture_saveToFile00(lua_State* L) {
    Args args(L);
    if (!args.self("CCRenderTexture").text().end()) return args.raise("saveToFile");
    return push(L, toSelf<CCRenderTexture>(L, "saveToFile")->saveToFile(toText(L, 2)));
}

int tolua_Cocos2d_CCRenderTexture_saveToFile01(lua_State* L) {
    Args args(L);
    if (!args.self("CCRenderTexture").text().number().end()) return tolua_Cocos2d_CCRenderTexture_saveToFile00(L);
    return push(
        L, toSelf<CCRenderTexture>(L, "saveToFile")->saveToFile(toText(L, 2), bindings::toEnum<tCCImageFormat>(L, 3)));
}

// ---- CCMotionStreak ----

// (fade, minSeg, stroke, colour, image file or texture)
int tolua_Cocos2d_CCMotionStreak_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCMotionStreak").number().number().number().value("const ccColor3B").text().end()) {
        return args.raise("create");
    }
    return pushObject(
        L, CCMotionStreak::create(toFloat(L, 2), toFloat(L, 3), toFloat(L, 4), toValue<ccColor3B>(L, 5), toText(L, 6)),
        "CCMotionStreak");
}

int tolua_Cocos2d_CCMotionStreak_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("CCMotionStreak").number().number().number().value("const ccColor3B").object("CCTexture2D").end()) {
        return tolua_Cocos2d_CCMotionStreak_create00(L);
    }
    return pushObject(L,
                      CCMotionStreak::create(toFloat(L, 2), toFloat(L, 3), toFloat(L, 4), toValue<ccColor3B>(L, 5),
                                             toObject<CCTexture2D>(L, 6)),
                      "CCMotionStreak");
}

BIND_SET_VALUE(CCMotionStreak, tintWithColor, ccColor3B)
BIND_CALL(CCMotionStreak, reset)
BIND_GET(CCMotionStreak, "CCMotionStreak", isFastMode)
BIND_SET_BOOL(CCMotionStreak, setFastMode)
BIND_GET(CCMotionStreak, "CCMotionStreak", isStartingPositionInitialized)
BIND_SET_BOOL(CCMotionStreak, setStartingPositionInitialized)
BIND_GET_OBJECT(CCMotionStreak, getTexture, "CCTexture2D")
BIND_SET_OBJECT(CCMotionStreak, setTexture, CCTexture2D)
BIND_GET_COPY(CCMotionStreak, "CCMotionStreak", getBlendFunc, "ccBlendFunc")
BIND_SET_VALUE(CCMotionStreak, setBlendFunc, ccBlendFunc)

// ---- CCParallaxNode ----

BIND_CREATE(CCParallaxNode)

// addChild(child, z, ratio, offset); the plain forms are CCNode's (refused).
int tolua_Cocos2d_CCParallaxNode_addChild00(lua_State* L) {
    Args args(L);
    if (!args.self("CCParallaxNode").object("CCNode").number().value("const CCPoint").value("const CCPoint").end()) {
        return args.raise("addChild");
    }
    toSelf<CCParallaxNode>(L, "addChild")
        ->addChild(toObject<CCNode>(L, 2), bindings::toUInt32(L, 3), toValue<CCPoint>(L, 4), toValue<CCPoint>(L, 5));
    return 0;
}

constexpr bindings::Constant kConstants[] = {
    BIND_CONSTANT(kCCProgressTimerTypeRadial),
    BIND_CONSTANT(kCCProgressTimerTypeBar),
    BIND_CONSTANT(kCCImageFormatJPEG),
    BIND_CONSTANT(kCCImageFormatPNG),
};

}  // namespace

namespace bindings {

void openSpecialNodeClasses(lua_State* L) {
    openConstants(L, kConstants);

    engineClass<CCProgressTimer>(L, "CCProgressTimer", "CCNodeRGBA");
    tolua_beginmodule(L, "CCProgressTimer");
    REG(CCProgressTimer, create);
    REG(CCProgressTimer, getType);
    REG(CCProgressTimer, setType);
    REG(CCProgressTimer, getPercentage);
    REG(CCProgressTimer, setPercentage);
    REG(CCProgressTimer, getSprite);
    REG(CCProgressTimer, setSprite);
    REG(CCProgressTimer, isReverseDirection);
    REG(CCProgressTimer, setReverseDirection);
    REG(CCProgressTimer, setReverseProgress);
    REG(CCProgressTimer, getMidpoint);
    REG(CCProgressTimer, setMidpoint);
    REG(CCProgressTimer, getBarChangeRate);
    REG(CCProgressTimer, setBarChangeRate);
    tolua_endmodule(L);

    engineClass<CCProgressTo>(L, "CCProgressTo", "CCActionInterval");
    tolua_beginmodule(L, "CCProgressTo");
    REG(CCProgressTo, create);
    tolua_endmodule(L);

    engineClass<CCProgressFromTo>(L, "CCProgressFromTo", "CCActionInterval");
    tolua_beginmodule(L, "CCProgressFromTo");
    REG(CCProgressFromTo, create);
    tolua_endmodule(L);

    engineClass<CCRenderTexture>(L, "CCRenderTexture", "CCNode");
    tolua_beginmodule(L, "CCRenderTexture");
    REG(CCRenderTexture, create);
    REG(CCRenderTexture, begin);
    REG(CCRenderTexture, beginWithClear);
    tolua_function(L, "endToLua", BIND_NAME(CCRenderTexture, end));
    REG(CCRenderTexture, end);
    REG(CCRenderTexture, clear);
    REG(CCRenderTexture, clearDepth);
    REG(CCRenderTexture, clearStencil);
    REG(CCRenderTexture, getSprite);
    REG(CCRenderTexture, setSprite);
    REG(CCRenderTexture, newCCImage);
    REG(CCRenderTexture, saveToFile);
    tolua_function(L, "saveToFile", tolua_Cocos2d_CCRenderTexture_saveToFile01);
    tolua_endmodule(L);

    engineClass<CCMotionStreak>(L, "CCMotionStreak", "CCNodeRGBA");
    tolua_beginmodule(L, "CCMotionStreak");
    REG(CCMotionStreak, create);
    tolua_function(L, "create", tolua_Cocos2d_CCMotionStreak_create01);
    REG(CCMotionStreak, tintWithColor);
    REG(CCMotionStreak, reset);
    REG(CCMotionStreak, isFastMode);
    REG(CCMotionStreak, setFastMode);
    REG(CCMotionStreak, isStartingPositionInitialized);
    REG(CCMotionStreak, setStartingPositionInitialized);
    REG(CCMotionStreak, getTexture);
    REG(CCMotionStreak, setTexture);
    REG(CCMotionStreak, getBlendFunc);
    REG(CCMotionStreak, setBlendFunc);
    tolua_endmodule(L);

    engineClass<CCParallaxNode>(L, "CCParallaxNode", "CCNode");
    tolua_beginmodule(L, "CCParallaxNode");
    REG(CCParallaxNode, create);
    REG(CCParallaxNode, addChild);
    tolua_endmodule(L);
}

}  // namespace bindings
