// Touch: CCTouch, CCEvent, CCSet, the touch dispatcher, the GL view's touch
// entry points (arrays as tables), the layer's touch operations with its
// script touch handler, and the node's touch conversions.
#include <climits>
#include <vector>

#include "bindings/shapes.h"
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCLayer.h"
#include "engine/CCNode.h"
#include "engine/CCSet.h"
#include "engine/CCTouch.h"
#include "engine/CCTouchDispatcher.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushCopy;
using bindings::pushObject;
using bindings::toFloat;
using bindings::toInt;
using bindings::toObject;
using bindings::toSelf;

namespace {

// ---- CCTouch ----

// A new touch, autoreleased: a script that keeps it retains it.
int tolua_Cocos2d_CCTouch_new00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTouch").end()) return args.raise("new");
    CCTouch* touch = new CCTouch();
    touch->autorelease();
    return pushObject(L, touch, "CCTouch");
}

#define TOUCH_POINT(method) BIND_GET_COPY(CCTouch, "const CCTouch", method, "CCPoint")
TOUCH_POINT(getLocation)
TOUCH_POINT(getPreviousLocation)
TOUCH_POINT(getStartLocation)
TOUCH_POINT(getDelta)
TOUCH_POINT(getLocationInView)
TOUCH_POINT(getPreviousLocationInView)
TOUCH_POINT(getStartLocationInView)
#undef TOUCH_POINT
BIND_GET(CCTouch, "const CCTouch", getID)

int tolua_Cocos2d_CCTouch_setTouchInfo00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTouch").number().number().number().end()) return args.raise("setTouchInfo");
    toSelf<CCTouch>(L, "setTouchInfo")->setTouchInfo(toInt(L, 2), toFloat(L, 3), toFloat(L, 4));
    return 0;
}

// ---- CCSet ----

BIND_CREATE(CCSet)

BIND_GET(CCSet, "const CCSet", count)
BIND_CALL(CCSet, removeAllObjects)
BIND_GET_OBJECT(CCSet, anyObject, "CCObject")

// copy and mutableCopy: the reference the copy comes with counts as the
// script's own retain, so the script's one release is let through.
#define SET_COPY(method)                                                        \
    int tolua_Cocos2d_CCSet_##method##00(lua_State* L) {                        \
        Args args(L);                                                           \
        if (!args.self("CCSet").end()) return args.raise(#method);              \
        CCSet* copy = toSelf<CCSet>(L, #method)->method();                      \
        toluafix_add_script_retains(L, copy, 1);                                \
        return pushObject(L, copy, "CCSet");                                    \
    }
SET_COPY(copy)
SET_COPY(mutableCopy)
#undef SET_COPY

BIND_SET_OBJECT(CCSet, addObject, CCObject)
BIND_SET_OBJECT(CCSet, removeObject, CCObject)

int tolua_Cocos2d_CCSet_containsObject00(lua_State* L) {
    Args args(L);
    if (!args.self("const CCSet").object("CCObject").end()) return args.raise("containsObject");
    return push(L, toSelf<const CCSet>(L, "containsObject")->containsObject(toObject<CCObject>(L, 2)));
}

// ---- CCTouchDispatcher ----

BIND_GET(CCTouchDispatcher, "const CCTouchDispatcher", isDispatchEvents)
BIND_SET_BOOL(CCTouchDispatcher, setDispatchEvents)

BIND_GET_OBJECT(CCDirector, getTouchDispatcher, "CCTouchDispatcher")

// ---- the GL view ----

int tolua_Cocos2d_CCEGLView_sharedOpenGLView00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCEGLView").end()) return args.raise("sharedOpenGLView");
    return bindings::pushPlain(L, CCEGLView::sharedOpenGLView(), "CCEGLView");
}

