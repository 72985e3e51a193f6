// The first unit's rich text: the global ccc3 of one AARRGGBB number (over
// the engine's three-number form), CCGradientSprite and CCRichLabelTTF.
#include "bindings/shapes.h"
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "engine/CCActionInstant.h"
#include "ui/CCGradientSprite.h"
#include "ui/CCRichLabelTTF.h"

using namespace cocos2d;
using bindings::Args;
using bindings::pushObject;
using bindings::toEnum;
using bindings::toFloat;
using bindings::toSelf;
using bindings::toText;
using bindings::toValue;

namespace {

constexpr char kLabel[] = "CCRichLabelTTF";

// ---- ccc3 ----

// One number: red, green and blue from bits 16-23, 8-15 and 0-7; anything
// else is the engine's ccc3(r, g, b).
int tolua_Cocos2d_ccc301(lua_State* L) {
    Args args(L);
    if (!args.number().end()) return bindings::tolua_Cocos2d_ccc300(L);
    const uint32_t rgb = bindings::toUInt32(L, 1);
    return bindings::pushCopy(L, ccc3((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF), "ccColor3B");
}

// ---- CCGradientSprite ----

BIND_CREATE(CCGradientSprite)

// ---- CCRichLabelTTF: creation ----

BIND_CREATE(CCRichLabelTTF)

int tolua_Cocos2d_CCRichLabelTTF_create01(lua_State* L) {
    Args args(L);
    if (!args.cls(kLabel).text().text().number().end()) return tolua_Cocos2d_CCRichLabelTTF_create00(L);
    return pushObject(L, CCRichLabelTTF::create(toText(L, 2), toText(L, 3), toFloat(L, 4)), kLabel);
}

int tolua_Cocos2d_CCRichLabelTTF_create02(lua_State* L) {
    Args args(L);
    if (!args.cls(kLabel).text().text().number().value("const CCSize").number().end()) {
        return tolua_Cocos2d_CCRichLabelTTF_create01(L);
    }
    CCRichLabelTTF* label = CCRichLabelTTF::create(toText(L, 2), toText(L, 3), toFloat(L, 4), toValue<CCSize>(L, 5),
                                                   toEnum<CCTextAlignment>(L, 6));
    return pushObject(L, label, kLabel);
}

int tolua_Cocos2d_CCRichLabelTTF_create03(lua_State* L) {
    Args args(L);
    if (!args.cls(kLabel).text().text().number().value("const CCSize").number().number().end()) {
        return tolua_Cocos2d_CCRichLabelTTF_create02(L);
    }
    CCRichLabelTTF* label =
        CCRichLabelTTF::create(toText(L, 2), toText(L, 3), toFloat(L, 4), toValue<CCSize>(L, 5),
                               toEnum<CCTextAlignment>(L, 6), toEnum<CCVerticalTextAlignment>(L, 7));
    return pushObject(L, label, kLabel);
}

int tolua_Cocos2d_CCRichLabelTTF_initWithString00(lua_State* L) {
    Args args(L);
    if (!args.self(kLabel).text().text().number().end()) return args.raise("initWithString");
    CCRichLabelTTF* self = toSelf<CCRichLabelTTF>(L, "initWithString");
    return bindings::push(L, self->initWithString(toText(L, 2), toText(L, 3), toFloat(L, 4)));
}

int tolua_Cocos2d_CCRichLabelTTF_initWithString01(lua_State* L) {
    Args args(L);
    if (!args.self(kLabel).text().text().number().value("const CCSize").number().end()) {
        return tolua_Cocos2d_CCRichLabelTTF_initWithString00(L);
    }
    CCRichLabelTTF* self = toSelf<CCRichLabelTTF>(L, "initWithString");
    return bindings::push(L, self->initWithString(toText(L, 2), toText(L, 3), toFloat(L, 4), toValue<CCSize>(L, 5),
                                                  toEnum<CCTextAlignment>(L, 6)));
}

int tolua_Cocos2d_CCRichLabelTTF_initWithString02(lua_State* L) {
    Args args(L);
    if (!args.self(kLabel).text().text().number().value("const CCSize").number().number().end()) {
        return tolua_Cocos2d_CCRichLabelTTF_initWithString01(L);
    }
    CCRichLabelTTF* self = toSelf<CCRichLabelTTF>(L, "initWithString");
    return bindings::push(L,
                          self->initWithString(toText(L, 2), toText(L, 3), toFloat(L, 4), toValue<CCSize>(L, 5),
                                               toEnum<CCTextAlignment>(L, 6), toEnum<CCVerticalTextAlignment>(L, 7)));
}

// ---- CCRichLabelTTF: effects. The update flag left out is true, an
// explicit nil false. ----

int tolua_Cocos2d_CCRichLabelTTF_enableShadow00(lua_State* L) {
    Args args(L);
    if (!args.self(kLabel).value("const CCSize").number().number().optBoolean().end()) {
        return args.raise("enableShadow");
    }
    CCRichLabelTTF* self = toSelf<CCRichLabelTTF>(L, "enableShadow");
    // The colour is a signed 32-bit number: AARRGGBB values from 80000000
    // up saturate, as the scripts have always had them.
    self->enableShadow(toValue<CCSize>(L, 2), bindings::toInt(L, 3), toFloat(L, 4), bindings::toBool(L, 5, true));
    return 0;
}

int tolua_Cocos2d_CCRichLabelTTF_disableShadow00(lua_State* L) {
    Args args(L);
    if (!args.self(kLabel).optBoolean().end()) return args.raise("disableShadow");
    toSelf<CCRichLabelTTF>(L, "disableShadow")->disableShadow(bindings::toBool(L, 2, true));
    return 0;
}

int tolua_Cocos2d_CCRichLabelTTF_enableStroke00(lua_State* L) {
    Args args(L);
    if (!args.self(kLabel).value("const ccColor3B").number().optBoolean().end()) return args.raise("enableStroke");
    CCRichLabelTTF* self = toSelf<CCRichLabelTTF>(L, "enableStroke");
    self->enableStroke(toValue<ccColor3B>(L, 2), toFloat(L, 3), bindings::toBool(L, 4, true));
    return 0;
}

int tolua_Cocos2d_CCRichLabelTTF_disableStroke00(lua_State* L) {
    Args args(L);
    if (!args.self(kLabel).optBoolean().end()) return args.raise("disableStroke");
    toSelf<CCRichLabelTTF>(L, "disableStroke")->disableStroke(bindings::toBool(L, 2, true));
    return 0;
}

int tolua_Cocos2d_CCRichLabelTTF_setFontFillColor00(lua_State* L) {
    Args args(L);
    if (!args.self(kLabel).value("const ccColor3B").optBoolean().end()) return args.raise("setFontFillColor");
    CCRichLabelTTF* self = toSelf<CCRichLabelTTF>(L, "setFontFillColor");
    self->setFontFillColor(toValue<ccColor3B>(L, 2), bindings::toBool(L, 3, true));
    return 0;
}

// ---- CCRichLabelTTF: text and settings ----

int tolua_Cocos2d_CCRichLabelTTF_setString00(lua_State* L) {
    Args args(L);
    if (!args.self(kLabel).text().end()) return args.raise("setString");
    toSelf<CCRichLabelTTF>(L, "setString")->setString(toText(L, 2));
    return 0;
}

BIND_GET(CCRichLabelTTF, kLabel, getString)
BIND_GET(CCRichLabelTTF, kLabel, getHorizontalAlignment)
BIND_GET(CCRichLabelTTF, kLabel, getVerticalAlignment)
BIND_GET_COPY(CCRichLabelTTF, kLabel, getDimensions, "CCSize")
BIND_SET_VALUE(CCRichLabelTTF, setDimensions, CCSize)
BIND_GET(CCRichLabelTTF, kLabel, getFontSize)
BIND_SET_FLOAT(CCRichLabelTTF, setFontSize)
BIND_GET(CCRichLabelTTF, kLabel, getFontName)

int tolua_Cocos2d_CCRichLabelTTF_setHorizontalAlignment00(lua_State* L) {
    Args args(L);
    if (!args.self(kLabel).number().end()) return args.raise("setHorizontalAlignment");
    toSelf<CCRichLabelTTF>(L, "setHorizontalAlignment")->setHorizontalAlignment(toEnum<CCTextAlignment>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCRichLabelTTF_setVerticalAlignment00(lua_State* L) {
    Args args(L);
    if (!args.self(kLabel).number().end()) return args.raise("setVerticalAlignment");
    CCRichLabelTTF* self = toSelf<CCRichLabelTTF>(L, "setVerticalAlignment");
    self->setVerticalAlignment(toEnum<CCVerticalTextAlignment>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCRichLabelTTF_setFontName00(lua_State* L) {
    Args args(L);
    if (!args.self(kLabel).text().end()) return args.raise("setFontName");
    toSelf<CCRichLabelTTF>(L, "setFontName")->setFontName(toText(L, 2));
    return 0;
}

int tolua_Cocos2d_CCRichLabelTTF_setLinkTarget00(lua_State* L) {
    Args args(L);
    if (!args.self(kLabel).number().object("CCCallFunc").end()) return args.raise("setLinkTarget");
    CCRichLabelTTF* self = toSelf<CCRichLabelTTF>(L, "setLinkTarget");
    self->setLinkTarget(bindings::toInt(L, 2), bindings::toObject<CCCallFunc>(L, 3));
    return 0;
}

// The label seen as its CCLabelProtocol base: a plain handle on that base.
int tolua_get_CCRichLabelTTF___CCLabelProtocol__(lua_State* L) {
    auto* self = bindings::toObject<CCRichLabelTTF>(L, 1);
    if (!self) bindings::invalidSelfVariable(L, "__CCLabelProtocol__");
    return bindings::pushView(L, self, *static_cast<CCLabelProtocol*>(self), "CCLabelProtocol");
}

}  // namespace

namespace bindings {

void openCcc3Variant(lua_State* L) { tolua_function(L, "ccc3", tolua_Cocos2d_ccc301); }

void openCCGradientSprite(lua_State* L) {
    engineClass<CCGradientSprite>(L, "CCGradientSprite", "CCSprite");
    tolua_beginmodule(L, "CCGradientSprite");
    REG(CCGradientSprite, create);
    tolua_endmodule(L);
}

void openCCRichLabelTTF(lua_State* L) {
    engineClass<CCRichLabelTTF>(L, kLabel, "CCGradientSprite");
    tolua_beginmodule(L, kLabel);
    REG(CCRichLabelTTF, create);
    tolua_function(L, "create", tolua_Cocos2d_CCRichLabelTTF_create01);
    tolua_function(L, "create", tolua_Cocos2d_CCRichLabelTTF_create02);
    tolua_function(L, "create", tolua_Cocos2d_CCRichLabelTTF_create03);
    REG(CCRichLabelTTF, initWithString);
    tolua_function(L, "initWithString", tolua_Cocos2d_CCRichLabelTTF_initWithString01);
    tolua_function(L, "initWithString", tolua_Cocos2d_CCRichLabelTTF_initWithString02);
    REG(CCRichLabelTTF, enableShadow);
    REG(CCRichLabelTTF, disableShadow);
    REG(CCRichLabelTTF, enableStroke);
    REG(CCRichLabelTTF, disableStroke);
    REG(CCRichLabelTTF, setFontFillColor);
    REG(CCRichLabelTTF, setString);
    REG(CCRichLabelTTF, getString);
    REG(CCRichLabelTTF, getHorizontalAlignment);
    REG(CCRichLabelTTF, setHorizontalAlignment);
    REG(CCRichLabelTTF, getVerticalAlignment);
    REG(CCRichLabelTTF, setVerticalAlignment);
    REG(CCRichLabelTTF, getDimensions);
    REG(CCRichLabelTTF, setDimensions);
    REG(CCRichLabelTTF, getFontSize);
    REG(CCRichLabelTTF, setFontSize);
    REG(CCRichLabelTTF, getFontName);
    REG(CCRichLabelTTF, setFontName);
    REG(CCRichLabelTTF, setLinkTarget);
    tolua_variable(L, "__CCLabelProtocol__", tolua_get_CCRichLabelTTF___CCLabelProtocol__, nullptr);
    tolua_endmodule(L);
}

}  // namespace bindings
