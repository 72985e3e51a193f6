// CCControl and CCControlButton for scripts, with the control states and
// events as globals. A control's script handler gets ("", control, event),
// the control as a CCObject that scripts cast to its class.
#define BIND_UNIT Extensions
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCString.h"
#include "engine/CCTouch.h"
#include "engine/extensions/CCControlButton.h"
#include "engine/gui/CCScale9Sprite.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toObject;
using bindings::toText;
using bindings::toUInt32;
using bindings::toValue;

namespace {

constexpr const char* kControl = "CCControl";
constexpr const char* kButton = "CCControlButton";

// ---- CCControl ----

BIND_SET_BOOL(CCControl, setEnabled)
BIND_GET(CCControl, kControl, isEnabled)
BIND_SET_BOOL(CCControl, setSelected)
BIND_GET(CCControl, kControl, isSelected)
BIND_SET_BOOL(CCControl, setHighlighted)
BIND_GET(CCControl, kControl, isHighlighted)
BIND_GET(CCControl, kControl, hasVisibleParents)
BIND_GET(CCControl, kControl, getState)
BIND_CALL(CCControl, needsLayout)
BIND_SET_INT(CCControl, setDefaultTouchPriority)
BIND_GET(CCControl, kControl, getDefaultTouchPriority)

int tolua_Extensions_CCControl_create00(lua_State* L) { return bindings::create<CCControl>(L, kControl); }

int tolua_Extensions_CCControl_sendActionsForControlEvents00(lua_State* L) {
    Args args(L);
    if (!args.self(kControl).number().end()) return args.raise("sendActionsForControlEvents");
    bindings::toSelf<CCControl>(L, "sendActionsForControlEvents")->sendActionsForControlEvents(toUInt32(L, 2));
    return 0;
}

int tolua_Extensions_CCControl_isTouchInside00(lua_State* L) {
    Args args(L);
    if (!args.self(kControl).object("CCTouch").end()) return args.raise("isTouchInside");
    CCTouch* touch = toObject<CCTouch>(L, 2);
    if (!touch) return luaL_error(L, "CCControl:isTouchInside needs a touch");
    return push(L, bindings::toSelf<CCControl>(L, "isTouchInside")->isTouchInside(touch));
}

int tolua_Extensions_CCControl_getTouchLocation00(lua_State* L) {
    Args args(L);
    if (!args.self(kControl).object("CCTouch").end()) return args.raise("getTouchLocation");
    CCTouch* touch = toObject<CCTouch>(L, 2);
    if (!touch) return luaL_error(L, "CCControl:getTouchLocation needs a touch");
    return bindings::pushCopy(L, bindings::toSelf<CCControl>(L, "getTouchLocation")->getTouchLocation(touch),
                              "CCPoint");
}

// addHandleOfControlEvent(function, events): each event of the mask calls
// the function, replacing what it called before.
int tolua_Extensions_CCControl_addHandleOfControlEvent00(lua_State* L) {
    Args args(L);
    if (!args.self(kControl).function().number().end()) return args.raise("addHandleOfControlEvent");
    CCControl* self = bindings::toSelf<CCControl>(L, "addHandleOfControlEvent");
    self->addHandleOfControlEvent(bindings::toHandler(L, 2), toUInt32(L, 3));
    return 0;
}

int tolua_Extensions_CCControl_removeHandleOfControlEvent00(lua_State* L) {
    Args args(L);
    if (!args.self(kControl).number().end()) return args.raise("removeHandleOfControlEvent");
    bindings::toSelf<CCControl>(L, "removeHandleOfControlEvent")->removeHandleOfControlEvent(toUInt32(L, 2));
    return 0;
}

// ---- CCControlButton ----

int tolua_Extensions_CCControlButton_create00(lua_State* L) { return bindings::create<CCControlButton>(L, kButton); }

// create(backgroundSprite)
int tolua_Extensions_CCControlButton_create01(lua_State* L) {
    Args args(L);
    if (!args.cls(kButton).object("CCScale9Sprite").end()) return tolua_Extensions_CCControlButton_create00(L);
    return pushObject(L, CCControlButton::create(toObject<CCScale9Sprite>(L, 2)), kButton);
}

// create(label, backgroundSprite)
int tolua_Extensions_CCControlButton_create02(lua_State* L) {
    Args args(L);
    if (!args.cls(kButton).object("CCNode").object("CCScale9Sprite").end()) {
        return tolua_Extensions_CCControlButton_create01(L);
    }
    return pushObject(L, CCControlButton::create(toObject<CCNode>(L, 2), toObject<CCScale9Sprite>(L, 3)), kButton);
}

// create(title, fontName, fontSize)
int tolua_Extensions_CCControlButton_create03(lua_State* L) {
    Args args(L);
    if (!args.cls(kButton).text().text().number().end()) return tolua_Extensions_CCControlButton_create02(L);
    return pushObject(L, CCControlButton::create(toText(L, 2), toText(L, 3), bindings::toFloat(L, 4)), kButton);
}

CCControlButton* button(lua_State* L, const char* name) { return bindings::toSelf<CCControlButton>(L, name); }

// A method of (state) giving an engine object under `type`.
template <class Get>
int objectForState(lua_State* L, const char* name, const char* type, Get get) {
    Args args(L);
    if (!args.self(kButton).number().end()) return args.raise(name);
    return pushObject(L, get(button(L, name), toUInt32(L, 2)), type);
}

// A method of (object, state); nil passes as null.
template <class V, class Set>
int setObjectForState(lua_State* L, const char* name, const char* type, Set set) {
    Args args(L);
    if (!args.self(kButton).object(type).number().end()) return args.raise(name);
    set(button(L, name), toObject<V>(L, 2), toUInt32(L, 3));
    return 0;
}

int tolua_Extensions_CCControlButton_getTitleForState00(lua_State* L) {
    return objectForState(L, "getTitleForState", "CCString",
                          [](CCControlButton* b, CCControlState s) { return b->getTitleForState(s); });
}

// setTitleForState(CCString | string, state)
int tolua_Extensions_CCControlButton_setTitleForState00(lua_State* L) {
    return setObjectForState<CCString>(
        L, "setTitleForState", "CCString",
        [](CCControlButton* b, CCString* title, CCControlState s) { b->setTitleForState(title, s); });
}

int tolua_Extensions_CCControlButton_setTitleForState01(lua_State* L) {
    Args args(L);
    if (!args.self(kButton).text().number().end() || lua_type(L, 2) != LUA_TSTRING) {
        return tolua_Extensions_CCControlButton_setTitleForState00(L);
    }
    button(L, "setTitleForState")->setTitleForState(CCString::create(bindings::toString(L, 2)), toUInt32(L, 3));
    return 0;
}

int tolua_Extensions_CCControlButton_getTitleColorForState00(lua_State* L) {
    Args args(L);
    if (!args.self(kButton).number().end()) return args.raise("getTitleColorForState");
    return bindings::pushCopy(L, button(L, "getTitleColorForState")->getTitleColorForState(toUInt32(L, 2)),
                              "ccColor3B");
}

int tolua_Extensions_CCControlButton_setTitleColorForState00(lua_State* L) {
    Args args(L);
    if (!args.self(kButton).value("const ccColor3B").number().end()) return args.raise("setTitleColorForState");
    button(L, "setTitleColorForState")->setTitleColorForState(toValue<ccColor3B>(L, 2), toUInt32(L, 3));
    return 0;
}

int tolua_Extensions_CCControlButton_getTitleLabelForState00(lua_State* L) {
    return objectForState(L, "getTitleLabelForState", "CCNode",
                          [](CCControlButton* b, CCControlState s) { return b->getTitleLabelForState(s); });
}

int tolua_Extensions_CCControlButton_setTitleLabelForState00(lua_State* L) {
    return setObjectForState<CCNode>(
        L, "setTitleLabelForState", "CCNode",
        [](CCControlButton* b, CCNode* label, CCControlState s) { b->setTitleLabelForState(label, s); });
}

int tolua_Extensions_CCControlButton_setTitleTTFForState00(lua_State* L) {
    Args args(L);
    if (!args.self(kButton).text().number().end()) return args.raise("setTitleTTFForState");
    button(L, "setTitleTTFForState")->setTitleTTFForState(toText(L, 2), toUInt32(L, 3));
    return 0;
}

int tolua_Extensions_CCControlButton_getTitleTTFForState00(lua_State* L) {
    Args args(L);
    if (!args.self(kButton).number().end()) return args.raise("getTitleTTFForState");
    return push(L, button(L, "getTitleTTFForState")->getTitleTTFForState(toUInt32(L, 2)));
}

int tolua_Extensions_CCControlButton_setTitleTTFSizeForState00(lua_State* L) {
    Args args(L);
    if (!args.self(kButton).number().number().end()) return args.raise("setTitleTTFSizeForState");
    button(L, "setTitleTTFSizeForState")->setTitleTTFSizeForState(bindings::toFloat(L, 2), toUInt32(L, 3));
    return 0;
}

int tolua_Extensions_CCControlButton_getTitleTTFSizeForState00(lua_State* L) {
    Args args(L);
    if (!args.self(kButton).number().end()) return args.raise("getTitleTTFSizeForState");
    return push(L, button(L, "getTitleTTFSizeForState")->getTitleTTFSizeForState(toUInt32(L, 2)));
}

int tolua_Extensions_CCControlButton_getBackgroundSpriteForState00(lua_State* L) {
    return objectForState(L, "getBackgroundSpriteForState", "CCScale9Sprite",
                          [](CCControlButton* b, CCControlState s) { return b->getBackgroundSpriteForState(s); });
}

int tolua_Extensions_CCControlButton_setBackgroundSpriteForState00(lua_State* L) {
    return setObjectForState<CCScale9Sprite>(
        L, "setBackgroundSpriteForState", "CCScale9Sprite",
        [](CCControlButton* b, CCScale9Sprite* sprite, CCControlState s) { b->setBackgroundSpriteForState(sprite, s); });
}

int tolua_Extensions_CCControlButton_setBackgroundSpriteFrameForState00(lua_State* L) {
    return setObjectForState<CCSpriteFrame>(
        L, "setBackgroundSpriteFrameForState", "CCSpriteFrame",
        [](CCControlButton* b, CCSpriteFrame* frame, CCControlState s) {
            b->setBackgroundSpriteFrameForState(frame, s);
        });
}

BIND_GET_OBJECT(CCControlButton, getCurrentTitle, "CCString")
BIND_GET_VIEW(CCControlButton, kButton, getCurrentTitleColor, "const ccColor3B")
BIND_GET_OBJECT(CCControlButton, getTitleLabel, "CCNode")
BIND_SET_OBJECT(CCControlButton, setTitleLabel, CCNode)
BIND_GET_OBJECT(CCControlButton, getBackgroundSprite, "CCScale9Sprite")
BIND_SET_OBJECT(CCControlButton, setBackgroundSprite, CCScale9Sprite)
BIND_SET_BOOL(CCControlButton, setAdjustBackgroundImage)
BIND_GET(CCControlButton, kButton, doesAdjustBackgroundImage)
BIND_SET_BOOL(CCControlButton, setZoomOnTouchDown)
BIND_GET(CCControlButton, kButton, getZoomOnTouchDown)
BIND_SET_VALUE(CCControlButton, setPreferredSize, CCSize)
BIND_GET_VIEW(CCControlButton, kButton, getPreferredSize, "const CCSize")
BIND_SET_VALUE(CCControlButton, setLabelAnchorPoint, CCPoint)
BIND_GET_VIEW(CCControlButton, kButton, getLabelAnchorPoint, "const CCPoint")
BIND_GET(CCControlButton, kButton, getHorizontalOrigin)
BIND_GET(CCControlButton, kButton, getVerticalMargin)
BIND_GET(CCControlButton, kButton, isPushed)

int tolua_Extensions_CCControlButton_setMargins00(lua_State* L) {
    Args args(L);
    if (!args.self(kButton).number().number().end()) return args.raise("setMargins");
    button(L, "setMargins")->setMargins(bindings::toInt(L, 2), bindings::toInt(L, 3));
    return 0;
}

constexpr bindings::Constant kControlConstants[] = {
    BIND_CONSTANT(CCControlEventTouchDown),      BIND_CONSTANT(CCControlEventTouchDragInside),
    BIND_CONSTANT(CCControlEventTouchDragOutside), BIND_CONSTANT(CCControlEventTouchDragEnter),
    BIND_CONSTANT(CCControlEventTouchDragExit),  BIND_CONSTANT(CCControlEventTouchUpInside),
    BIND_CONSTANT(CCControlEventTouchUpOutside), BIND_CONSTANT(CCControlEventTouchCancel),
    BIND_CONSTANT(CCControlEventValueChanged),   BIND_CONSTANT(CCControlStateNormal),
    BIND_CONSTANT(CCControlStateHighlighted),    BIND_CONSTANT(CCControlStateDisabled),
    BIND_CONSTANT(CCControlStateSelected),
};

}  // namespace

