// The second unit's own block: the custom layout widgets CustomLabelRich,
// CustomLabel, CustomLabelShader and CustomParticleWidget.
#define BIND_UNIT CocoStudio
#include "bindings/shapes.h"
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "ui/CustomLabel.h"
#include "ui/CustomLabelRich.h"
#include "ui/CustomParticleWidget.h"

using namespace cocos2d;
using namespace cocos2d::ui;
using bindings::Args;
using bindings::toFloat;
using bindings::toSelf;
using bindings::toValue;

namespace {

// ---- CustomLabelRich ----

BIND_CREATE(CustomLabelRich)
BIND_SET_STRING(CustomLabelRich, setText)
BIND_GET(CustomLabelRich, "CustomLabelRich", getStringValue)
BIND_GET(CustomLabelRich, "CustomLabelRich", getStringLength)
BIND_SET_INT(CustomLabelRich, setFontSize)
BIND_GET(CustomLabelRich, "CustomLabelRich", getFontSize)
BIND_SET_STRING(CustomLabelRich, setFontName)
BIND_GET(CustomLabelRich, "CustomLabelRich", getFontName)
BIND_SET_BOOL(CustomLabelRich, setTouchScaleChangeEnabled)
BIND_GET(CustomLabelRich, "CustomLabelRich", isTouchScaleChangeEnabled)
BIND_SET_VALUE(CustomLabelRich, setAnchorPoint, CCPoint)
BIND_GET_VIEW(CustomLabelRich, "const CustomLabelRich", getContentSize, "const CCSize")
BIND_GET_OBJECT(CustomLabelRich, getVirtualRenderer, "CCNode")
BIND_DESCRIPTION(CustomLabelRich)
BIND_SET_VALUE(CustomLabelRich, setTextAreaSize, CCSize)
BIND_GET_COPY(CustomLabelRich, "CustomLabelRich", getTextAreaSize, "CCSize")
BIND_SET_ENUM(CustomLabelRich, setTextHorizontalAlignment, CCTextAlignment)
BIND_GET(CustomLabelRich, "CustomLabelRich", getTextHorizontalAlignment)
BIND_SET_ENUM(CustomLabelRich, setTextVerticalAlignment, CCVerticalTextAlignment)
BIND_GET(CustomLabelRich, "CustomLabelRich", getTextVerticalAlignment)

// ---- CustomLabel ----

BIND_CREATE(CustomLabel)

int tolua_CocoStudio_CustomLabel_enableShadow00(lua_State* L) {
    Args args(L);
    if (!args.self("CustomLabel").value("const CCSize").number().number().end()) return args.raise("enableShadow");
    toSelf<CustomLabel>(L, "enableShadow")->enableShadow(toValue<CCSize>(L, 2), toFloat(L, 3), toFloat(L, 4));
    return 0;
}

BIND_CALL(CustomLabel, disableShadow)

int tolua_CocoStudio_CustomLabel_enableStroke00(lua_State* L) {
    Args args(L);
    if (!args.self("CustomLabel").value("const ccColor3B").number().end()) return args.raise("enableStroke");
    toSelf<CustomLabel>(L, "enableStroke")->enableStroke(toValue<ccColor3B>(L, 2), toFloat(L, 3));
    return 0;
}

BIND_CALL(CustomLabel, disableStroke)
BIND_DESCRIPTION(CustomLabel)

// ---- CustomLabelShader ----

BIND_CREATE(CustomLabelShader)

int tolua_CocoStudio_CustomLabelShader_enableStroke00(lua_State* L) {
    Args args(L);
    if (!args.self("CustomLabelShader").value("const ccColor3B").number().end()) return args.raise("enableStroke");
    toSelf<CustomLabelShader>(L, "enableStroke")->enableStroke(toValue<ccColor3B>(L, 2), toFloat(L, 3));
    return 0;
}

BIND_CALL(CustomLabelShader, disableStroke)
BIND_DESCRIPTION(CustomLabelShader)

// ---- CustomParticleWidget ----

BIND_CREATE(CustomParticleWidget)
BIND_SET_TEXT(CustomParticleWidget, setParticlePlist)
BIND_GET(CustomParticleWidget, "const CustomParticleWidget", getParticlePlist)
BIND_SET_VALUE(CustomParticleWidget, setParticlePosition, CCPoint)
BIND_GET_VIEW(CustomParticleWidget, "const CustomParticleWidget", getParticlePosition, "const CCPoint")
BIND_CALL(CustomParticleWidget, playParticle)
BIND_CALL(CustomParticleWidget, stopParticle)

}  // namespace

namespace bindings {

void openCustomWidgets(lua_State* L) {
    engineClass<CustomLabelRich>(L, "CustomLabelRich", "Label");
    tolua_beginmodule(L, "CustomLabelRich");
    REG(CustomLabelRich, create);
    REG(CustomLabelRich, setText);
    REG(CustomLabelRich, getStringValue);
    REG(CustomLabelRich, getStringLength);
    REG(CustomLabelRich, setFontSize);
    REG(CustomLabelRich, getFontSize);
    REG(CustomLabelRich, setFontName);
    REG(CustomLabelRich, getFontName);
    REG(CustomLabelRich, setTouchScaleChangeEnabled);
    REG(CustomLabelRich, isTouchScaleChangeEnabled);
    REG(CustomLabelRich, setAnchorPoint);
    REG(CustomLabelRich, getContentSize);
    REG(CustomLabelRich, getVirtualRenderer);
    REG(CustomLabelRich, getDescription);
    REG(CustomLabelRich, setTextAreaSize);
    REG(CustomLabelRich, getTextAreaSize);
    REG(CustomLabelRich, setTextHorizontalAlignment);
    REG(CustomLabelRich, getTextHorizontalAlignment);
    REG(CustomLabelRich, setTextVerticalAlignment);
    REG(CustomLabelRich, getTextVerticalAlignment);
    tolua_endmodule(L);

    engineClass<CustomLabel>(L, "CustomLabel", "Label");
    tolua_beginmodule(L, "CustomLabel");
    REG(CustomLabel, create);
    REG(CustomLabel, enableShadow);
    REG(CustomLabel, disableShadow);
    REG(CustomLabel, enableStroke);
    REG(CustomLabel, disableStroke);
    REG(CustomLabel, getDescription);
    tolua_endmodule(L);

    engineClass<CustomLabelShader>(L, "CustomLabelShader", "Label");
    tolua_beginmodule(L, "CustomLabelShader");
    REG(CustomLabelShader, create);
    REG(CustomLabelShader, enableStroke);
    REG(CustomLabelShader, disableStroke);
    REG(CustomLabelShader, getDescription);
    tolua_endmodule(L);

    engineClass<CustomParticleWidget>(L, "CustomParticleWidget", "Widget");
    tolua_beginmodule(L, "CustomParticleWidget");
    REG(CustomParticleWidget, create);
    REG(CustomParticleWidget, setParticlePlist);
    REG(CustomParticleWidget, getParticlePlist);
    REG(CustomParticleWidget, setParticlePosition);
    REG(CustomParticleWidget, getParticlePosition);
    REG(CustomParticleWidget, playParticle);
    REG(CustomParticleWidget, stopParticle);
    tolua_endmodule(L);
}

}  // namespace bindings
