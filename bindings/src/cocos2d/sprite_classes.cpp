// Sprites and what they show: CCSpriteFrame, CCSpriteFrameCache, CCSprite,
// CCAnimationFrame, CCAnimation, CCAnimationCache.
#include "bindings/shapes.h"
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "engine/CCAnimation.h"
#include "engine/CCAnimationCache.h"
#include "engine/CCArray.h"
#include "engine/CCDictionary.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTexture2D.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toFloat;
using bindings::toObject;
using bindings::toSelf;
using bindings::toText;
using bindings::toValue;

namespace {

// ---- CCSpriteFrame ----

int tolua_Cocos2d_CCSpriteFrame_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCSpriteFrame").text().value("const CCRect").end()) return args.raise("create");
    return pushObject(L, CCSpriteFrame::create(toText(L, 2), toValue<CCRect>(L, 3)), "CCSpriteFrame");
}

int tolua_Cocos2d_CCSpriteFrame_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("CCSpriteFrame")
             .text()
             .value("const CCRect")
             .boolean()
             .value("const CCPoint")
             .value("const CCSize")
             .end()) {
        return tolua_Cocos2d_CCSpriteFrame_create00(L);
    }
    CCSpriteFrame* frame = CCSpriteFrame::create(toText(L, 2), toValue<CCRect>(L, 3), bindings::toBool(L, 4),
                                                 toValue<CCPoint>(L, 5), toValue<CCSize>(L, 6));
    return pushObject(L, frame, "CCSpriteFrame");
}

int tolua_Cocos2d_CCSpriteFrame_createWithTexture00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCSpriteFrame").object("CCTexture2D").value("const CCRect").end()) {
        return args.raise("createWithTexture");
    }
    CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(toObject<CCTexture2D>(L, 2), toValue<CCRect>(L, 3));
    return pushObject(L, frame, "CCSpriteFrame");
}

int tolua_Cocos2d_CCSpriteFrame_createWithTexture01(lua_State* L) {
    Args args(L);
    if (!args.cls("CCSpriteFrame")
             .object("CCTexture2D")
             .value("const CCRect")
             .boolean()
             .value("const CCPoint")
             .value("const CCSize")
             .end()) {
        return tolua_Cocos2d_CCSpriteFrame_createWithTexture00(L);
    }
    CCSpriteFrame* frame =
        CCSpriteFrame::createWithTexture(toObject<CCTexture2D>(L, 2), toValue<CCRect>(L, 3), bindings::toBool(L, 4),
                                         toValue<CCPoint>(L, 5), toValue<CCSize>(L, 6));
    return pushObject(L, frame, "CCSpriteFrame");
}

BIND_GET_VIEW(CCSpriteFrame, "const CCSpriteFrame", getRect, "const CCRect")
BIND_SET_VALUE(CCSpriteFrame, setRect, CCRect)
BIND_GET_VIEW(CCSpriteFrame, "const CCSpriteFrame", getRectInPixels, "const CCRect")
BIND_SET_VALUE(CCSpriteFrame, setRectInPixels, CCRect)
BIND_GET(CCSpriteFrame, "const CCSpriteFrame", isRotated)
BIND_SET_BOOL(CCSpriteFrame, setRotated)
BIND_GET_VIEW(CCSpriteFrame, "const CCSpriteFrame", getOffset, "const CCPoint")
BIND_SET_VALUE(CCSpriteFrame, setOffset, CCPoint)
BIND_GET_VIEW(CCSpriteFrame, "const CCSpriteFrame", getOffsetInPixels, "const CCPoint")
BIND_SET_VALUE(CCSpriteFrame, setOffsetInPixels, CCPoint)
BIND_GET_VIEW(CCSpriteFrame, "const CCSpriteFrame", getOriginalSize, "const CCSize")
BIND_SET_VALUE(CCSpriteFrame, setOriginalSize, CCSize)
BIND_GET_VIEW(CCSpriteFrame, "const CCSpriteFrame", getOriginalSizeInPixels, "const CCSize")
BIND_SET_VALUE(CCSpriteFrame, setOriginalSizeInPixels, CCSize)
BIND_GET_OBJECT(CCSpriteFrame, getTexture, "CCTexture2D")

int tolua_Cocos2d_CCSpriteFrame_setTexture00(lua_State* L) {
    Args args(L);
    if (!args.self("CCSpriteFrame").object("CCTexture2D").end()) return args.raise("setTexture");
    toSelf<CCSpriteFrame>(L, "setTexture")->setTexture(toObject<CCTexture2D>(L, 2));
    return 0;
}

