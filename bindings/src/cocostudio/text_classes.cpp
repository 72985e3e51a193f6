// The text widgets: Label, LabelAtlas, TextField and LabelBMFont, and the
// button's title.
#define BIND_UNIT CocoStudio
#include "widget_listener.h"
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "engine/CCLabelTTF.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UILabelAtlas.h"
#include "engine/gui/UILabelBMFont.h"
#include "engine/gui/UITextField.h"

using namespace cocos2d;
using namespace cocos2d::ui;
using bindings::Args;
using bindings::push;
using bindings::toInt;
using bindings::toSelf;
using bindings::toString;

namespace {

// ---- Label ----

BIND_CREATE(Label)
BIND_DESCRIPTION(Label)
BIND_SET_STRING(Label, setText)
BIND_GET(Label, "Label", getStringValue)
BIND_GET(Label, "Label", getStringLength)
BIND_SET_INT(Label, setFontSize)
BIND_GET(Label, "const Label", getFontSize)
BIND_SET_STRING(Label, setFontName)
BIND_GET(Label, "const Label", getFontName)
BIND_SET_BOOL(Label, setTouchScaleChangeEnabled)
BIND_GET(Label, "const Label", isTouchScaleChangeEnabled)
BIND_SET_VALUE(Label, setTextAreaSize, CCSize)
BIND_GET_COPY(Label, "Label", getTextAreaSize, "CCSize")
BIND_SET_ENUM(Label, setTextHorizontalAlignment, CCTextAlignment)
BIND_GET(Label, "Label", getTextHorizontalAlignment)
BIND_SET_ENUM(Label, setTextVerticalAlignment, CCVerticalTextAlignment)
BIND_GET(Label, "Label", getTextVerticalAlignment)

// ---- LabelBMFont ----

BIND_CREATE(LabelBMFont)
BIND_DESCRIPTION(LabelBMFont)
BIND_SET_TEXT(LabelBMFont, setFntFile)
BIND_SET_TEXT(LabelBMFont, setText)
BIND_GET(LabelBMFont, "LabelBMFont", getStringValue)

// ---- LabelAtlas ----

BIND_CREATE(LabelAtlas)
BIND_DESCRIPTION(LabelAtlas)
BIND_SET_STRING(LabelAtlas, setStringValue)
BIND_GET(LabelAtlas, "LabelAtlas", getStringValue)

int tolua_CocoStudio_LabelAtlas_setProperty00(lua_State* L) {
    Args args(L);
    if (!args.self("LabelAtlas").text().text().number().number().text().end()) return args.raise("setProperty");
    const std::string value = toString(L, 2);
    const std::string map = toString(L, 3);
    const std::string start = toString(L, 6);
    toSelf<LabelAtlas>(L, "setProperty")->setProperty(value, map, toInt(L, 4), toInt(L, 5), start);
    return push(L, value) + push(L, map) + push(L, start);
}

// ---- TextField ----

BIND_CREATE(TextField)
BIND_DESCRIPTION(TextField)
BIND_SET_VALUE(TextField, setTouchSize, CCSize)
BIND_SET_STRING(TextField, setText)
BIND_SET_STRING(TextField, setPlaceHolder)
BIND_GET(TextField, "TextField", getPlaceHolder)
BIND_SET_INT(TextField, setFontSize)
BIND_SET_STRING(TextField, setFontName)
BIND_GET(TextField, "TextField", getStringValue)
BIND_SET_BOOL(TextField, setMaxLengthEnabled)
BIND_GET(TextField, "TextField", isMaxLengthEnabled)
BIND_SET_INT(TextField, setMaxLength)
BIND_GET(TextField, "TextField", getMaxLength)
BIND_SET_BOOL(TextField, setPasswordEnabled)
BIND_GET(TextField, "TextField", isPasswordEnabled)
BIND_SET_TEXT(TextField, setPasswordStyleText)
BIND_GET(TextField, "TextField", getPasswordStyleText)
BIND_SET_VALUE(TextField, setTextAreaSize, CCSize)
BIND_SET_ENUM(TextField, setTextHorizontalAlignment, CCTextAlignment)
BIND_SET_ENUM(TextField, setTextVerticalAlignment, CCVerticalTextAlignment)
BIND_CALL(TextField, attachWithIME)
BIND_CALL(TextField, didNotSelectSelf)

int tolua_CocoStudio_TextField_addEventListenerTextField00(lua_State* L) {
    Args args(L);
    if (!args.self("TextField").function().end()) return args.raise("addEventListenerTextField");
    TextField* self = toSelf<TextField>(L, "addEventListenerTextField");
    auto* listener = bindings::ScriptWidgetListener::create(bindings::toHandler(L, 2), "__textFieldEventListener");
    listener->attachTo(self);
    self->addEventListenerTextField(listener, textfieldeventselector(bindings::ScriptWidgetListener::onTextField));
    return 0;
}

// ---- Button's title ----

int tolua_CocoStudio_Button_setTitleText00(lua_State* L) {
    Args args(L);
    if (!args.self("Button").text().end()) return args.raise("setTitleText");
    const std::string text = toString(L, 2);
    toSelf<Button>(L, "setTitleText")->setTitleText(text);
    return push(L, text);
}

BIND_GET(Button, "Button", getTitleText)
BIND_SET_VALUE(Button, setTitleColor, ccColor3B)
BIND_GET_VIEW(Button, "Button", getTitleColor, "const ccColor3B")
BIND_SET_FLOAT(Button, setTitleFontSize)
BIND_GET(Button, "Button", getTitleFontSize)
BIND_SET_TEXT(Button, setTitleFontName)
BIND_GET(Button, "Button", getTitleFontName)
BIND_GET_OBJECT(Button, getTitleRenderer, "CCLabelTTF")

}  // namespace

