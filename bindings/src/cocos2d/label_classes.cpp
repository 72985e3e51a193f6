// System-font labels: CCLabelTTF, and its font definition as value classes
// (ccFontDefinition with its ccFontShadow and ccFontStroke) that scripts read,
// change and hand back. Every definition pushed from here is a copy that the
// script runtime owns and collects; its sub-structures are handles on the
// copy's own fields.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCLabelTTF.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushCopy;
using bindings::pushObject;
using bindings::toFloat;
using bindings::toSelf;
using bindings::toText;
using bindings::toValue;

namespace {

constexpr char kDefinition[] = "ccFontDefinition";
constexpr char kFontName[] = "m_fontName";
constexpr char kFontSize[] = "m_fontSize";
constexpr char kAlignment[] = "m_alignment";
constexpr char kVertAlignment[] = "m_vertAlignment";
constexpr char kDimensions[] = "m_dimensions";
constexpr char kFontFillColor[] = "m_fontFillColor";
constexpr char kShadow[] = "m_shadow";
constexpr char kStroke[] = "m_stroke";
constexpr char kShadowEnabled[] = "m_shadowEnabled";
constexpr char kShadowOffset[] = "m_shadowOffset";
constexpr char kShadowBlur[] = "m_shadowBlur";
constexpr char kShadowOpacity[] = "m_shadowOpacity";
constexpr char kStrokeEnabled[] = "m_strokeEnabled";
constexpr char kStrokeColor[] = "m_strokeColor";
constexpr char kStrokeSize[] = "m_strokeSize";
constexpr char kCCSize[] = "CCSize";
constexpr char kConstCCSize[] = "const CCSize";
constexpr char kColor3B[] = "ccColor3B";
constexpr char kConstColor3B[] = "const ccColor3B";
constexpr char kFontShadow[] = "ccFontShadow";
constexpr char kConstFontShadow[] = "const ccFontShadow";
constexpr char kFontStroke[] = "ccFontStroke";
constexpr char kConstFontStroke[] = "const ccFontStroke";

// ---- fields the kit has no shape for ----

// An integer or enumeration field, through the saturating conversion.
template <class T, class F, F T::*Member, const char* Name>
int setIntField(lua_State* L) {
    tolua_Error err;
    T* self = bindings::toObject<T>(L, 1);
    if (!self) bindings::invalidSelfVariable(L, Name);
    if (!tolua_isnumber(L, 2, 0, &err)) bindings::invalidAssignment(L, &err);
    self->*Member = static_cast<F>(bindings::toInt(L, 2));
    return 0;
}

template <class T, class F, F T::*Member, const char* Name>
void intField(lua_State* L) {
    tolua_variable(L, Name, bindings::getField<T, F, Member>, setIntField<T, F, Member, Name>);
}

template <class T, bool T::*Member, const char* Name>
void boolField(lua_State* L) {
    tolua_variable(L, Name, bindings::getField<T, bool, Member>, bindings::setBoolField<T, Member, Name>);
}

template <class T, float T::*Member, const char* Name>
void floatField(lua_State* L) {
    tolua_variable(L, Name, bindings::getField<T, float, Member>, bindings::setNumberField<T, float, Member, Name>);
}

template <class T, class F, F T::*Member, const char* Name, const char* Type, const char* ConstType>
void valueField(lua_State* L) {
    tolua_variable(L, Name, bindings::getValueField<T, F, Member, Type>,
                   bindings::setValueField<T, F, Member, Name, ConstType>);
}

// ---- the definitions' constructors ----

template <class T, const char* Type>
int newValue(lua_State* L) {
    Args args(L);
    if (!args.cls(Type).end()) return args.raise("new_local");
    return pushCopy(L, T(), Type);
}

// ---- CCLabelTTF ----

BIND_CREATE(CCLabelTTF)

int tolua_Cocos2d_CCLabelTTF_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("CCLabelTTF").text().text().number().end()) return tolua_Cocos2d_CCLabelTTF_create00(L);
    return pushObject(L, CCLabelTTF::create(toText(L, 2), toText(L, 3), toFloat(L, 4)), "CCLabelTTF");
}

