// CCScale9Sprite for scripts: every create and init form (a file with or
// without a rect and insets, a sprite frame, a frame name), the preferred
// size, the cap insets and the four insets, the original size, another frame
// and a copy with other insets. Colour and opacity come from CCNodeRGBA.
#define BIND_UNIT Extensions
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCSpriteFrame.h"
#include "engine/gui/CCScale9Sprite.h"

using namespace cocos2d;
using bindings::Args;
using bindings::pushObject;
using bindings::toObject;
using bindings::toText;
using bindings::toValue;
using cocos2d::extension::CCScale9Sprite;

namespace {

constexpr const char* kType = "CCScale9Sprite";

// ---- create: the last registered form is tried first, each falls back ----

int tolua_Extensions_CCScale9Sprite_create00(lua_State* L) {
    Args args(L);
    if (!args.cls(kType).end()) return args.raise("create");
    return pushObject(L, CCScale9Sprite::create(), kType);
}

int tolua_Extensions_CCScale9Sprite_create01(lua_State* L) {
    Args args(L);
    if (!args.cls(kType).text().end()) return tolua_Extensions_CCScale9Sprite_create00(L);
    return pushObject(L, CCScale9Sprite::create(toText(L, 2)), kType);
}

int tolua_Extensions_CCScale9Sprite_create02(lua_State* L) {
    Args args(L);
    if (!args.cls(kType).value("const CCRect").text().end()) return tolua_Extensions_CCScale9Sprite_create01(L);
    return pushObject(L, CCScale9Sprite::create(toValue<CCRect>(L, 2), toText(L, 3)), kType);
}

int tolua_Extensions_CCScale9Sprite_create03(lua_State* L) {
    Args args(L);
    if (!args.cls(kType).text().value("const CCRect").end()) return tolua_Extensions_CCScale9Sprite_create02(L);
    return pushObject(L, CCScale9Sprite::create(toText(L, 2), toValue<CCRect>(L, 3)), kType);
}

int tolua_Extensions_CCScale9Sprite_create04(lua_State* L) {
    Args args(L);
    if (!args.cls(kType).text().value("const CCRect").value("const CCRect").end()) {
        return tolua_Extensions_CCScale9Sprite_create03(L);
    }
    return pushObject(L, CCScale9Sprite::create(toText(L, 2), toValue<CCRect>(L, 3), toValue<CCRect>(L, 4)), kType);
}

int tolua_Extensions_CCScale9Sprite_createWithSpriteFrame00(lua_State* L) {
    Args args(L);
    if (!args.cls(kType).object("CCSpriteFrame").end()) return args.raise("createWithSpriteFrame");
    return pushObject(L, CCScale9Sprite::createWithSpriteFrame(toObject<CCSpriteFrame>(L, 2)), kType);
}

int tolua_Extensions_CCScale9Sprite_createWithSpriteFrame01(lua_State* L) {
    Args args(L);
    if (!args.cls(kType).object("CCSpriteFrame").value("const CCRect").end()) {
        return tolua_Extensions_CCScale9Sprite_createWithSpriteFrame00(L);
    }
    CCSpriteFrame* frame = toObject<CCSpriteFrame>(L, 2);
    return pushObject(L, CCScale9Sprite::createWithSpriteFrame(frame, toValue<CCRect>(L, 3)), kType);
}

int tolua_Extensions_CCScale9Sprite_createWithSpriteFrameName00(lua_State* L) {
    Args args(L);
    if (!args.cls(kType).text().end()) return args.raise("createWithSpriteFrameName");
    return pushObject(L, CCScale9Sprite::createWithSpriteFrameName(toText(L, 2)), kType);
}

int tolua_Extensions_CCScale9Sprite_createWithSpriteFrameName01(lua_State* L) {
    Args args(L);
    if (!args.cls(kType).text().value("const CCRect").end()) {
        return tolua_Extensions_CCScale9Sprite_createWithSpriteFrameName00(L);
    }
    return pushObject(L, CCScale9Sprite::createWithSpriteFrameName(toText(L, 2), toValue<CCRect>(L, 3)), kType);
}

// ---- init forms: true when the source could be had ----

CCScale9Sprite* self(lua_State* L, const char* name) { return bindings::toSelf<CCScale9Sprite>(L, name); }

int tolua_Extensions_CCScale9Sprite_initWithFile00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).text().end()) return args.raise("initWithFile");
    return bindings::push(L, self(L, "initWithFile")->initWithFile(toText(L, 2)));
}

