// The widget base and the layout: Widget (with the touch flags and the
// script touch listener), Layout, the layout parameters, UIHelper, and the
// widget constants.
#define BIND_UNIT CocoStudio
#include "widget_listener.h"
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "engine/CCInteger.h"
#include "engine/gui/UIHelper.h"
#include "engine/gui/UILayout.h"
#include "engine/gui/UILoadingBar.h"
#include "engine/gui/UITextField.h"

using namespace cocos2d;
using namespace cocos2d::ui;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toFloat;
using bindings::toInt;
using bindings::toObject;
using bindings::toSelf;

namespace bindings {

ScriptWidgetListener* ScriptWidgetListener::create(int handler, const char* name) {
    auto* listener = new ScriptWidgetListener(handler);
    listener->setName(name);
    listener->autorelease();
    return listener;
}

void ScriptWidgetListener::attachTo(CCNode* node) {
    node->removeComponent(getName());
    node->addComponent(this);
}

void ScriptWidgetListener::call(CCObject* sender, int type) {
    if (!m_handler.engine()) return;
    // The function may replace this listener (and so release it).
    retain();
    CCArray* args = CCArray::create();
    args->addObject(sender);
    args->addObject(CCInteger::create(type));
    m_handler.executeEventWithArgs(args);
    release();
}

}  // namespace bindings