int tolua_Cocos2d_CCLabelTTF_create02(lua_State* L) {
    Args args(L);
    if (!args.cls("CCLabelTTF").text().text().number().value("const CCSize").number().end()) {
        return tolua_Cocos2d_CCLabelTTF_create01(L);
    }
    CCLabelTTF* label = CCLabelTTF::create(toText(L, 2), toText(L, 3), toFloat(L, 4), toValue<CCSize>(L, 5),
                                           bindings::toEnum<CCTextAlignment>(L, 6));
    return pushObject(L, label, "CCLabelTTF");
}

int tolua_Cocos2d_CCLabelTTF_create03(lua_State* L) {
    Args args(L);
    if (!args.cls("CCLabelTTF").text().text().number().value("const CCSize").number().number().end()) {
        return tolua_Cocos2d_CCLabelTTF_create02(L);
    }
    CCLabelTTF* label =
        CCLabelTTF::create(toText(L, 2), toText(L, 3), toFloat(L, 4), toValue<CCSize>(L, 5),
                           bindings::toEnum<CCTextAlignment>(L, 6), bindings::toEnum<CCVerticalTextAlignment>(L, 7));
    return pushObject(L, label, "CCLabelTTF");
}

int tolua_Cocos2d_CCLabelTTF_createWithFontDefinition00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCLabelTTF").text().value("const ccFontDefinition").end()) {
        return args.raise("createWithFontDefinition");
    }
    ccFontDefinition definition = toValue<ccFontDefinition>(L, 3);
    return pushObject(L, CCLabelTTF::createWithFontDefinition(toText(L, 2), definition), "CCLabelTTF");
}

// The label protocol is not an engine object: a handle holds the protocol's
// own address, as a label's __CCLabelProtocol__ variable gives it.
int tolua_Cocos2d_CCLabelProtocol_setString00(lua_State* L) {
    Args args(L);
    if (!args.self("CCLabelProtocol").text().end()) return args.raise("setString");
    toSelf<CCLabelProtocol>(L, "setString")->setString(toText(L, 2));
    return 0;
}

BIND_GET(CCLabelProtocol, "CCLabelProtocol", getString)

int tolua_Cocos2d_CCLabelTTF_setString00(lua_State* L) {
    Args args(L);
    if (!args.self("CCLabelTTF").text().end()) return args.raise("setString");
    toSelf<CCLabelTTF>(L, "setString")->setString(toText(L, 2));
    return 0;
}

BIND_GET(CCLabelTTF, "CCLabelTTF", getString)
BIND_GET(CCLabelTTF, "CCLabelTTF", getHorizontalAlignment)
BIND_GET(CCLabelTTF, "CCLabelTTF", getVerticalAlignment)
BIND_GET_COPY(CCLabelTTF, "CCLabelTTF", getDimensions, "CCSize")
BIND_SET_VALUE(CCLabelTTF, setDimensions, CCSize)
BIND_GET(CCLabelTTF, "CCLabelTTF", getFontSize)
BIND_SET_FLOAT(CCLabelTTF, setFontSize)
BIND_GET(CCLabelTTF, "CCLabelTTF", getFontName)
BIND_GET_COPY(CCLabelTTF, "CCLabelTTF", getTextDefinition, "ccFontDefinition")