// ---- CCSpriteFrameCache ----

BIND_SHARED(CCSpriteFrameCache, sharedSpriteFrameCache)

int tolua_Cocos2d_CCSpriteFrameCache_purgeSharedSpriteFrameCache00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCSpriteFrameCache").end()) return args.raise("purgeSharedSpriteFrameCache");
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    return 0;
}

int tolua_Cocos2d_CCSpriteFrameCache_addSpriteFramesWithFile00(lua_State* L) {
    Args args(L);
    if (!args.self("CCSpriteFrameCache").text().end()) return args.raise("addSpriteFramesWithFile");
    toSelf<CCSpriteFrameCache>(L, "addSpriteFramesWithFile")->addSpriteFramesWithFile(toText(L, 2));
    return 0;
}

int tolua_Cocos2d_CCSpriteFrameCache_addSpriteFramesWithFile01(lua_State* L) {
    Args args(L);
    if (!args.self("CCSpriteFrameCache").text().text().end()) {
        return tolua_Cocos2d_CCSpriteFrameCache_addSpriteFramesWithFile00(L);
    }
    toSelf<CCSpriteFrameCache>(L, "addSpriteFramesWithFile")->addSpriteFramesWithFile(toText(L, 2), toText(L, 3));
    return 0;
}

int tolua_Cocos2d_CCSpriteFrameCache_addSpriteFramesWithFile02(lua_State* L) {
    Args args(L);
    if (!args.self("CCSpriteFrameCache").text().object("CCTexture2D").end()) {
        return tolua_Cocos2d_CCSpriteFrameCache_addSpriteFramesWithFile01(L);
    }
    CCSpriteFrameCache* self = toSelf<CCSpriteFrameCache>(L, "addSpriteFramesWithFile");
    self->addSpriteFramesWithFile(toText(L, 2), toObject<CCTexture2D>(L, 3));
    return 0;
}

int tolua_Cocos2d_CCSpriteFrameCache_addSpriteFrame00(lua_State* L) {
    Args args(L);
    if (!args.self("CCSpriteFrameCache").object("CCSpriteFrame").text().end()) return args.raise("addSpriteFrame");
    toSelf<CCSpriteFrameCache>(L, "addSpriteFrame")->addSpriteFrame(toObject<CCSpriteFrame>(L, 2), toText(L, 3));
    return 0;
}

BIND_CALL(CCSpriteFrameCache, removeSpriteFrames)
BIND_CALL(CCSpriteFrameCache, removeUnusedSpriteFrames)

BIND_SET_TEXT(CCSpriteFrameCache, removeSpriteFrameByName)
BIND_SET_TEXT(CCSpriteFrameCache, removeSpriteFramesFromFile)

int tolua_Cocos2d_CCSpriteFrameCache_removeSpriteFramesFromTexture00(lua_State* L) {
    Args args(L);
    if (!args.self("CCSpriteFrameCache").object("CCTexture2D").end()) {
        return args.raise("removeSpriteFramesFromTexture");
    }
    CCSpriteFrameCache* self = toSelf<CCSpriteFrameCache>(L, "removeSpriteFramesFromTexture");
    self->removeSpriteFramesFromTexture(toObject<CCTexture2D>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCSpriteFrameCache_spriteFrameByName00(lua_State* L) {
    Args args(L);
    if (!args.self("CCSpriteFrameCache").text().end()) return args.raise("spriteFrameByName");
    CCSpriteFrameCache* self = toSelf<CCSpriteFrameCache>(L, "spriteFrameByName");
    return pushObject(L, self->spriteFrameByName(toText(L, 2)), "CCSpriteFrame");
}

// ---- CCSprite ----

BIND_CREATE(CCSprite)

int tolua_Cocos2d_CCSprite_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("CCSprite").text().end()) return tolua_Cocos2d_CCSprite_create00(L);
    return pushObject(L, CCSprite::create(toText(L, 2)), "CCSprite");
}

int tolua_Cocos2d_CCSprite_create02(lua_State* L) {
    Args args(L);
    if (!args.cls("CCSprite").text().value("const CCRect").end()) return tolua_Cocos2d_CCSprite_create01(L);
    return pushObject(L, CCSprite::create(toText(L, 2), toValue<CCRect>(L, 3)), "CCSprite");
}

