// The first unit's own block: the blur and mixing sprites, the frame-clipped
// animation, the shader and clipper helpers and setAnimationSize.
#include "bindings/shapes.h"
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "engine/CCAnimation.h"
#include "engine/CCClippingNode.h"
#include "engine/CCTexture2D.h"
#include "ui/AniMixedSprite.h"
#include "ui/DrawHelpers.h"
#include "ui/MixedSpriteShader.h"
#include "ui/ShaderHelpers.h"
#include "ui/SpriteBlur.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toFloat;
using bindings::toInt;
using bindings::toObject;
using bindings::toSelf;
using bindings::toText;
using bindings::toValue;

namespace {

// ---- SpriteBlur ----

int tolua_Cocos2d_SpriteBlur_initWithTexture00(lua_State* L) {
    Args args(L);
    if (!args.self("SpriteBlur").object("CCTexture2D").value("const CCRect").end()) {
        return args.raise("initWithTexture");
    }
    SpriteBlur* self = toSelf<SpriteBlur>(L, "initWithTexture");
    return push(L, self->initWithTexture(toObject<CCTexture2D>(L, 2), toValue<CCRect>(L, 3)));
}

BIND_SET_FLOAT(SpriteBlur, setBlurSize)

BIND_CREATE(SpriteBlur)

int tolua_Cocos2d_SpriteBlur_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("SpriteBlur").text().end()) return tolua_Cocos2d_SpriteBlur_create00(L);
    return pushObject(L, SpriteBlur::create(toText(L, 2)), "SpriteBlur");
}

// ---- MixedSpriteShader ----

BIND_CREATE(MixedSpriteShader)

int tolua_Cocos2d_MixedSpriteShader_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("MixedSpriteShader").object("CCSprite").end()) return tolua_Cocos2d_MixedSpriteShader_create00(L);
    return pushObject(L, MixedSpriteShader::create(toObject<CCSprite>(L, 2)), "MixedSpriteShader");
}

int tolua_Cocos2d_MixedSpriteShader_initWithFile00(lua_State* L) {
    Args args(L);
    if (!args.self("MixedSpriteShader").text().end()) return args.raise("initWithFile");
    return push(L, toSelf<MixedSpriteShader>(L, "initWithFile")->initWithFile(toText(L, 2)));
}

int tolua_Cocos2d_MixedSpriteShader_initWithSpriteFrameName00(lua_State* L) {
    Args args(L);
    if (!args.self("MixedSpriteShader").text().end()) return args.raise("initWithSpriteFrameName");
    MixedSpriteShader* self = toSelf<MixedSpriteShader>(L, "initWithSpriteFrameName");
    return push(L, self->initWithSpriteFrameName(toText(L, 2)));
}

int tolua_Cocos2d_MixedSpriteShader_setMixedSprite00(lua_State* L) {
    Args args(L);
    if (!args.self("MixedSpriteShader").object("CCSprite").end()) return args.raise("setMixedSprite");
    toSelf<MixedSpriteShader>(L, "setMixedSprite")->setMixedSprite(toObject<CCSprite>(L, 2));
    return 0;
}

// ---- AniMixedSprite ----

BIND_CREATE(AniMixedSprite)

int tolua_Cocos2d_AniMixedSprite_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("AniMixedSprite").object("CCAnimation").optObject("CCSprite").end()) {
        return tolua_Cocos2d_AniMixedSprite_create00(L);
    }
    AniMixedSprite* node = AniMixedSprite::create(toObject<CCAnimation>(L, 2), toObject<CCSprite>(L, 3));
    return pushObject(L, node, "AniMixedSprite");
}

BIND_SET_VALUE(AniMixedSprite, setSize, CCSize)
BIND_SET_FLOAT(AniMixedSprite, setWidth)
BIND_SET_FLOAT(AniMixedSprite, setHeight)
BIND_SET_VALUE(AniMixedSprite, setClippingRect, CCRect)