int tolua_Cocos2d_CCLabelTTF_setHorizontalAlignment00(lua_State* L) {
    Args args(L);
    if (!args.self("CCLabelTTF").number().end()) return args.raise("setHorizontalAlignment");
    toSelf<CCLabelTTF>(L, "setHorizontalAlignment")->setHorizontalAlignment(bindings::toEnum<CCTextAlignment>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCLabelTTF_setVerticalAlignment00(lua_State* L) {
    Args args(L);
    if (!args.self("CCLabelTTF").number().end()) return args.raise("setVerticalAlignment");
    CCLabelTTF* self = toSelf<CCLabelTTF>(L, "setVerticalAlignment");
    self->setVerticalAlignment(bindings::toEnum<CCVerticalTextAlignment>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCLabelTTF_setFontName00(lua_State* L) {
    Args args(L);
    if (!args.self("CCLabelTTF").text().end()) return args.raise("setFontName");
    toSelf<CCLabelTTF>(L, "setFontName")->setFontName(toText(L, 2));
    return 0;
}

int tolua_Cocos2d_CCLabelTTF_setTextDefinition00(lua_State* L) {
    Args args(L);
    if (!args.self("CCLabelTTF").value("const ccFontDefinition").end()) return args.raise("setTextDefinition");
    CCLabelTTF* self = toSelf<CCLabelTTF>(L, "setTextDefinition");
    ccFontDefinition definition = toValue<ccFontDefinition>(L, 2);
    self->setTextDefinition(&definition);
    return 0;
}

// The update flag of the four effect switches and the fill colour: left out
// it is true, an explicit nil is false.
int tolua_Cocos2d_CCLabelTTF_setFontFillColor00(lua_State* L) {
    Args args(L);
    if (!args.self("CCLabelTTF").value("const ccColor3B").optBoolean().end()) return args.raise("setFontFillColor");
    CCLabelTTF* self = toSelf<CCLabelTTF>(L, "setFontFillColor");
    self->setFontFillColor(toValue<ccColor3B>(L, 2), bindings::toBool(L, 3, true));
    return 0;
}

int tolua_Cocos2d_CCLabelTTF_enableShadow00(lua_State* L) {
    Args args(L);
    if (!args.self("CCLabelTTF").value("const CCSize").number().number().optBoolean().end()) {
        return args.raise("enableShadow");
    }
    CCLabelTTF* self = toSelf<CCLabelTTF>(L, "enableShadow");
    self->enableShadow(toValue<CCSize>(L, 2), toFloat(L, 3), toFloat(L, 4), bindings::toBool(L, 5, true));
    return 0;
}

int tolua_Cocos2d_CCLabelTTF_disableShadow00(lua_State* L) {
    Args args(L);
    if (!args.self("CCLabelTTF").optBoolean().end()) return args.raise("disableShadow");
    toSelf<CCLabelTTF>(L, "disableShadow")->disableShadow(bindings::toBool(L, 2, true));
    return 0;
}

int tolua_Cocos2d_CCLabelTTF_enableStroke00(lua_State* L) {
    Args args(L);
    if (!args.self("CCLabelTTF").value("const ccColor3B").number().optBoolean().end()) {
        return args.raise("enableStroke");
    }
    CCLabelTTF* self = toSelf<CCLabelTTF>(L, "enableStroke");
    self->enableStroke(toValue<ccColor3B>(L, 2), toFloat(L, 3), bindings::toBool(L, 4, true));
    return 0;
}

int tolua_Cocos2d_CCLabelTTF_disableStroke00(lua_State* L) {
    Args args(L);
    if (!args.self("CCLabelTTF").optBoolean().end()) return args.raise("disableStroke");
    toSelf<CCLabelTTF>(L, "disableStroke")->disableStroke(bindings::toBool(L, 2, true));
    return 0;
}

constexpr bindings::Constant kAlignments[] = {
    BIND_CONSTANT(kCCTextAlignmentLeft),           BIND_CONSTANT(kCCTextAlignmentCenter),
    BIND_CONSTANT(kCCTextAlignmentRight),          BIND_CONSTANT(kCCVerticalTextAlignmentTop),
    BIND_CONSTANT(kCCVerticalTextAlignmentCenter), BIND_CONSTANT(kCCVerticalTextAlignmentBottom),
};

}  // namespace

namespace bindings {

void openLabelClasses(lua_State* L) {
    openConstants(L, kAlignments);

    tolua_cclass(L, kFontShadow, kFontShadow, "", collect<ccFontShadow>);
    tolua_beginmodule(L, kFontShadow);
    boolField<ccFontShadow, &ccFontShadow::m_shadowEnabled, kShadowEnabled>(L);
    valueField<ccFontShadow, CCSize, &ccFontShadow::m_shadowOffset, kShadowOffset, kCCSize, kConstCCSize>(L);
    floatField<ccFontShadow, &ccFontShadow::m_shadowBlur, kShadowBlur>(L);
    floatField<ccFontShadow, &ccFontShadow::m_shadowOpacity, kShadowOpacity>(L);
    tolua_function(L, "new", newValue<ccFontShadow, kFontShadow>);
    tolua_function(L, "new_local", newValue<ccFontShadow, kFontShadow>);
    tolua_function(L, ".call", newValue<ccFontShadow, kFontShadow>);
    tolua_endmodule(L);

    tolua_cclass(L, kFontStroke, kFontStroke, "", collect<ccFontStroke>);
    tolua_beginmodule(L, kFontStroke);
    boolField<ccFontStroke, &ccFontStroke::m_strokeEnabled, kStrokeEnabled>(L);
    valueField<ccFontStroke, ccColor3B, &ccFontStroke::m_strokeColor, kStrokeColor, kColor3B, kConstColor3B>(L);
    floatField<ccFontStroke, &ccFontStroke::m_strokeSize, kStrokeSize>(L);
    tolua_function(L, "new", newValue<ccFontStroke, kFontStroke>);
    tolua_function(L, "new_local", newValue<ccFontStroke, kFontStroke>);
    tolua_function(L, ".call", newValue<ccFontStroke, kFontStroke>);
    tolua_endmodule(L);

    tolua_cclass(L, kDefinition, kDefinition, "", collect<ccFontDefinition>);
    tolua_beginmodule(L, kDefinition);
    tolua_variable(L, kFontName, getField<ccFontDefinition, std::string, &ccFontDefinition::m_fontName>,
                   bindings::setStringField<ccFontDefinition, &ccFontDefinition::m_fontName, kFontName>);
    intField<ccFontDefinition, int, &ccFontDefinition::m_fontSize, kFontSize>(L);
    intField<ccFontDefinition, CCTextAlignment, &ccFontDefinition::m_alignment, kAlignment>(L);
    intField<ccFontDefinition, CCVerticalTextAlignment, &ccFontDefinition::m_vertAlignment, kVertAlignment>(L);
    valueField<ccFontDefinition, CCSize, &ccFontDefinition::m_dimensions, kDimensions, kCCSize, kConstCCSize>(L);
    valueField<ccFontDefinition, ccColor3B, &ccFontDefinition::m_fontFillColor, kFontFillColor, kColor3B,
               kConstColor3B>(L);
    valueField<ccFontDefinition, ccFontShadow, &ccFontDefinition::m_shadow, kShadow, kFontShadow, kConstFontShadow>(L);
    valueField<ccFontDefinition, ccFontStroke, &ccFontDefinition::m_stroke, kStroke, kFontStroke, kConstFontStroke>(L);
    tolua_function(L, "new", newValue<ccFontDefinition, kDefinition>);
    tolua_function(L, "new_local", newValue<ccFontDefinition, kDefinition>);
    tolua_function(L, ".call", newValue<ccFontDefinition, kDefinition>);
    tolua_endmodule(L);

    tolua_cclass(L, "CCLabelProtocol", "CCLabelProtocol", "", nullptr);
    tolua_beginmodule(L, "CCLabelProtocol");
    tolua_function(L, "setString", tolua_Cocos2d_CCLabelProtocol_setString00);
    tolua_function(L, "getString", tolua_Cocos2d_CCLabelProtocol_getString00);
    tolua_endmodule(L);

    engineClass<CCLabelTTF>(L, "CCLabelTTF", "CCSprite");
    tolua_beginmodule(L, "CCLabelTTF");
    REG(CCLabelTTF, setString);
    REG(CCLabelTTF, getString);
    REG(CCLabelTTF, getHorizontalAlignment);
    REG(CCLabelTTF, setHorizontalAlignment);
    REG(CCLabelTTF, getVerticalAlignment);
    REG(CCLabelTTF, setVerticalAlignment);
    REG(CCLabelTTF, getDimensions);
    REG(CCLabelTTF, setDimensions);
    REG(CCLabelTTF, getFontSize);
    REG(CCLabelTTF, setFontSize);
    REG(CCLabelTTF, getFontName);
    REG(CCLabelTTF, setFontName);
    REG(CCLabelTTF, setFontFillColor);
    REG(CCLabelTTF, getTextDefinition);
    REG(CCLabelTTF, setTextDefinition);
    REG(CCLabelTTF, createWithFontDefinition);
    REG(CCLabelTTF, create);
    tolua_function(L, "create", tolua_Cocos2d_CCLabelTTF_create01);
    tolua_function(L, "create", tolua_Cocos2d_CCLabelTTF_create02);
    tolua_function(L, "create", tolua_Cocos2d_CCLabelTTF_create03);
    REG(CCLabelTTF, enableShadow);
    REG(CCLabelTTF, disableShadow);
    REG(CCLabelTTF, enableStroke);
    REG(CCLabelTTF, disableStroke);
    tolua_endmodule(L);
}

}  // namespace bindings