int tolua_Cocos2d_CCSprite_createWithTexture00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCSprite").object("CCTexture2D").end()) return args.raise("createWithTexture");
    return pushObject(L, CCSprite::createWithTexture(toObject<CCTexture2D>(L, 2)), "CCSprite");
}

int tolua_Cocos2d_CCSprite_createWithTexture01(lua_State* L) {
    Args args(L);
    if (!args.cls("CCSprite").object("CCTexture2D").value("const CCRect").end()) {
        return tolua_Cocos2d_CCSprite_createWithTexture00(L);
    }
    return pushObject(L, CCSprite::createWithTexture(toObject<CCTexture2D>(L, 2), toValue<CCRect>(L, 3)), "CCSprite");
}

int tolua_Cocos2d_CCSprite_createWithSpriteFrame00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCSprite").object("CCSpriteFrame").end()) return args.raise("createWithSpriteFrame");
    return pushObject(L, CCSprite::createWithSpriteFrame(toObject<CCSpriteFrame>(L, 2)), "CCSprite");
}

int tolua_Cocos2d_CCSprite_createWithSpriteFrameName00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCSprite").text().end()) return args.raise("createWithSpriteFrameName");
    return pushObject(L, CCSprite::createWithSpriteFrameName(toText(L, 2)), "CCSprite");
}

BIND_GET_OBJECT(CCSprite, getTexture, "CCTexture2D")

