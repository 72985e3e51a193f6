// The plain widgets: Button (with the hit mask), CheckBox, ImageView,
// LoadingBar and Slider, with their script listeners.
#define BIND_UNIT CocoStudio
#include "widget_listener.h"
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UICheckBox.h"
#include "engine/gui/UIImageView.h"
#include "engine/gui/UILoadingBar.h"
#include "engine/gui/UISlider.h"

using namespace cocos2d;
using namespace cocos2d::ui;
using bindings::Args;
using bindings::toSelf;
using bindings::toText;

namespace {

TextureResType texTypeAt(lua_State* L, int n) { return bindings::toEnum<TextureResType>(L, n, UI_TEX_TYPE_LOCAL); }

// A method loading one image: (file [, texture type]).
#define BIND_LOAD(Class, method)                                                     \
    int BIND_NAME(Class, method)(lua_State * L) {                                    \
        Args args(L);                                                                \
        if (!args.self(#Class).text().optNumber().end()) return args.raise(#method); \
        toSelf<Class>(L, #method)->method(toText(L, 2), texTypeAt(L, 3));            \
        return 0;                                                                    \
    }

// ---- Button ----

BIND_CREATE(Button)
BIND_DESCRIPTION(Button)

int tolua_CocoStudio_Button_loadTextures00(lua_State* L) {
    Args args(L);
    if (!args.self("Button").text().text().text().optNumber().end()) return args.raise("loadTextures");
    toSelf<Button>(L, "loadTextures")->loadTextures(toText(L, 2), toText(L, 3), toText(L, 4), texTypeAt(L, 5));
    return 0;
}

BIND_LOAD(Button, loadTextureNormal)
BIND_LOAD(Button, loadTexturePressed)
BIND_LOAD(Button, loadTextureDisabled)
BIND_SET_VALUE(Button, setCapInsets, CCRect)
BIND_SET_VALUE(Button, setCapInsetsNormalRenderer, CCRect)
BIND_SET_VALUE(Button, setCapInsetsPressedRenderer, CCRect)
BIND_SET_VALUE(Button, setCapInsetsDisabledRenderer, CCRect)
BIND_SET_BOOL(Button, setScale9Enabled)
BIND_GET(Button, "const Button", isScale9Enabled)
BIND_SET_BOOL(Button, setPressedActionEnabled)
BIND_SET_TEXT(Button, loadTextureMask)

// ---- CheckBox ----

BIND_CREATE(CheckBox)
BIND_DESCRIPTION(CheckBox)

int tolua_CocoStudio_CheckBox_loadTextures00(lua_State* L) {
    Args args(L);
    if (!args.self("CheckBox").text().text().text().text().text().optNumber().end()) {
        return args.raise("loadTextures");
    }
    toSelf<CheckBox>(L, "loadTextures")
        ->loadTextures(toText(L, 2), toText(L, 3), toText(L, 4), toText(L, 5), toText(L, 6), texTypeAt(L, 7));
    return 0;
}

BIND_LOAD(CheckBox, loadTextureBackGround)
BIND_LOAD(CheckBox, loadTextureBackGroundSelected)
BIND_LOAD(CheckBox, loadTextureFrontCross)
BIND_LOAD(CheckBox, loadTextureBackGroundDisabled)
BIND_LOAD(CheckBox, loadTextureFrontCrossDisabled)
BIND_SET_BOOL(CheckBox, setSelectedState)
BIND_GET(CheckBox, "const CheckBox", getSelectedState)
BIND_LISTENER(CheckBox, addEventListenerCheckBox, SEL_SelectedStateEvent, onCheckBox, "__checkBoxEventListener")

// ---- ImageView ----

BIND_CREATE(ImageView)
BIND_DESCRIPTION(ImageView)
BIND_LOAD(ImageView, loadTexture)
BIND_SET_VALUE(ImageView, setTextureRect, CCRect)
BIND_SET_BOOL(ImageView, setScale9Enabled)
BIND_GET(ImageView, "const ImageView", isScale9Enabled)
BIND_SET_VALUE(ImageView, setCapInsets, CCRect)

// ---- LoadingBar ----

BIND_CREATE(LoadingBar)
BIND_DESCRIPTION(LoadingBar)
BIND_SET_ENUM(LoadingBar, setDirection, LoadingBarType)
BIND_GET(LoadingBar, "const LoadingBar", getDirection)
BIND_LOAD(LoadingBar, loadTexture)
BIND_SET_INT(LoadingBar, setPercent)
BIND_GET(LoadingBar, "const LoadingBar", getPercent)
BIND_SET_BOOL(LoadingBar, setScale9Enabled)
BIND_SET_VALUE(LoadingBar, setCapInsets, CCRect)

// ---- Slider ----

BIND_CREATE(Slider)
BIND_DESCRIPTION(Slider)
BIND_LOAD(Slider, loadBarTexture)
BIND_SET_BOOL(Slider, setScale9Enabled)
BIND_SET_VALUE(Slider, setCapInsets, CCRect)
BIND_SET_VALUE(Slider, setCapInsetsBarRenderer, CCRect)
BIND_SET_VALUE(Slider, setCapInsetProgressBarRebderer, CCRect)
BIND_LOAD(Slider, loadSlidBallTextureNormal)
BIND_LOAD(Slider, loadSlidBallTexturePressed)
BIND_LOAD(Slider, loadSlidBallTextureDisabled)
BIND_LOAD(Slider, loadProgressBarTexture)
BIND_SET_INT(Slider, setPercent)
BIND_GET(Slider, "const Slider", getPercent)
BIND_LISTENER(Slider, addEventListenerSlider, SEL_SlidPercentChangedEvent, onSlider, "__sliderEventListener")

int tolua_CocoStudio_Slider_loadSlidBallTextures00(lua_State* L) {
    Args args(L);
    if (!args.self("Slider").text().text().text().optNumber().end()) return args.raise("loadSlidBallTextures");
    toSelf<Slider>(L, "loadSlidBallTextures")
        ->loadSlidBallTextures(toText(L, 2), toText(L, 3), toText(L, 4), texTypeAt(L, 5));
    return 0;
}

}  // namespace

namespace bindings {

void openButton(lua_State* L) {
    engineClass<Button>(L, "Button", "Widget");
    tolua_beginmodule(L, "Button");
    REG(Button, create);
    REG(Button, loadTextures);
    REG(Button, loadTextureNormal);
    REG(Button, loadTexturePressed);
    REG(Button, loadTextureDisabled);
    REG(Button, setCapInsets);
    REG(Button, setCapInsetsNormalRenderer);
    REG(Button, setCapInsetsPressedRenderer);
    REG(Button, setCapInsetsDisabledRenderer);
    REG(Button, setScale9Enabled);
    REG(Button, isScale9Enabled);
    REG(Button, setPressedActionEnabled);
    REG(Button, getDescription);
    openButtonTitle(L);
    REG(Button, loadTextureMask);
    openButtonTitleRenderer(L);
    tolua_endmodule(L);
}

void openCheckBox(lua_State* L) {
    engineClass<CheckBox>(L, "CheckBox", "Widget");
    tolua_beginmodule(L, "CheckBox");
    REG(CheckBox, create);
    REG(CheckBox, loadTextures);
    REG(CheckBox, loadTextureBackGround);
    REG(CheckBox, loadTextureBackGroundSelected);
    REG(CheckBox, loadTextureFrontCross);
    REG(CheckBox, loadTextureBackGroundDisabled);
    REG(CheckBox, loadTextureFrontCrossDisabled);
    REG(CheckBox, setSelectedState);
    REG(CheckBox, getSelectedState);
    REG(CheckBox, addEventListenerCheckBox);
    REG(CheckBox, getDescription);
    tolua_endmodule(L);
}

void openImageView(lua_State* L) {
    engineClass<ImageView>(L, "ImageView", "Widget");
    tolua_beginmodule(L, "ImageView");
    REG(ImageView, create);
    REG(ImageView, loadTexture);
    REG(ImageView, setTextureRect);
    REG(ImageView, setScale9Enabled);
    REG(ImageView, isScale9Enabled);
    REG(ImageView, setCapInsets);
    REG(ImageView, getDescription);
    tolua_endmodule(L);
}

void openLoadingBarAndSlider(lua_State* L) {
    engineClass<LoadingBar>(L, "LoadingBar", "Widget");
    tolua_beginmodule(L, "LoadingBar");
    REG(LoadingBar, create);
    REG(LoadingBar, setDirection);
    REG(LoadingBar, getDirection);
    REG(LoadingBar, loadTexture);
    REG(LoadingBar, setPercent);
    REG(LoadingBar, getPercent);
    REG(LoadingBar, setScale9Enabled);
    REG(LoadingBar, setCapInsets);
    REG(LoadingBar, getDescription);
    tolua_endmodule(L);

    engineClass<Slider>(L, "Slider", "Widget");
    tolua_beginmodule(L, "Slider");
    REG(Slider, create);
    REG(Slider, loadBarTexture);
    REG(Slider, setScale9Enabled);
    REG(Slider, setCapInsets);
    REG(Slider, setCapInsetsBarRenderer);
    REG(Slider, setCapInsetProgressBarRebderer);
    REG(Slider, loadSlidBallTextures);
    REG(Slider, loadSlidBallTextureNormal);
    REG(Slider, loadSlidBallTexturePressed);
    REG(Slider, loadSlidBallTextureDisabled);
    REG(Slider, loadProgressBarTexture);
    REG(Slider, setPercent);
    REG(Slider, getPercent);
    REG(Slider, addEventListenerSlider);
    REG(Slider, getDescription);
    tolua_endmodule(L);
}

}  // namespace bindings