// ---- shader and clipper helpers ----

int tolua_Cocos2d_addShader00(lua_State* L) {
    Args args(L);
    if (!args.text().text().text().end()) return args.raise("addShader");
    return push(L, addShader(toText(L, 1), toText(L, 2), toText(L, 3)));
}

int tolua_Cocos2d_setShader00(lua_State* L) {
    Args args(L);
    if (!args.object("CCNode").text().end()) return args.raise("setShader");
    setShader(toObject<CCNode>(L, 1), toText(L, 2));
    return 0;
}

int tolua_Cocos2d_createRectClipper00(lua_State* L) {
    Args args(L);
    if (!args.value("const CCSize").optNumber().optNumber().end()) return args.raise("createRectClipper");
    CCClippingNode* clipper = createRectClipper(toValue<CCSize>(L, 1), toInt(L, 2, 0), toInt(L, 3, 0));
    return pushObject(L, clipper, "CCClippingNode");
}

int tolua_Cocos2d_resizeRectClipper00(lua_State* L) {
    Args args(L);
    if (!args.object("CCClippingNode").value("const CCSize").number().number().end()) {
        return args.raise("resizeRectClipper");
    }
    resizeRectClipper(toObject<CCClippingNode>(L, 1), toValue<CCSize>(L, 2), toInt(L, 3), toInt(L, 4));
    return 0;
}

int tolua_Cocos2d_setAnimationSize00(lua_State* L) {
    Args args(L);
    if (!args.text().value("const CCSize").end()) return args.raise("setAnimationSize");
    setAnimationSize(toText(L, 1), toValue<CCSize>(L, 2));
    return 0;
}

}  // namespace

namespace bindings {

void openSpriteBlur(lua_State* L) {
    engineClass<SpriteBlur>(L, "SpriteBlur", "CCSprite");
    tolua_beginmodule(L, "SpriteBlur");
    REG(SpriteBlur, initWithTexture);
    REG(SpriteBlur, setBlurSize);
    REG(SpriteBlur, create);
    tolua_function(L, "create", tolua_Cocos2d_SpriteBlur_create01);
    tolua_endmodule(L);
}

void openMixedSpriteShader(lua_State* L) {
    engineClass<MixedSpriteShader>(L, "MixedSpriteShader", "CCSprite");
    tolua_beginmodule(L, "MixedSpriteShader");
    REG(MixedSpriteShader, create);
    tolua_function(L, "create", tolua_Cocos2d_MixedSpriteShader_create01);
    REG(MixedSpriteShader, initWithFile);
    REG(MixedSpriteShader, initWithSpriteFrameName);
    REG(MixedSpriteShader, setMixedSprite);
    tolua_endmodule(L);
}

void openAniMixedSprite(lua_State* L) {
    engineClass<AniMixedSprite>(L, "AniMixedSprite", "CCNode");
    tolua_beginmodule(L, "AniMixedSprite");
    REG(AniMixedSprite, create);
    tolua_function(L, "create", tolua_Cocos2d_AniMixedSprite_create01);
    REG(AniMixedSprite, setSize);
    REG(AniMixedSprite, setWidth);
    REG(AniMixedSprite, setHeight);
    REG(AniMixedSprite, setClippingRect);
    tolua_endmodule(L);
}

void openShaderAndClipperFunctions(lua_State* L) {
    tolua_function(L, "addShader", tolua_Cocos2d_addShader00);
    tolua_function(L, "setShader", tolua_Cocos2d_setShader00);
    tolua_function(L, "createRectClipper", tolua_Cocos2d_createRectClipper00);
    tolua_function(L, "resizeRectClipper", tolua_Cocos2d_resizeRectClipper00);
}

void openSetAnimationSize(lua_State* L) { tolua_function(L, "setAnimationSize", tolua_Cocos2d_setAnimationSize00); }

}  // namespace bindings