int tolua_Cocos2d_CCSprite_setTexture00(lua_State* L) {
    Args args(L);
    if (!args.self("CCSprite").object("CCTexture2D").end()) return args.raise("setTexture");
    toSelf<CCSprite>(L, "setTexture")->setTexture(toObject<CCTexture2D>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCSprite_setTextureRect00(lua_State* L) {
    Args args(L);
    if (!args.self("CCSprite").value("const CCRect").end()) return args.raise("setTextureRect");
    toSelf<CCSprite>(L, "setTextureRect")->setTextureRect(toValue<CCRect>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCSprite_setTextureRect01(lua_State* L) {
    Args args(L);
    if (!args.self("CCSprite").value("const CCRect").boolean().value("const CCSize").end()) {
        return tolua_Cocos2d_CCSprite_setTextureRect00(L);
    }
    toSelf<CCSprite>(L, "setTextureRect")
        ->setTextureRect(toValue<CCRect>(L, 2), bindings::toBool(L, 3), toValue<CCSize>(L, 4));
    return 0;
}

BIND_GET_VIEW(CCSprite, "const CCSprite", getTextureRect, "const CCRect")
BIND_GET(CCSprite, "const CCSprite", isTextureRectRotated)
BIND_GET_VIEW(CCSprite, "const CCSprite", getOffsetPosition, "const CCPoint")

int tolua_Cocos2d_CCSprite_setDisplayFrame00(lua_State* L) {
    Args args(L);
    if (!args.self("CCSprite").object("CCSpriteFrame").end()) return args.raise("setDisplayFrame");
    toSelf<CCSprite>(L, "setDisplayFrame")->setDisplayFrame(toObject<CCSpriteFrame>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCSprite_isFrameDisplayed00(lua_State* L) {
    Args args(L);
    if (!args.self("CCSprite").object("CCSpriteFrame").end()) return args.raise("isFrameDisplayed");
    return push(L, toSelf<CCSprite>(L, "isFrameDisplayed")->isFrameDisplayed(toObject<CCSpriteFrame>(L, 2)));
}

BIND_GET_OBJECT(CCSprite, displayFrame, "CCSpriteFrame")

int tolua_Cocos2d_CCSprite_setDisplayFrameWithAnimationName00(lua_State* L) {
    Args args(L);
    if (!args.self("CCSprite").text().number().end()) return args.raise("setDisplayFrameWithAnimationName");
    CCSprite* self = toSelf<CCSprite>(L, "setDisplayFrameWithAnimationName");
    self->setDisplayFrameWithAnimationName(toText(L, 2), bindings::toInt(L, 3));
    return 0;
}

BIND_SET_BOOL(CCSprite, setFlipX)
BIND_GET(CCSprite, "const CCSprite", isFlipX)
BIND_SET_BOOL(CCSprite, setFlipY)
BIND_GET(CCSprite, "const CCSprite", isFlipY)
BIND_GET_COPY(CCSprite, "CCSprite", getBlendFunc, "ccBlendFunc")

int tolua_Cocos2d_CCSprite_setBlendFunc00(lua_State* L) {
    Args args(L);
    if (!args.self("CCSprite").copy("ccBlendFunc").end()) return args.raise("setBlendFunc");
    toSelf<CCSprite>(L, "setBlendFunc")->setBlendFunc(toValue<ccBlendFunc>(L, 2));
    return 0;
}

// ---- CCAnimationFrame ----

BIND_GET_OBJECT(CCAnimationFrame, getSpriteFrame, "CCSpriteFrame")

int tolua_Cocos2d_CCAnimationFrame_setSpriteFrame00(lua_State* L) {
    Args args(L);
    if (!args.self("CCAnimationFrame").object("CCSpriteFrame").end()) return args.raise("setSpriteFrame");
    toSelf<CCAnimationFrame>(L, "setSpriteFrame")->setSpriteFrame(toObject<CCSpriteFrame>(L, 2));
    return 0;
}

BIND_GET(CCAnimationFrame, "const CCAnimationFrame", getDelayUnits)
BIND_SET_FLOAT(CCAnimationFrame, setDelayUnits)
BIND_GET_OBJECT(CCAnimationFrame, getUserInfo, "CCDictionary")

int tolua_Cocos2d_CCAnimationFrame_setUserInfo00(lua_State* L) {
    Args args(L);
    if (!args.self("CCAnimationFrame").object("CCDictionary").end()) return args.raise("setUserInfo");
    toSelf<CCAnimationFrame>(L, "setUserInfo")->setUserInfo(toObject<CCDictionary>(L, 2));
    return 0;
}

// ---- CCAnimation ----

BIND_CREATE(CCAnimation)

int tolua_Cocos2d_CCAnimation_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("CCAnimation").object("CCArray").number().optNumber().end())
        return tolua_Cocos2d_CCAnimation_create00(L);
    CCAnimation* animation = CCAnimation::create(toObject<CCArray>(L, 2), toFloat(L, 3), bindings::toUInt32(L, 4, 1));
    return pushObject(L, animation, "CCAnimation");
}

int tolua_Cocos2d_CCAnimation_createWithSpriteFrames00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCAnimation").object("CCArray").optNumber().end()) return args.raise("createWithSpriteFrames");
    return pushObject(L, CCAnimation::createWithSpriteFrames(toObject<CCArray>(L, 2), toFloat(L, 3)), "CCAnimation");
}

int tolua_Cocos2d_CCAnimation_addSpriteFrame00(lua_State* L) {
    Args args(L);
    if (!args.self("CCAnimation").object("CCSpriteFrame").end()) return args.raise("addSpriteFrame");
    toSelf<CCAnimation>(L, "addSpriteFrame")->addSpriteFrame(toObject<CCSpriteFrame>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCAnimation_addSpriteFrameWithFileName00(lua_State* L) {
    Args args(L);
    if (!args.self("CCAnimation").text().end()) return args.raise("addSpriteFrameWithFileName");
    toSelf<CCAnimation>(L, "addSpriteFrameWithFileName")->addSpriteFrameWithFileName(toText(L, 2));
    return 0;
}

int tolua_Cocos2d_CCAnimation_addSpriteFrameWithTexture00(lua_State* L) {
    Args args(L);
    if (!args.self("CCAnimation").object("CCTexture2D").value("const CCRect").end()) {
        return args.raise("addSpriteFrameWithTexture");
    }
    toSelf<CCAnimation>(L, "addSpriteFrameWithTexture")
        ->addSpriteFrameWithTexture(toObject<CCTexture2D>(L, 2), toValue<CCRect>(L, 3));
    return 0;
}

BIND_GET(CCAnimation, "const CCAnimation", getDuration)
BIND_GET(CCAnimation, "const CCAnimation", getTotalDelayUnits)
BIND_GET(CCAnimation, "const CCAnimation", getDelayPerUnit)
BIND_SET_FLOAT(CCAnimation, setDelayPerUnit)
BIND_GET_OBJECT(CCAnimation, getFrames, "CCArray")

int tolua_Cocos2d_CCAnimation_setFrames00(lua_State* L) {
    Args args(L);
    if (!args.self("CCAnimation").object("CCArray").end()) return args.raise("setFrames");
    toSelf<CCAnimation>(L, "setFrames")->setFrames(toObject<CCArray>(L, 2));
    return 0;
}

BIND_GET(CCAnimation, "const CCAnimation", getRestoreOriginalFrame)
BIND_SET_BOOL(CCAnimation, setRestoreOriginalFrame)
BIND_GET(CCAnimation, "const CCAnimation", getLoops)

int tolua_Cocos2d_CCAnimation_setLoops00(lua_State* L) {
    Args args(L);
    if (!args.self("CCAnimation").number().end()) return args.raise("setLoops");
    toSelf<CCAnimation>(L, "setLoops")->setLoops(bindings::toUInt32(L, 2));
    return 0;
}

// ---- CCAnimationCache ----

BIND_SHARED(CCAnimationCache, sharedAnimationCache)

int tolua_Cocos2d_CCAnimationCache_purgeSharedAnimationCache00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCAnimationCache").end()) return args.raise("purgeSharedAnimationCache");
    CCAnimationCache::purgeSharedAnimationCache();
    return 0;
}

int tolua_Cocos2d_CCAnimationCache_addAnimation00(lua_State* L) {
    Args args(L);
    if (!args.self("CCAnimationCache").object("CCAnimation").text().end()) return args.raise("addAnimation");
    toSelf<CCAnimationCache>(L, "addAnimation")->addAnimation(toObject<CCAnimation>(L, 2), toText(L, 3));
    return 0;
}

int tolua_Cocos2d_CCAnimationCache_removeAnimationByName00(lua_State* L) {
    Args args(L);
    if (!args.self("CCAnimationCache").text().end()) return args.raise("removeAnimationByName");
    toSelf<CCAnimationCache>(L, "removeAnimationByName")->removeAnimationByName(toText(L, 2));
    return 0;
}

int tolua_Cocos2d_CCAnimationCache_animationByName00(lua_State* L) {
    Args args(L);
    if (!args.self("CCAnimationCache").text().end()) return args.raise("animationByName");
    CCAnimationCache* self = toSelf<CCAnimationCache>(L, "animationByName");
    return pushObject(L, self->animationByName(toText(L, 2)), "CCAnimation");
}

int tolua_Cocos2d_CCAnimationCache_addAnimationsWithFile00(lua_State* L) {
    Args args(L);
    if (!args.self("CCAnimationCache").text().end()) return args.raise("addAnimationsWithFile");
    toSelf<CCAnimationCache>(L, "addAnimationsWithFile")->addAnimationsWithFile(toText(L, 2));
    return 0;
}

int tolua_Cocos2d_CCAnimationCache_addAnimationsWithDictionary00(lua_State* L) {
    Args args(L);
    if (!args.self("CCAnimationCache").object("CCDictionary").end()) return args.raise("addAnimationsWithDictionary");
    toSelf<CCAnimationCache>(L, "addAnimationsWithDictionary")
        ->addAnimationsWithDictionary(toObject<CCDictionary>(L, 2));
    return 0;
}

}  // namespace

namespace bindings {

void openSpriteClasses(lua_State* L) {
    engineClass<CCSpriteFrame>(L, "CCSpriteFrame", "CCObject");
    tolua_beginmodule(L, "CCSpriteFrame");
    REG(CCSpriteFrame, create);
    tolua_function(L, "create", tolua_Cocos2d_CCSpriteFrame_create01);
    REG(CCSpriteFrame, createWithTexture);
    tolua_function(L, "createWithTexture", tolua_Cocos2d_CCSpriteFrame_createWithTexture01);
    REG(CCSpriteFrame, getRect);
    REG(CCSpriteFrame, setRect);
    REG(CCSpriteFrame, getRectInPixels);
    REG(CCSpriteFrame, setRectInPixels);
    REG(CCSpriteFrame, isRotated);
    REG(CCSpriteFrame, setRotated);
    REG(CCSpriteFrame, getOffset);
    REG(CCSpriteFrame, setOffset);
    REG(CCSpriteFrame, getOffsetInPixels);
    REG(CCSpriteFrame, setOffsetInPixels);
    REG(CCSpriteFrame, getOriginalSize);
    REG(CCSpriteFrame, setOriginalSize);
    REG(CCSpriteFrame, getOriginalSizeInPixels);
    REG(CCSpriteFrame, setOriginalSizeInPixels);
    REG(CCSpriteFrame, getTexture);
    REG(CCSpriteFrame, setTexture);
    tolua_endmodule(L);

    engineClass<CCSpriteFrameCache>(L, "CCSpriteFrameCache", "CCObject");
    tolua_beginmodule(L, "CCSpriteFrameCache");
    REG(CCSpriteFrameCache, sharedSpriteFrameCache);
    REG(CCSpriteFrameCache, purgeSharedSpriteFrameCache);
    REG(CCSpriteFrameCache, addSpriteFramesWithFile);
    tolua_function(L, "addSpriteFramesWithFile", tolua_Cocos2d_CCSpriteFrameCache_addSpriteFramesWithFile01);
    tolua_function(L, "addSpriteFramesWithFile", tolua_Cocos2d_CCSpriteFrameCache_addSpriteFramesWithFile02);
    REG(CCSpriteFrameCache, addSpriteFrame);
    REG(CCSpriteFrameCache, removeSpriteFrames);
    REG(CCSpriteFrameCache, removeUnusedSpriteFrames);
    REG(CCSpriteFrameCache, removeSpriteFrameByName);
    REG(CCSpriteFrameCache, removeSpriteFramesFromFile);
    REG(CCSpriteFrameCache, removeSpriteFramesFromTexture);
    REG(CCSpriteFrameCache, spriteFrameByName);
    tolua_endmodule(L);

    engineClass<CCSprite>(L, "CCSprite", "CCNodeRGBA");
    tolua_beginmodule(L, "CCSprite");
    REG(CCSprite, create);
    tolua_function(L, "create", tolua_Cocos2d_CCSprite_create01);
    tolua_function(L, "create", tolua_Cocos2d_CCSprite_create02);
    REG(CCSprite, createWithTexture);
    tolua_function(L, "createWithTexture", tolua_Cocos2d_CCSprite_createWithTexture01);
    REG(CCSprite, createWithSpriteFrame);
    REG(CCSprite, createWithSpriteFrameName);
    REG(CCSprite, getTexture);
    REG(CCSprite, setTexture);
    REG(CCSprite, setTextureRect);
    tolua_function(L, "setTextureRect", tolua_Cocos2d_CCSprite_setTextureRect01);
    REG(CCSprite, getTextureRect);
    REG(CCSprite, isTextureRectRotated);
    REG(CCSprite, getOffsetPosition);
    REG(CCSprite, setDisplayFrame);
    REG(CCSprite, isFrameDisplayed);
    REG(CCSprite, displayFrame);
    REG(CCSprite, setDisplayFrameWithAnimationName);
    REG(CCSprite, setFlipX);
    REG(CCSprite, isFlipX);
    REG(CCSprite, setFlipY);
    REG(CCSprite, isFlipY);
    REG(CCSprite, getBlendFunc);
    REG(CCSprite, setBlendFunc);
    tolua_endmodule(L);

    engineClass<CCAnimationFrame>(L, "CCAnimationFrame", "CCObject");
    tolua_beginmodule(L, "CCAnimationFrame");
    REG(CCAnimationFrame, getSpriteFrame);
    REG(CCAnimationFrame, setSpriteFrame);
    REG(CCAnimationFrame, getDelayUnits);
    REG(CCAnimationFrame, setDelayUnits);
    REG(CCAnimationFrame, getUserInfo);
    REG(CCAnimationFrame, setUserInfo);
    tolua_endmodule(L);

    engineClass<CCAnimation>(L, "CCAnimation", "CCObject");
    tolua_beginmodule(L, "CCAnimation");
    REG(CCAnimation, create);
    tolua_function(L, "create", tolua_Cocos2d_CCAnimation_create01);
    REG(CCAnimation, createWithSpriteFrames);
    REG(CCAnimation, addSpriteFrame);
    REG(CCAnimation, addSpriteFrameWithFileName);
    REG(CCAnimation, addSpriteFrameWithTexture);
    REG(CCAnimation, getDuration);
    REG(CCAnimation, getTotalDelayUnits);
    REG(CCAnimation, getDelayPerUnit);
    REG(CCAnimation, setDelayPerUnit);
    REG(CCAnimation, getFrames);
    REG(CCAnimation, setFrames);
    REG(CCAnimation, getRestoreOriginalFrame);
    REG(CCAnimation, setRestoreOriginalFrame);
    REG(CCAnimation, getLoops);
    REG(CCAnimation, setLoops);
    tolua_endmodule(L);

    engineClass<CCAnimationCache>(L, "CCAnimationCache", "CCObject");
    tolua_beginmodule(L, "CCAnimationCache");
    REG(CCAnimationCache, sharedAnimationCache);
    REG(CCAnimationCache, purgeSharedAnimationCache);
    REG(CCAnimationCache, addAnimation);
    REG(CCAnimationCache, removeAnimationByName);
    REG(CCAnimationCache, animationByName);
    REG(CCAnimationCache, addAnimationsWithFile);
    REG(CCAnimationCache, addAnimationsWithDictionary);
    tolua_endmodule(L);
}

}  // namespace bindings
