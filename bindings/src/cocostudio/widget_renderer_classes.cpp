// The widgets' inner classes: UIScrollInterface (what a scroll view and a
// page view are as well, all its calls the views' own), ScrollInnerContainer
// (a scroll view's inner container), UICCLabelAtlas and UICCTextField (the
// renderers of LabelAtlas and TextField, which getVirtualRenderer hands out
// under these classes).
#define BIND_UNIT CocoStudio
#include <algorithm>
#include <cstring>

#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCTexture2D.h"
#include "engine/gui/UILabelAtlas.h"
#include "engine/gui/UIScrollView.h"
#include "engine/gui/UITextField.h"

using namespace cocos2d;
using namespace cocos2d::ui;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toBool;
using bindings::toInt;
using bindings::toObject;
using bindings::toSelf;
using bindings::toText;
using bindings::toUInt32;

namespace {

// ---- ScrollInnerContainer ----

BIND_CREATE(ScrollInnerContainer)

int tolua_CocoStudio_ScrollInnerContainer_getLayoutSize00(lua_State* L) {
    Args args(L);
    if (!args.self("ScrollInnerContainer").end()) return args.raise("getLayoutSize");
    return bindings::pushCopy(L, toSelf<ScrollInnerContainer>(L, "getLayoutSize")->getLayoutSize(), "CCSize");
}

// ---- UICCLabelAtlas ----

BIND_CREATE(UICCLabelAtlas)

// (string, charMapFile, itemWidth, itemHeight, startCharMap): false when the
// map cannot be loaded.
int tolua_CocoStudio_UICCLabelAtlas_setProperty00(lua_State* L) {
    Args args(L);
    if (!args.self("UICCLabelAtlas").text().text().number().number().number().end()) {
        return args.raise("setProperty");
    }
    UICCLabelAtlas* self = toSelf<UICCLabelAtlas>(L, "setProperty");
    return push(L, self->setProperty(bindings::toString(L, 2), bindings::toString(L, 3), toUInt32(L, 4), toUInt32(L, 5),
                                     toUInt32(L, 6)));
}

// (string, texture, itemWidth, itemHeight, startCharMap)
int tolua_CocoStudio_UICCLabelAtlas_setProperty01(lua_State* L) {
    Args args(L);
    if (!args.self("UICCLabelAtlas").text().object("CCTexture2D").number().number().number().end()) {
        return tolua_CocoStudio_UICCLabelAtlas_setProperty00(L);
    }
    UICCLabelAtlas* self = toSelf<UICCLabelAtlas>(L, "setProperty");
    return push(L, self->setProperty(bindings::toString(L, 2), toObject<CCTexture2D>(L, 3), toUInt32(L, 4),
                                     toUInt32(L, 5), toUInt32(L, 6)));
}

BIND_GET_OBJECT(LabelAtlas, getVirtualRenderer, "UICCLabelAtlas")

// ---- UICCTextField ----

// (placeholder, fontName, fontSize)
int tolua_CocoStudio_UICCTextField_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("UICCTextField").text().text().number().end()) return args.raise("create");
    return pushObject(L, UICCTextField::create(toText(L, 2), toText(L, 3), bindings::toFloat(L, 4)), "UICCTextField");
}

BIND_CALL(UICCTextField, openIME)
BIND_CALL(UICCTextField, closeIME)
BIND_CALL(UICCTextField, deleteBackward)
BIND_SET_BOOL(UICCTextField, setMaxLengthEnabled)
BIND_GET(UICCTextField, "UICCTextField", isMaxLengthEnabled)
BIND_SET_INT(UICCTextField, setMaxLength)
BIND_GET(UICCTextField, "UICCTextField", getMaxLength)
BIND_GET(UICCTextField, "UICCTextField", getCharCount)
BIND_SET_BOOL(UICCTextField, setPasswordEnabled)
BIND_GET(UICCTextField, "UICCTextField", isPasswordEnabled)
BIND_SET_TEXT(UICCTextField, setPasswordStyleText)
BIND_GET(UICCTextField, "UICCTextField", getPasswordStyleText)
BIND_SET_BOOL(UICCTextField, setAttachWithIME)
BIND_GET(UICCTextField, "UICCTextField", getAttachWithIME)
BIND_SET_BOOL(UICCTextField, setDetachWithIME)
BIND_GET(UICCTextField, "UICCTextField", getDetachWithIME)
BIND_SET_BOOL(UICCTextField, setInsertText)
BIND_GET(UICCTextField, "UICCTextField", getInsertText)
BIND_SET_BOOL(UICCTextField, setDeleteBackward)
BIND_GET(UICCTextField, "UICCTextField", getDeleteBackward)