namespace {

// ---- Widget ----

BIND_CREATE(Widget)
BIND_SET_BOOL(Widget, setEnabled)
BIND_GET(Widget, "const Widget", isEnabled)
BIND_SET_BOOL(Widget, setBright)
BIND_GET(Widget, "const Widget", isBright)
BIND_SET_BOOL(Widget, setTouchControlEnabled)
BIND_GET(Widget, "const Widget", isTouchControlEnabled)
BIND_SET_BOOL(Widget, setTouchEnabled)
BIND_SET_BOOL(Widget, setTouchPassedEnabled)
BIND_GET(Widget, "const Widget", isTouchPassedEnabled)
BIND_GET(Widget, "const Widget", isTouchEnabled)
BIND_SET_ENUM(Widget, setBrightStyle, BrightStyle)
BIND_GET(Widget, "const Widget", isFocused)
BIND_SET_BOOL(Widget, setFocused)
BIND_GET(Widget, "Widget", getLeftInParent)
BIND_GET(Widget, "Widget", getBottomInParent)
BIND_GET(Widget, "Widget", getRightInParent)
BIND_GET(Widget, "Widget", getTopInParent)
BIND_GET(Widget, "const Widget", getChildrenCount)
BIND_CALL(Widget, removeAllNodes)
BIND_GET_OBJECT(Widget, getNodes, "const CCArray")
BIND_SET_VALUE(Widget, setPositionPercent, CCPoint)
BIND_GET_VIEW(Widget, "const Widget", getPositionPercent, "const CCPoint")
BIND_SET_ENUM(Widget, setPositionType, PositionType)
BIND_GET(Widget, "const Widget", getPositionType)
BIND_SET_BOOL(Widget, setFlipX)
BIND_GET(Widget, "const Widget", isFlipX)
BIND_SET_BOOL(Widget, setFlipY)
BIND_GET(Widget, "const Widget", isFlipY)
BIND_GET_VIEW(Widget, "const Widget", getTouchStartPos, "const CCPoint")
BIND_GET_VIEW(Widget, "const Widget", getTouchMovePos, "const CCPoint")
BIND_GET_VIEW(Widget, "const Widget", getTouchEndPos, "const CCPoint")
BIND_SET_TEXT(Widget, setName)
BIND_GET(Widget, "const Widget", getName)
BIND_GET(Widget, "const Widget", getWidgetType)
BIND_SET_VALUE(Widget, setSize, CCSize)
BIND_SET_VALUE(Widget, setSizePercent, CCPoint)
BIND_SET_ENUM(Widget, setSizeType, SizeType)
BIND_GET(Widget, "const Widget", getSizeType)
BIND_GET_VIEW(Widget, "const Widget", getSize, "const CCSize")
BIND_GET_VIEW(Widget, "const Widget", getCustomSize, "const CCSize")
BIND_GET_VIEW(Widget, "const Widget", getSizePercent, "const CCPoint")
BIND_GET_COPY(Widget, "Widget", getWorldPosition, "CCPoint")
BIND_GET_OBJECT(Widget, getVirtualRenderer, "CCNode")
BIND_SET_BOOL(Widget, ignoreContentAdaptWithSize)
BIND_GET(Widget, "const Widget", isIgnoreContentAdaptWithSize)
BIND_DESCRIPTION(Widget)
BIND_GET_OBJECT(Widget, clone, "Widget")
BIND_SET_INT(Widget, setActionTag)
BIND_GET(Widget, "const Widget", getActionTag)
BIND_CALL(Widget, updateSizeAndPosition)

int tolua_CocoStudio_Widget_getChildByName00(lua_State* L) {
    Args args(L);
    if (!args.self("Widget").text().end()) return args.raise("getChildByName");
    return pushObject(L, toSelf<Widget>(L, "getChildByName")->getChildByName(bindings::toText(L, 2)), "Widget");
}

int tolua_CocoStudio_Widget_addNode00(lua_State* L) {
    Args args(L);
    if (!args.self("Widget").object("CCNode").end()) return args.raise("addNode");
    toSelf<Widget>(L, "addNode")->addNode(toObject<CCNode>(L, 2));
    return 0;
}

int tolua_CocoStudio_Widget_addNode01(lua_State* L) {
    Args args(L);
    if (!args.self("Widget").object("CCNode").number().end()) return tolua_CocoStudio_Widget_addNode00(L);
    toSelf<Widget>(L, "addNode")->addNode(toObject<CCNode>(L, 2), toInt(L, 3));
    return 0;
}

int tolua_CocoStudio_Widget_addNode02(lua_State* L) {
    Args args(L);
    if (!args.self("Widget").object("CCNode").number().number().end()) return tolua_CocoStudio_Widget_addNode01(L);
    toSelf<Widget>(L, "addNode")->addNode(toObject<CCNode>(L, 2), toInt(L, 3), toInt(L, 4));
    return 0;
}

int tolua_CocoStudio_Widget_getNodeByTag00(lua_State* L) {
    Args args(L);
    if (!args.self("Widget").number().end()) return args.raise("getNodeByTag");
    return pushObject(L, toSelf<Widget>(L, "getNodeByTag")->getNodeByTag(toInt(L, 2)), "CCNode");
}

int tolua_CocoStudio_Widget_removeNode00(lua_State* L) {
    Args args(L);
    if (!args.self("Widget").object("CCNode").end()) return args.raise("removeNode");
    toSelf<Widget>(L, "removeNode")->removeNode(toObject<CCNode>(L, 2));
    return 0;
}

BIND_SET_INT(Widget, removeNodeByTag)

int tolua_CocoStudio_Widget_hitTest00(lua_State* L) {
    Args args(L);
    if (!args.self("Widget").value("const CCPoint").end()) return args.raise("hitTest");
    return push(L, toSelf<Widget>(L, "hitTest")->hitTest(bindings::toValue<CCPoint>(L, 2)));
}

int tolua_CocoStudio_Widget_clippingParentAreaContainPoint00(lua_State* L) {
    Args args(L);
    if (!args.self("Widget").value("const CCPoint").end()) return args.raise("clippingParentAreaContainPoint");
    Widget* self = toSelf<Widget>(L, "clippingParentAreaContainPoint");
    return push(L, self->clippingParentAreaContainPoint(bindings::toValue<CCPoint>(L, 2)));
}

int tolua_CocoStudio_Widget_checkChildInfo00(lua_State* L) {
    Args args(L);
    if (!args.self("Widget").number().object("Widget").value("const CCPoint").end()) {
        return args.raise("checkChildInfo");
    }
    Widget* self = toSelf<Widget>(L, "checkChildInfo");
    Widget* sender = toObject<Widget>(L, 3);
    // The containers read the sender's touch positions: no sender, no call.
    if (sender) self->checkChildInfo(toInt(L, 2), sender, bindings::toValue<CCPoint>(L, 4));
    return 0;
}

int tolua_CocoStudio_Widget_setLayoutParameter00(lua_State* L) {
    Args args(L);
    if (!args.self("Widget").object("LayoutParameter").end()) return args.raise("setLayoutParameter");
    toSelf<Widget>(L, "setLayoutParameter")->setLayoutParameter(toObject<LayoutParameter>(L, 2));
    return 0;
}

int tolua_CocoStudio_Widget_getLayoutParameter00(lua_State* L) {
    Args args(L);
    if (!args.self("Widget").number().end()) return args.raise("getLayoutParameter");
    Widget* self = toSelf<Widget>(L, "getLayoutParameter");
    return pushObject(L, self->getLayoutParameter(bindings::toEnum<LayoutParameterType>(L, 2)), "LayoutParameter");
}

// A script function called with (widget, touch event type) on each touch
// event, like a native listener.
int tolua_CocoStudio_Widget_addTouchEventListener00(lua_State* L) {
    Args args(L);
    if (!args.self("Widget").function().end()) return args.raise("addTouchEventListener");
    Widget* self = toSelf<Widget>(L, "addTouchEventListener");
    auto* listener = bindings::ScriptWidgetListener::create(bindings::toHandler(L, 2), "__touchEventListener");
    listener->attachTo(self);
    self->addTouchEventListener(listener, toucheventselector(bindings::ScriptWidgetListener::onTouch));
    return 0;
}

// Colour and opacity: a widget is no CCNodeRGBA.
BIND_GET(Widget, "Widget", getOpacity)
BIND_GET(Widget, "Widget", getDisplayedOpacity)
BIND_SET_BYTE(Widget, setOpacity)
BIND_GET(Widget, "Widget", isCascadeOpacityEnabled)
BIND_SET_BOOL(Widget, setCascadeOpacityEnabled)
BIND_GET_VIEW(Widget, "Widget", getColor, "const ccColor3B")
BIND_GET_VIEW(Widget, "Widget", getDisplayedColor, "const ccColor3B")
BIND_SET_VALUE(Widget, setColor, ccColor3B)
BIND_GET(Widget, "Widget", isCascadeColorEnabled)
BIND_SET_BOOL(Widget, setCascadeColorEnabled)

// ---- Layout ----

BIND_CREATE(Layout)
BIND_DESCRIPTION(Layout)

int tolua_CocoStudio_Layout_setBackGroundImage00(lua_State* L) {
    Args args(L);
    if (!args.self("Layout").text().optNumber().end()) return args.raise("setBackGroundImage");
    toSelf<Layout>(L, "setBackGroundImage")
        ->setBackGroundImage(bindings::toText(L, 2), bindings::toEnum<TextureResType>(L, 3, UI_TEX_TYPE_LOCAL));
    return 0;
}

BIND_SET_VALUE(Layout, setBackGroundImageCapInsets, CCRect)
BIND_GET_VIEW(Layout, "const Layout", getBackGroundImageCapInsets, "const CCRect")
BIND_SET_ENUM(Layout, setBackGroundColorType, LayoutBackGroundColorType)
BIND_GET(Layout, "const Layout", getBackGroundColorType)
BIND_SET_BOOL(Layout, setBackGroundImageScale9Enabled)
BIND_GET(Layout, "const Layout", isBackGroundImageScale9Enabled)
BIND_SET_BYTE(Layout, setBackGroundColorOpacity)
BIND_GET(Layout, "const Layout", getBackGroundColorOpacity)
BIND_SET_VALUE(Layout, setBackGroundColorVector, CCPoint)
BIND_GET_VIEW(Layout, "const Layout", getBackGroundColorVector, "const CCPoint")
BIND_CALL(Layout, removeBackGroundImage)
BIND_GET_VIEW(Layout, "const Layout", getBackGroundImageTextureSize, "const CCSize")
BIND_SET_BOOL(Layout, setClippingEnabled)
BIND_GET(Layout, "const Layout", isClippingEnabled)
BIND_SET_ENUM(Layout, setClippingType, LayoutClippingType)
BIND_GET(Layout, "const Layout", getClippingType)
BIND_SET_ENUM(Layout, setLayoutType, LayoutType)
BIND_GET(Layout, "const Layout", getLayoutType)
BIND_CALL(Layout, requestDoLayout)
BIND_CALL(Layout, doLayout)
BIND_GET_OBJECT(Layout, getBackGroundImage, "CCNode")

int tolua_CocoStudio_Layout_setBackGroundColor00(lua_State* L) {
    Args args(L);
    if (!args.self("Layout").value("const ccColor3B").end()) return args.raise("setBackGroundColor");
    toSelf<Layout>(L, "setBackGroundColor")->setBackGroundColor(bindings::toValue<ccColor3B>(L, 2));
    return 0;
}

int tolua_CocoStudio_Layout_setBackGroundColor01(lua_State* L) {
    Args args(L);
    if (!args.self("Layout").value("const ccColor3B").value("const ccColor3B").end()) {
        return tolua_CocoStudio_Layout_setBackGroundColor00(L);
    }
    toSelf<Layout>(L, "setBackGroundColor")
        ->setBackGroundColor(bindings::toValue<ccColor3B>(L, 2), bindings::toValue<ccColor3B>(L, 3));
    return 0;
}

// ---- layout parameters ----

BIND_CREATE(LayoutParameter)
BIND_GET(LayoutParameter, "const LayoutParameter", getLayoutType)

int tolua_CocoStudio_LayoutParameter_setMargin00(lua_State* L) {
    Args args(L);
    if (!args.self("LayoutParameter").number().number().number().number().end()) return args.raise("setMargin");
    toSelf<LayoutParameter>(L, "setMargin")
        ->setMargin(Margin(toFloat(L, 2), toFloat(L, 3), toFloat(L, 4), toFloat(L, 5)));
    return 0;
}

// The 2.x form, setMargin(Margin(left, top, right, bottom)).
int tolua_CocoStudio_LayoutParameter_setMargin01(lua_State* L) {
    Args args(L);
    if (!args.self("LayoutParameter").value("const Margin").end())
        return tolua_CocoStudio_LayoutParameter_setMargin00(L);
    toSelf<LayoutParameter>(L, "setMargin")->setMargin(bindings::toValue<Margin>(L, 2));
    return 0;
}

// The margin as four numbers: left, top, right, bottom.
int tolua_CocoStudio_LayoutParameter_getMargin00(lua_State* L) {
    Args args(L);
    if (!args.self("const LayoutParameter").end()) return args.raise("getMargin");
    const Margin& m = toSelf<const LayoutParameter>(L, "getMargin")->getMargin();
    return push(L, m.left) + push(L, m.top) + push(L, m.right) + push(L, m.bottom);
}

BIND_CREATE(LinearLayoutParameter)
BIND_SET_ENUM(LinearLayoutParameter, setGravity, LinearGravity)
BIND_GET(LinearLayoutParameter, "const LinearLayoutParameter", getGravity)

BIND_CREATE(RelativeLayoutParameter)
BIND_SET_ENUM(RelativeLayoutParameter, setAlign, RelativeAlign)
BIND_GET(RelativeLayoutParameter, "const RelativeLayoutParameter", getAlign)
BIND_SET_TEXT(RelativeLayoutParameter, setRelativeToWidgetName)
BIND_GET(RelativeLayoutParameter, "const RelativeLayoutParameter", getRelativeToWidgetName)
BIND_SET_TEXT(RelativeLayoutParameter, setRelativeName)
BIND_GET(RelativeLayoutParameter, "const RelativeLayoutParameter", getRelativeName)

// ---- UIHelper ----

int tolua_CocoStudio_UIHelper_seekWidgetByTag00(lua_State* L) {
    Args args(L);
    if (!args.cls("UIHelper").object("Widget").number().end()) return args.raise("seekWidgetByTag");
    return pushObject(L, UIHelper::seekWidgetByTag(toObject<Widget>(L, 2), toInt(L, 3)), "Widget");
}

int tolua_CocoStudio_UIHelper_seekWidgetByName00(lua_State* L) {
    Args args(L);
    if (!args.cls("UIHelper").object("Widget").text().end()) return args.raise("seekWidgetByName");
    return pushObject(L, UIHelper::seekWidgetByName(toObject<Widget>(L, 2), bindings::toText(L, 3)), "Widget");
}

int tolua_CocoStudio_UIHelper_seekWidgetByRelativeName00(lua_State* L) {
    Args args(L);
    if (!args.cls("UIHelper").object("Widget").text().end()) return args.raise("seekWidgetByRelativeName");
    return pushObject(L, UIHelper::seekWidgetByRelativeName(toObject<Widget>(L, 2), bindings::toText(L, 3)), "Widget");
}

int tolua_CocoStudio_UIHelper_seekActionWidgetByActionTag00(lua_State* L) {
    Args args(L);
    if (!args.cls("UIHelper").object("Widget").number().end()) return args.raise("seekActionWidgetByActionTag");
    return pushObject(L, UIHelper::seekActionWidgetByActionTag(toObject<Widget>(L, 2), toInt(L, 3)), "Widget");
}

constexpr bindings::Constant kWidgetConstants[] = {
    BIND_CONSTANT(BRIGHT_NONE),
    BIND_CONSTANT(BRIGHT_NORMAL),
    BIND_CONSTANT(BRIGHT_HIGHLIGHT),
    BIND_CONSTANT(WidgetTypeWidget),
    BIND_CONSTANT(WidgetTypeContainer),
    BIND_CONSTANT(UI_TEX_TYPE_LOCAL),
    BIND_CONSTANT(UI_TEX_TYPE_PLIST),
    BIND_CONSTANT(TOUCH_EVENT_BEGAN),
    BIND_CONSTANT(TOUCH_EVENT_MOVED),
    BIND_CONSTANT(TOUCH_EVENT_ENDED),
    BIND_CONSTANT(TOUCH_EVENT_CANCELED),
    BIND_CONSTANT(SIZE_ABSOLUTE),
    BIND_CONSTANT(SIZE_PERCENT),
    BIND_CONSTANT(POSITION_ABSOLUTE),
    BIND_CONSTANT(POSITION_PERCENT),
    BIND_CONSTANT(LAYOUT_COLOR_NONE),
    BIND_CONSTANT(LAYOUT_COLOR_SOLID),
    BIND_CONSTANT(LAYOUT_COLOR_GRADIENT),
    BIND_CONSTANT(LAYOUT_ABSOLUTE),
    BIND_CONSTANT(LAYOUT_LINEAR_VERTICAL),
    BIND_CONSTANT(LAYOUT_LINEAR_HORIZONTAL),
    BIND_CONSTANT(LAYOUT_RELATIVE),
    BIND_CONSTANT(LAYOUT_CLIPPING_STENCIL),
    BIND_CONSTANT(LAYOUT_CLIPPING_SCISSOR),
    BIND_CONSTANT(LAYOUT_PARAMETER_NONE),
    BIND_CONSTANT(LAYOUT_PARAMETER_LINEAR),
    BIND_CONSTANT(LAYOUT_PARAMETER_RELATIVE),
    BIND_CONSTANT(LINEAR_GRAVITY_NONE),
    BIND_CONSTANT(LINEAR_GRAVITY_LEFT),
    BIND_CONSTANT(LINEAR_GRAVITY_TOP),
    BIND_CONSTANT(LINEAR_GRAVITY_RIGHT),
    BIND_CONSTANT(LINEAR_GRAVITY_BOTTOM),
    BIND_CONSTANT(LINEAR_GRAVITY_CENTER_VERTICAL),
    BIND_CONSTANT(LINEAR_GRAVITY_CENTER_HORIZONTAL),
    BIND_CONSTANT(RELATIVE_ALIGN_NONE),
    BIND_CONSTANT(RELATIVE_ALIGN_PARENT_TOP_LEFT),
    BIND_CONSTANT(RELATIVE_ALIGN_PARENT_TOP_CENTER_HORIZONTAL),
    BIND_CONSTANT(RELATIVE_ALIGN_PARENT_TOP_RIGHT),
    BIND_CONSTANT(RELATIVE_ALIGN_PARENT_LEFT_CENTER_VERTICAL),
    BIND_CONSTANT(RELATIVE_CENTER_IN_PARENT),
    BIND_CONSTANT(RELATIVE_ALIGN_PARENT_RIGHT_CENTER_VERTICAL),
    BIND_CONSTANT(RELATIVE_ALIGN_PARENT_LEFT_BOTTOM),
    BIND_CONSTANT(RELATIVE_ALIGN_PARENT_BOTTOM_CENTER_HORIZONTAL),
    BIND_CONSTANT(RELATIVE_ALIGN_PARENT_RIGHT_BOTTOM),
    BIND_CONSTANT(RELATIVE_LOCATION_ABOVE_LEFTALIGN),
    BIND_CONSTANT(RELATIVE_LOCATION_ABOVE_CENTER),
    BIND_CONSTANT(RELATIVE_LOCATION_ABOVE_RIGHTALIGN),
    BIND_CONSTANT(RELATIVE_LOCATION_LEFT_OF_TOPALIGN),
    BIND_CONSTANT(RELATIVE_LOCATION_LEFT_OF_CENTER),
    BIND_CONSTANT(RELATIVE_LOCATION_LEFT_OF_BOTTOMALIGN),
    BIND_CONSTANT(RELATIVE_LOCATION_RIGHT_OF_TOPALIGN),
    BIND_CONSTANT(RELATIVE_LOCATION_RIGHT_OF_CENTER),
    BIND_CONSTANT(RELATIVE_LOCATION_RIGHT_OF_BOTTOMALIGN),
    BIND_CONSTANT(RELATIVE_LOCATION_BELOW_LEFTALIGN),
    BIND_CONSTANT(RELATIVE_LOCATION_BELOW_CENTER),
    BIND_CONSTANT(RELATIVE_LOCATION_BELOW_RIGHTALIGN),
    BIND_CONSTANT(TEXTFIELD_EVENT_ATTACH_WITH_IME),
    BIND_CONSTANT(TEXTFIELD_EVENT_DETACH_WITH_IME),
    BIND_CONSTANT(TEXTFIELD_EVENT_INSERT_TEXT),
    BIND_CONSTANT(TEXTFIELD_EVENT_DELETE_BACKWARD),
    BIND_CONSTANT(LoadingBarTypeLeft),
    BIND_CONSTANT(LoadingBarTypeRight),
    BIND_CONSTANT(CHECKBOX_STATE_EVENT_SELECTED),
    BIND_CONSTANT(CHECKBOX_STATE_EVENT_UNSELECTED),
    BIND_CONSTANT(SLIDER_PERCENTCHANGED),
    BIND_CONSTANT(SCROLLVIEW_DIR_NONE),
    BIND_CONSTANT(SCROLLVIEW_DIR_VERTICAL),
    BIND_CONSTANT(SCROLLVIEW_DIR_HORIZONTAL),
    BIND_CONSTANT(SCROLLVIEW_DIR_BOTH),
    BIND_CONSTANT(SCROLLVIEW_EVENT_SCROLL_TO_TOP),
    BIND_CONSTANT(SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM),
    BIND_CONSTANT(SCROLLVIEW_EVENT_SCROLL_TO_LEFT),
    BIND_CONSTANT(SCROLLVIEW_EVENT_SCROLL_TO_RIGHT),
    BIND_CONSTANT(SCROLLVIEW_EVENT_SCROLLING),
    BIND_CONSTANT(SCROLLVIEW_EVENT_BOUNCE_TOP),
    BIND_CONSTANT(SCROLLVIEW_EVENT_BOUNCE_BOTTOM),
    BIND_CONSTANT(SCROLLVIEW_EVENT_BOUNCE_LEFT),
    BIND_CONSTANT(SCROLLVIEW_EVENT_BOUNCE_RIGHT),
    BIND_CONSTANT(PAGEVIEW_EVENT_TURNING),
    BIND_CONSTANT(PAGEVIEW_TOUCHLEFT),
    BIND_CONSTANT(PAGEVIEW_TOUCHRIGHT),
    BIND_CONSTANT(LISTVIEW_GRAVITY_LEFT),
    BIND_CONSTANT(LISTVIEW_GRAVITY_RIGHT),
    BIND_CONSTANT(LISTVIEW_GRAVITY_CENTER_HORIZONTAL),
    BIND_CONSTANT(LISTVIEW_GRAVITY_TOP),
    BIND_CONSTANT(LISTVIEW_GRAVITY_BOTTOM),
    BIND_CONSTANT(LISTVIEW_GRAVITY_CENTER_VERTICAL),
    BIND_CONSTANT(LISTVIEW_ONSELECTEDITEM_START),
    BIND_CONSTANT(LISTVIEW_ONSELECTEDITEM_END),
};

}  // namespace