int tolua_Extensions_CCScale9Sprite_initWithFile01(lua_State* L) {
    Args args(L);
    if (!args.self(kType).value("const CCRect").text().end()) return tolua_Extensions_CCScale9Sprite_initWithFile00(L);
    return bindings::push(L, self(L, "initWithFile")->initWithFile(toValue<CCRect>(L, 2), toText(L, 3)));
}

int tolua_Extensions_CCScale9Sprite_initWithFile02(lua_State* L) {
    Args args(L);
    if (!args.self(kType).text().value("const CCRect").end()) return tolua_Extensions_CCScale9Sprite_initWithFile01(L);
    return bindings::push(L, self(L, "initWithFile")->initWithFile(toText(L, 2), toValue<CCRect>(L, 3)));
}

int tolua_Extensions_CCScale9Sprite_initWithFile03(lua_State* L) {
    Args args(L);
    if (!args.self(kType).text().value("const CCRect").value("const CCRect").end()) {
        return tolua_Extensions_CCScale9Sprite_initWithFile02(L);
    }
    return bindings::push(
        L, self(L, "initWithFile")->initWithFile(toText(L, 2), toValue<CCRect>(L, 3), toValue<CCRect>(L, 4)));
}

int tolua_Extensions_CCScale9Sprite_initWithSpriteFrame00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).object("CCSpriteFrame").end()) return args.raise("initWithSpriteFrame");
    return bindings::push(L, self(L, "initWithSpriteFrame")->initWithSpriteFrame(toObject<CCSpriteFrame>(L, 2)));
}

int tolua_Extensions_CCScale9Sprite_initWithSpriteFrame01(lua_State* L) {
    Args args(L);
    if (!args.self(kType).object("CCSpriteFrame").value("const CCRect").end()) {
        return tolua_Extensions_CCScale9Sprite_initWithSpriteFrame00(L);
    }
    CCScale9Sprite* s = self(L, "initWithSpriteFrame");
    return bindings::push(L, s->initWithSpriteFrame(toObject<CCSpriteFrame>(L, 2), toValue<CCRect>(L, 3)));
}

int tolua_Extensions_CCScale9Sprite_initWithSpriteFrameName00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).text().end()) return args.raise("initWithSpriteFrameName");
    return bindings::push(L, self(L, "initWithSpriteFrameName")->initWithSpriteFrameName(toText(L, 2)));
}

int tolua_Extensions_CCScale9Sprite_initWithSpriteFrameName01(lua_State* L) {
    Args args(L);
    if (!args.self(kType).text().value("const CCRect").end()) {
        return tolua_Extensions_CCScale9Sprite_initWithSpriteFrameName00(L);
    }
    CCScale9Sprite* s = self(L, "initWithSpriteFrameName");
    return bindings::push(L, s->initWithSpriteFrameName(toText(L, 2), toValue<CCRect>(L, 3)));
}

int tolua_Extensions_CCScale9Sprite_resizableSpriteWithCapInsets00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).value("const CCRect").end()) return args.raise("resizableSpriteWithCapInsets");
    CCScale9Sprite* s = self(L, "resizableSpriteWithCapInsets");
    return pushObject(L, s->resizableSpriteWithCapInsets(toValue<CCRect>(L, 2)), kType);
}

