// Touches of the widgets: TouchGroup, the layer a widget tree lives in, and
// the widgets' touch phases called by scripts.
#define BIND_UNIT CocoStudio
#include "bindings/shapes.h"
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "engine/CCTouch.h"
#include "engine/gui/UITouchGroup.h"

using namespace cocos2d;
using namespace cocos2d::ui;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toObject;
using bindings::toSelf;

namespace {

// (touch, event): a phase with no touch is nothing (false for a begin).
#define BIND_TOUCH_BEGAN(Class, method)                                                               \
    int BIND_NAME(Class, method)(lua_State * L) {                                                     \
        Args args(L);                                                                                 \
        if (!args.self(#Class).object("CCTouch").object("CCEvent").end()) return args.raise(#method); \
        Class* self = toSelf<Class>(L, #method);                                                      \
        CCTouch* touch = toObject<CCTouch>(L, 2);                                                     \
        return push(L, touch ? self->method(touch, toObject<CCEvent>(L, 3)) : false);                 \
    }

#define BIND_TOUCH_PHASE(Class, method)                                                               \
    int BIND_NAME(Class, method)(lua_State * L) {                                                     \
        Args args(L);                                                                                 \
        if (!args.self(#Class).object("CCTouch").object("CCEvent").end()) return args.raise(#method); \
        Class* self = toSelf<Class>(L, #method);                                                      \
        if (CCTouch* touch = toObject<CCTouch>(L, 2)) self->method(touch, toObject<CCEvent>(L, 3));   \
        return 0;                                                                                     \
    }

BIND_TOUCH_BEGAN(Widget, onTouchBegan)
BIND_TOUCH_PHASE(Widget, onTouchMoved)
BIND_TOUCH_PHASE(Widget, onTouchEnded)
BIND_TOUCH_PHASE(Widget, onTouchCancelled)

BIND_CREATE(TouchGroup)
BIND_GET_OBJECT(TouchGroup, getRootWidget, "Widget")
BIND_CALL(TouchGroup, clear)
BIND_TOUCH_BEGAN(TouchGroup, ccTouchBegan)
BIND_TOUCH_PHASE(TouchGroup, ccTouchMoved)
BIND_TOUCH_PHASE(TouchGroup, ccTouchEnded)
BIND_TOUCH_PHASE(TouchGroup, ccTouchCancelled)

int tolua_CocoStudio_TouchGroup_addWidget00(lua_State* L) {
    Args args(L);
    if (!args.self("TouchGroup").object("Widget").end()) return args.raise("addWidget");
    toSelf<TouchGroup>(L, "addWidget")->addWidget(toObject<Widget>(L, 2));
    return 0;
}

int tolua_CocoStudio_TouchGroup_removeWidget00(lua_State* L) {
    Args args(L);
    if (!args.self("TouchGroup").object("Widget").end()) return args.raise("removeWidget");
    toSelf<TouchGroup>(L, "removeWidget")->removeWidget(toObject<Widget>(L, 2));
    return 0;
}

int tolua_CocoStudio_TouchGroup_getWidgetByTag00(lua_State* L) {
    Args args(L);
    if (!args.self("TouchGroup").number().end()) return args.raise("getWidgetByTag");
    return pushObject(L, toSelf<TouchGroup>(L, "getWidgetByTag")->getWidgetByTag(bindings::toInt(L, 2)), "Widget");
}

int tolua_CocoStudio_TouchGroup_getWidgetByName00(lua_State* L) {
    Args args(L);
    if (!args.self("TouchGroup").text().end()) return args.raise("getWidgetByName");
    return pushObject(L, toSelf<TouchGroup>(L, "getWidgetByName")->getWidgetByName(bindings::toText(L, 2)), "Widget");
}

}  // namespace

namespace bindings {

void openWidgetTouchPhases(lua_State* L) {
    REG(Widget, onTouchBegan);
    REG(Widget, onTouchMoved);
    REG(Widget, onTouchEnded);
    REG(Widget, onTouchCancelled);
}

void openTouchGroup(lua_State* L) {
    engineClass<TouchGroup>(L, "TouchGroup", "CCLayer");
    tolua_beginmodule(L, "TouchGroup");
    REG(TouchGroup, create);
    REG(TouchGroup, addWidget);
    REG(TouchGroup, removeWidget);
    REG(TouchGroup, getWidgetByTag);
    REG(TouchGroup, getWidgetByName);
    REG(TouchGroup, getRootWidget);
    REG(TouchGroup, clear);
    REG(TouchGroup, ccTouchBegan);
    REG(TouchGroup, ccTouchMoved);
    REG(TouchGroup, ccTouchEnded);
    REG(TouchGroup, ccTouchCancelled);
    tolua_endmodule(L);
}

}  // namespace bindings