namespace bindings {

void openWidgetConstants(lua_State* L) { openConstants(L, kWidgetConstants); }

void openWidgetClasses(lua_State* L) {
    engineClass<Widget>(L, "Widget", "CCNode");
    tolua_beginmodule(L, "Widget");
    REG(Widget, create);
    REG(Widget, setEnabled);
    REG(Widget, isEnabled);
    REG(Widget, setBright);
    REG(Widget, isBright);
    REG(Widget, setTouchControlEnabled);
    REG(Widget, isTouchControlEnabled);
    REG(Widget, setTouchEnabled);
    REG(Widget, setTouchPassedEnabled);
    REG(Widget, isTouchPassedEnabled);
    REG(Widget, isTouchEnabled);
    REG(Widget, setBrightStyle);
    REG(Widget, isFocused);
    REG(Widget, setFocused);
    REG(Widget, getLeftInParent);
    REG(Widget, getBottomInParent);
    REG(Widget, getRightInParent);
    REG(Widget, getTopInParent);
    REG(Widget, getChildrenCount);
    REG(Widget, getChildByName);
    REG(Widget, addNode);
    tolua_function(L, "addNode", tolua_CocoStudio_Widget_addNode01);
    tolua_function(L, "addNode", tolua_CocoStudio_Widget_addNode02);
    REG(Widget, getNodeByTag);
    REG(Widget, getNodes);
    REG(Widget, removeNode);
    REG(Widget, removeNodeByTag);
    REG(Widget, removeAllNodes);
    REG(Widget, setPositionPercent);
    REG(Widget, getPositionPercent);
    REG(Widget, setPositionType);
    REG(Widget, getPositionType);
    REG(Widget, setFlipX);
    REG(Widget, isFlipX);
    REG(Widget, setFlipY);
    REG(Widget, isFlipY);
    REG(Widget, setColor);
    REG(Widget, getColor);
    REG(Widget, getDisplayedColor);
    REG(Widget, setOpacity);
    REG(Widget, getOpacity);
    REG(Widget, getDisplayedOpacity);
    REG(Widget, isCascadeOpacityEnabled);
    REG(Widget, setCascadeOpacityEnabled);
    REG(Widget, isCascadeColorEnabled);
    REG(Widget, setCascadeColorEnabled);
    REG(Widget, hitTest);
    REG(Widget, clippingParentAreaContainPoint);
    REG(Widget, checkChildInfo);
    REG(Widget, getTouchStartPos);
    REG(Widget, getTouchMovePos);
    REG(Widget, getTouchEndPos);
    REG(Widget, setName);
    REG(Widget, getName);
    REG(Widget, getWidgetType);
    REG(Widget, setSize);
    REG(Widget, setSizePercent);
    REG(Widget, setSizeType);
    REG(Widget, getSizeType);
    REG(Widget, getSize);
    REG(Widget, getCustomSize);
    REG(Widget, getSizePercent);
    REG(Widget, getWorldPosition);
    REG(Widget, getVirtualRenderer);
    REG(Widget, setLayoutParameter);
    REG(Widget, getLayoutParameter);
    REG(Widget, ignoreContentAdaptWithSize);
    REG(Widget, isIgnoreContentAdaptWithSize);
    REG(Widget, getDescription);
    REG(Widget, clone);
    REG(Widget, setActionTag);
    REG(Widget, getActionTag);
    REG(Widget, updateSizeAndPosition);
    REG(Widget, addTouchEventListener);
    openWidgetTouchPhases(L);
    tolua_endmodule(L);

    engineClass<Layout>(L, "Layout", "Widget");
    tolua_beginmodule(L, "Layout");
    REG(Layout, create);
    REG(Layout, setBackGroundImage);
    REG(Layout, setBackGroundImageCapInsets);
    REG(Layout, getBackGroundImageCapInsets);
    REG(Layout, setBackGroundColorType);
    REG(Layout, getBackGroundColorType);
    REG(Layout, setBackGroundImageScale9Enabled);
    REG(Layout, isBackGroundImageScale9Enabled);
    REG(Layout, setBackGroundColor);
    tolua_function(L, "setBackGroundColor", tolua_CocoStudio_Layout_setBackGroundColor01);
    REG(Layout, setBackGroundColorOpacity);
    REG(Layout, getBackGroundColorOpacity);
    REG(Layout, setBackGroundColorVector);
    REG(Layout, getBackGroundColorVector);
    REG(Layout, removeBackGroundImage);
    REG(Layout, getBackGroundImageTextureSize);
    REG(Layout, getBackGroundImage);
    REG(Layout, setClippingEnabled);
    REG(Layout, isClippingEnabled);
    REG(Layout, setClippingType);
    REG(Layout, getClippingType);
    REG(Layout, setLayoutType);
    REG(Layout, getLayoutType);
    REG(Layout, requestDoLayout);
    REG(Layout, doLayout);
    REG(Layout, getDescription);
    tolua_endmodule(L);

    engineClass<LayoutParameter>(L, "LayoutParameter", "CCObject");
    tolua_beginmodule(L, "LayoutParameter");
    REG(LayoutParameter, create);
    REG(LayoutParameter, setMargin);
    tolua_function(L, "setMargin", tolua_CocoStudio_LayoutParameter_setMargin01);
    REG(LayoutParameter, getMargin);
    REG(LayoutParameter, getLayoutType);
    tolua_endmodule(L);

    engineClass<LinearLayoutParameter>(L, "LinearLayoutParameter", "LayoutParameter");
    tolua_beginmodule(L, "LinearLayoutParameter");
    REG(LinearLayoutParameter, create);
    REG(LinearLayoutParameter, setGravity);
    REG(LinearLayoutParameter, getGravity);
    tolua_endmodule(L);

    engineClass<RelativeLayoutParameter>(L, "RelativeLayoutParameter", "LayoutParameter");
    tolua_beginmodule(L, "RelativeLayoutParameter");
    REG(RelativeLayoutParameter, create);
    REG(RelativeLayoutParameter, setAlign);
    REG(RelativeLayoutParameter, getAlign);
    REG(RelativeLayoutParameter, setRelativeToWidgetName);
    REG(RelativeLayoutParameter, getRelativeToWidgetName);
    REG(RelativeLayoutParameter, setRelativeName);
    REG(RelativeLayoutParameter, getRelativeName);
    tolua_endmodule(L);
}

void openUIHelper(lua_State* L) {
    tolua_cclass(L, "UIHelper", "UIHelper", "", nullptr);
    tolua_beginmodule(L, "UIHelper");
    REG(UIHelper, seekWidgetByTag);
    REG(UIHelper, seekWidgetByName);
    REG(UIHelper, seekWidgetByRelativeName);
    REG(UIHelper, seekActionWidgetByActionTag);
    tolua_endmodule(L);
}

}  // namespace bindings