BIND_SET_OBJECT(CCScale9Sprite, setSpriteFrame, CCSpriteFrame)
BIND_SET_VALUE(CCScale9Sprite, setPreferredSize, CCSize)
BIND_GET_VIEW(CCScale9Sprite, kType, getPreferredSize, "const CCSize")
BIND_SET_VALUE(CCScale9Sprite, setCapInsets, CCRect)
BIND_GET_VIEW(CCScale9Sprite, kType, getCapInsets, "const CCRect")
BIND_GET_VIEW(CCScale9Sprite, kType, getOriginalSize, "const CCSize")
BIND_SET_FLOAT(CCScale9Sprite, setInsetLeft)
BIND_SET_FLOAT(CCScale9Sprite, setInsetTop)
BIND_SET_FLOAT(CCScale9Sprite, setInsetRight)
BIND_SET_FLOAT(CCScale9Sprite, setInsetBottom)
BIND_GET(CCScale9Sprite, kType, getInsetLeft)
BIND_GET(CCScale9Sprite, kType, getInsetTop)
BIND_GET(CCScale9Sprite, kType, getInsetRight)
BIND_GET(CCScale9Sprite, kType, getInsetBottom)

}  // namespace

namespace bindings {

void openScale9Sprite(lua_State* L) {
    engineClass<CCScale9Sprite>(L, kType, "CCNodeRGBA");
    tolua_beginmodule(L, kType);
    tolua_function(L, "create", tolua_Extensions_CCScale9Sprite_create00);
    tolua_function(L, "create", tolua_Extensions_CCScale9Sprite_create01);
    tolua_function(L, "create", tolua_Extensions_CCScale9Sprite_create02);
    tolua_function(L, "create", tolua_Extensions_CCScale9Sprite_create03);
    tolua_function(L, "create", tolua_Extensions_CCScale9Sprite_create04);
    REG(CCScale9Sprite, createWithSpriteFrame);
    tolua_function(L, "createWithSpriteFrame", tolua_Extensions_CCScale9Sprite_createWithSpriteFrame01);
    REG(CCScale9Sprite, createWithSpriteFrameName);
    tolua_function(L, "createWithSpriteFrameName", tolua_Extensions_CCScale9Sprite_createWithSpriteFrameName01);
    REG(CCScale9Sprite, initWithFile);
    tolua_function(L, "initWithFile", tolua_Extensions_CCScale9Sprite_initWithFile01);
    tolua_function(L, "initWithFile", tolua_Extensions_CCScale9Sprite_initWithFile02);
    tolua_function(L, "initWithFile", tolua_Extensions_CCScale9Sprite_initWithFile03);
    REG(CCScale9Sprite, initWithSpriteFrame);
    tolua_function(L, "initWithSpriteFrame", tolua_Extensions_CCScale9Sprite_initWithSpriteFrame01);
    REG(CCScale9Sprite, initWithSpriteFrameName);
    tolua_function(L, "initWithSpriteFrameName", tolua_Extensions_CCScale9Sprite_initWithSpriteFrameName01);
    REG(CCScale9Sprite, resizableSpriteWithCapInsets);
    REG(CCScale9Sprite, setSpriteFrame);
    REG(CCScale9Sprite, setPreferredSize);
    REG(CCScale9Sprite, getPreferredSize);
    REG(CCScale9Sprite, setCapInsets);
    REG(CCScale9Sprite, getCapInsets);
    REG(CCScale9Sprite, getOriginalSize);
    REG(CCScale9Sprite, setInsetLeft);
    REG(CCScale9Sprite, setInsetTop);
    REG(CCScale9Sprite, setInsetRight);
    REG(CCScale9Sprite, setInsetBottom);
    REG(CCScale9Sprite, getInsetLeft);
    REG(CCScale9Sprite, getInsetTop);
    REG(CCScale9Sprite, getInsetRight);
    REG(CCScale9Sprite, getInsetBottom);
    tolua_endmodule(L);
}

}  // namespace bindings