namespace bindings {

void openButtonTitle(lua_State* L) {
    REG(Button, setTitleText);
    REG(Button, getTitleText);
    REG(Button, setTitleColor);
    REG(Button, getTitleColor);
    REG(Button, setTitleFontSize);
    REG(Button, getTitleFontSize);
    REG(Button, setTitleFontName);
    REG(Button, getTitleFontName);
}

void openButtonTitleRenderer(lua_State* L) { REG(Button, getTitleRenderer); }

void openTextClasses(lua_State* L) {
    engineClass<Label>(L, "Label", "Widget");
    tolua_beginmodule(L, "Label");
    REG(Label, create);
    REG(Label, setText);
    REG(Label, getStringValue);
    REG(Label, getStringLength);
    REG(Label, setFontSize);
    REG(Label, getFontSize);
    REG(Label, setFontName);
    REG(Label, getFontName);
    REG(Label, setTouchScaleChangeEnabled);
    REG(Label, isTouchScaleChangeEnabled);
    REG(Label, setTextAreaSize);
    REG(Label, getTextAreaSize);
    REG(Label, setTextHorizontalAlignment);
    REG(Label, getTextHorizontalAlignment);
    REG(Label, setTextVerticalAlignment);
    REG(Label, getTextVerticalAlignment);
    REG(Label, getDescription);
    tolua_endmodule(L);

    engineClass<LabelAtlas>(L, "LabelAtlas", "Widget");
    tolua_beginmodule(L, "LabelAtlas");
    REG(LabelAtlas, create);
    REG(LabelAtlas, setProperty);
    REG(LabelAtlas, setStringValue);
    REG(LabelAtlas, getStringValue);
    REG(LabelAtlas, getDescription);
    tolua_endmodule(L);

    engineClass<TextField>(L, "TextField", "Widget");
    tolua_beginmodule(L, "TextField");
    REG(TextField, create);
    REG(TextField, setTouchSize);
    REG(TextField, setText);
    REG(TextField, setPlaceHolder);
    REG(TextField, getPlaceHolder);
    REG(TextField, setFontSize);
    REG(TextField, setFontName);
    REG(TextField, getStringValue);
    REG(TextField, setMaxLengthEnabled);
    REG(TextField, isMaxLengthEnabled);
    REG(TextField, setMaxLength);
    REG(TextField, getMaxLength);
    REG(TextField, setPasswordEnabled);
    REG(TextField, isPasswordEnabled);
    REG(TextField, setPasswordStyleText);
    REG(TextField, getPasswordStyleText);
    REG(TextField, setTextAreaSize);
    REG(TextField, setTextHorizontalAlignment);
    REG(TextField, setTextVerticalAlignment);
    REG(TextField, attachWithIME);
    REG(TextField, didNotSelectSelf);
    REG(TextField, addEventListenerTextField);
    REG(TextField, getDescription);
    tolua_endmodule(L);

    engineClass<LabelBMFont>(L, "LabelBMFont", "Widget");
    tolua_beginmodule(L, "LabelBMFont");
    REG(LabelBMFont, create);
    REG(LabelBMFont, setFntFile);
    REG(LabelBMFont, setText);
    REG(LabelBMFont, getStringValue);
    REG(LabelBMFont, getDescription);
    tolua_endmodule(L);
}

}  // namespace bindings