// (text, len): len is taken within the text (0 up to its length).
int tolua_CocoStudio_UICCTextField_insertText00(lua_State* L) {
    Args args(L);
    if (!args.self("UICCTextField").text().number().end()) return args.raise("insertText");
    UICCTextField* self = toSelf<UICCTextField>(L, "insertText");
    size_t length = 0;
    const char* text = lua_tolstring(L, 2, &length);
    if (!text) return 0;
    const int len = std::clamp(toInt(L, 3), 0, static_cast<int>(std::min<size_t>(length, 1u << 30)));
    self->insertText(text, len);
    return 0;
}

BIND_GET_OBJECT(TextField, getVirtualRenderer, "UICCTextField")

}  // namespace

namespace bindings {

void openWidgetRendererClasses(lua_State* L) {
    // Its calls are all the views' own; the class names what the views'
    // __UIScrollInterface__ gives.
    tolua_cclass(L, "UIScrollInterface", "UIScrollInterface", "", nullptr);

    engineClass<ScrollInnerContainer>(L, "ScrollInnerContainer", "Layout");
    tolua_beginmodule(L, "ScrollInnerContainer");
    REG(ScrollInnerContainer, create);
    REG(ScrollInnerContainer, getLayoutSize);
    tolua_endmodule(L);

    engineClass<UICCLabelAtlas>(L, "UICCLabelAtlas", "CCLabelAtlas");
    tolua_beginmodule(L, "UICCLabelAtlas");
    REG(UICCLabelAtlas, create);
    REG(UICCLabelAtlas, setProperty);
    tolua_function(L, "setProperty", tolua_CocoStudio_UICCLabelAtlas_setProperty01);
    tolua_endmodule(L);
    tolua_beginmodule(L, "LabelAtlas");
    REG(LabelAtlas, getVirtualRenderer);
    tolua_endmodule(L);

    // The engine's CCTextFieldTTF is not a script class: its base label is.
    engineClass<UICCTextField>(L, "UICCTextField", "CCLabelTTF");
    tolua_beginmodule(L, "UICCTextField");
    REG(UICCTextField, create);
    REG(UICCTextField, openIME);
    REG(UICCTextField, closeIME);
    REG(UICCTextField, insertText);
    REG(UICCTextField, deleteBackward);
    REG(UICCTextField, setMaxLengthEnabled);
    REG(UICCTextField, isMaxLengthEnabled);
    REG(UICCTextField, setMaxLength);
    REG(UICCTextField, getMaxLength);
    REG(UICCTextField, getCharCount);
    REG(UICCTextField, setPasswordEnabled);
    REG(UICCTextField, isPasswordEnabled);
    REG(UICCTextField, setPasswordStyleText);
    REG(UICCTextField, getPasswordStyleText);
    REG(UICCTextField, setAttachWithIME);
    REG(UICCTextField, getAttachWithIME);
    REG(UICCTextField, setDetachWithIME);
    REG(UICCTextField, getDetachWithIME);
    REG(UICCTextField, setInsertText);
    REG(UICCTextField, getInsertText);
    REG(UICCTextField, setDeleteBackward);
    REG(UICCTextField, getDeleteBackward);
    tolua_endmodule(L);
    tolua_beginmodule(L, "TextField");
    REG(TextField, getVirtualRenderer);
    tolua_endmodule(L);
}

}  // namespace bindings