// view:handleTouchesBegin(num, {id, ...}, {x, ...}, {y, ...}): each table
// holds at least num numbers; points in frame pixels, y downward.
#define VIEW_TOUCHES(method)                                                                \
    int tolua_Cocos2d_CCEGLViewProtocol_##method##00(lua_State * L) {                       \
        Args args(L);                                                                       \
        args.self("CCEGLViewProtocol").number();                                            \
        const int num = toInt(L, 2) > 0 ? toInt(L, 2) : 0;                                  \
        if (!args.numbers(num).numbers(num).numbers(num).end()) return args.raise(#method); \
        CCEGLView* self = toSelf<CCEGLView>(L, #method);                                    \
        std::vector<int> ids(static_cast<size_t>(num));                                     \
        std::vector<float> xs(static_cast<size_t>(num));                                    \
        std::vector<float> ys(static_cast<size_t>(num));                                    \
        for (int i = 0; i < num; ++i) {                                                     \
            ids[i] = cocos2d::luaNumberToInt(tolua_tofieldnumber(L, 3, i + 1, 0));          \
            xs[i] = static_cast<float>(tolua_tofieldnumber(L, 4, i + 1, 0));                \
            ys[i] = static_cast<float>(tolua_tofieldnumber(L, 5, i + 1, 0));                \
        }                                                                                   \
        self->method(num, ids.data(), xs.data(), ys.data());                                \
        return 0;                                                                           \
    }
VIEW_TOUCHES(handleTouchesBegin)
VIEW_TOUCHES(handleTouchesMove)
VIEW_TOUCHES(handleTouchesEnd)
VIEW_TOUCHES(handleTouchesCancel)
#undef VIEW_TOUCHES

// ---- CCLayer ----

// registerScriptTouchHandler(handler [, isMultiTouches [, priority [, swallowsTouches]]])
int tolua_Cocos2d_CCLayer_registerScriptTouchHandler00(lua_State* L) {
    Args args(L);
    if (!args.self("CCLayer").function().optBoolean().optNumber().optBoolean().end()) {
        return args.raise("registerScriptTouchHandler");
    }
    CCLayer* self = toSelf<CCLayer>(L, "registerScriptTouchHandler");
    const int handler = bindings::toHandler(L, 2);
    self->registerScriptTouchHandler(handler, bindings::toBool(L, 3), toInt(L, 4, INT_MIN), bindings::toBool(L, 5));
    return 0;
}

BIND_CALL(CCLayer, unregisterScriptTouchHandler)
BIND_GET(CCLayer, "CCLayer", isTouchEnabled)
BIND_SET_BOOL(CCLayer, setTouchEnabled)
BIND_GET(CCLayer, "CCLayer", getTouchMode)
BIND_GET(CCLayer, "CCLayer", getTouchPriority)
BIND_SET_INT(CCLayer, setTouchPriority)
BIND_CALL(CCLayer, registerWithTouchDispatcher)

// Modes other than all at once and one by one are refused.
int tolua_Cocos2d_CCLayer_setTouchMode00(lua_State* L) {
    Args args(L);
    if (!args.self("CCLayer").number().end()) return args.raise("setTouchMode");
    CCLayer* self = toSelf<CCLayer>(L, "setTouchMode");
    const int mode = toInt(L, 2);
    if (mode == kCCTouchesAllAtOnce || mode == kCCTouchesOneByOne) self->setTouchMode(static_cast<ccTouchesMode>(mode));
    return 0;
}

// ---- CCNode ----

#define NODE_TOUCH(method)                                                            \
    int tolua_Cocos2d_CCNode_##method##00(lua_State * L) {                            \
        Args args(L);                                                                 \
        if (!args.self("CCNode").object("CCTouch").end()) return args.raise(#method); \
        CCNode* self = toSelf<CCNode>(L, #method);                                    \
        return pushCopy(L, self->method(toObject<CCTouch>(L, 2)), "CCPoint");         \
    }
NODE_TOUCH(convertTouchToNodeSpace)
NODE_TOUCH(convertTouchToNodeSpaceAR)
#undef NODE_TOUCH

}  // namespace

namespace bindings {

void openTouchClasses(lua_State* L) {
    engineClass<CCTouch>(L, "CCTouch", "CCObject");
    tolua_beginmodule(L, "CCTouch");
    REG(CCTouch, new);
    REG(CCTouch, getLocation);
    REG(CCTouch, getPreviousLocation);
    REG(CCTouch, getStartLocation);
    REG(CCTouch, getDelta);
    REG(CCTouch, getLocationInView);
    REG(CCTouch, getPreviousLocationInView);
    REG(CCTouch, getStartLocationInView);
    REG(CCTouch, setTouchInfo);
    REG(CCTouch, getID);
    tolua_endmodule(L);

    engineClass<CCEvent>(L, "CCEvent", "CCObject");

    engineClass<CCSet>(L, "CCSet", "CCObject");
    tolua_beginmodule(L, "CCSet");
    REG(CCSet, create);
    REG(CCSet, count);
    REG(CCSet, addObject);
    REG(CCSet, removeObject);
    REG(CCSet, removeAllObjects);
    REG(CCSet, containsObject);
    REG(CCSet, anyObject);
    REG(CCSet, copy);
    REG(CCSet, mutableCopy);
    tolua_endmodule(L);

    engineClass<CCTouchDispatcher>(L, "CCTouchDispatcher", "CCObject");
    tolua_beginmodule(L, "CCTouchDispatcher");
    REG(CCTouchDispatcher, isDispatchEvents);
    REG(CCTouchDispatcher, setDispatchEvents);
    tolua_endmodule(L);

    // The view is no engine object: plain handles of the one view.
    tolua_cclass(L, "CCEGLViewProtocol", "CCEGLViewProtocol", "", nullptr);
    tolua_beginmodule(L, "CCEGLViewProtocol");
    REG(CCEGLViewProtocol, handleTouchesBegin);
    REG(CCEGLViewProtocol, handleTouchesMove);
    REG(CCEGLViewProtocol, handleTouchesEnd);
    REG(CCEGLViewProtocol, handleTouchesCancel);
    tolua_endmodule(L);
    tolua_cclass(L, "CCEGLView", "CCEGLView", "CCEGLViewProtocol", nullptr);
    tolua_beginmodule(L, "CCEGLView");
    REG(CCEGLView, sharedOpenGLView);
    tolua_endmodule(L);

    tolua_beginmodule(L, "CCLayer");
    REG(CCLayer, registerScriptTouchHandler);
    REG(CCLayer, unregisterScriptTouchHandler);
    REG(CCLayer, isTouchEnabled);
    REG(CCLayer, setTouchEnabled);
    REG(CCLayer, setTouchMode);
    REG(CCLayer, getTouchMode);
    REG(CCLayer, setTouchPriority);
    REG(CCLayer, getTouchPriority);
    REG(CCLayer, registerWithTouchDispatcher);
    tolua_endmodule(L);

    tolua_beginmodule(L, "CCNode");
    REG(CCNode, convertTouchToNodeSpace);
    REG(CCNode, convertTouchToNodeSpaceAR);
    tolua_endmodule(L);

    tolua_beginmodule(L, "CCDirector");
    REG(CCDirector, getTouchDispatcher);
    tolua_endmodule(L);
}

}  // namespace bindings