namespace bindings {

void openControlClasses(lua_State* L) {
    openConstants(L, kControlConstants);

    engineClass<CCControl>(L, kControl, "CCLayerRGBA");
    tolua_beginmodule(L, kControl);
    REG(CCControl, create);
    REG(CCControl, setEnabled);
    REG(CCControl, isEnabled);
    REG(CCControl, setSelected);
    REG(CCControl, isSelected);
    REG(CCControl, setHighlighted);
    REG(CCControl, isHighlighted);
    REG(CCControl, hasVisibleParents);
    REG(CCControl, getState);
    REG(CCControl, needsLayout);
    REG(CCControl, setDefaultTouchPriority);
    REG(CCControl, getDefaultTouchPriority);
    REG(CCControl, sendActionsForControlEvents);
    REG(CCControl, isTouchInside);
    REG(CCControl, getTouchLocation);
    REG(CCControl, addHandleOfControlEvent);
    REG(CCControl, removeHandleOfControlEvent);
    tolua_endmodule(L);

    engineClass<CCControlButton>(L, kButton, kControl);
    tolua_beginmodule(L, kButton);
    REG(CCControlButton, create);
    tolua_function(L, "create", tolua_Extensions_CCControlButton_create01);
    tolua_function(L, "create", tolua_Extensions_CCControlButton_create02);
    tolua_function(L, "create", tolua_Extensions_CCControlButton_create03);
    REG(CCControlButton, getTitleForState);
    REG(CCControlButton, setTitleForState);
    tolua_function(L, "setTitleForState", tolua_Extensions_CCControlButton_setTitleForState01);
    REG(CCControlButton, getTitleColorForState);
    REG(CCControlButton, setTitleColorForState);
    REG(CCControlButton, getTitleLabelForState);
    REG(CCControlButton, setTitleLabelForState);
    REG(CCControlButton, setTitleTTFForState);
    REG(CCControlButton, getTitleTTFForState);
    REG(CCControlButton, setTitleTTFSizeForState);
    REG(CCControlButton, getTitleTTFSizeForState);
    REG(CCControlButton, getBackgroundSpriteForState);
    REG(CCControlButton, setBackgroundSpriteForState);
    REG(CCControlButton, setBackgroundSpriteFrameForState);
    REG(CCControlButton, getCurrentTitle);
    REG(CCControlButton, getCurrentTitleColor);
    REG(CCControlButton, getTitleLabel);
    REG(CCControlButton, setTitleLabel);
    REG(CCControlButton, getBackgroundSprite);
    REG(CCControlButton, setBackgroundSprite);
    REG(CCControlButton, setAdjustBackgroundImage);
    REG(CCControlButton, doesAdjustBackgroundImage);
    REG(CCControlButton, setZoomOnTouchDown);
    REG(CCControlButton, getZoomOnTouchDown);
    REG(CCControlButton, setPreferredSize);
    REG(CCControlButton, getPreferredSize);
    REG(CCControlButton, setLabelAnchorPoint);
    REG(CCControlButton, getLabelAnchorPoint);
    REG(CCControlButton, setMargins);
    REG(CCControlButton, getHorizontalOrigin);
    REG(CCControlButton, getVerticalMargin);
    REG(CCControlButton, isPushed);
    tolua_endmodule(L);
}

}  // namespace bindings
