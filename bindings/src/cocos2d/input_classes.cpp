// The keypad and the accelerometer (the dispatcher, the sensor's interval,
// the layer's enabling and script handlers), the touch dispatcher's calls
// on layers, and the layer multiplex.
#include <climits>

#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCAccelerometer.h"
#include "engine/CCArray.h"
#include "engine/CCDirector.h"
#include "engine/CCKeypadDispatcher.h"
#include "engine/CCLayer.h"
#include "engine/CCTouchDispatcher.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toInt;
using bindings::toObject;
using bindings::toSelf;

namespace {

// ---- CCLayer: keypad and accelerometer ----

BIND_GET(CCLayer, "CCLayer", isKeypadEnabled)
BIND_SET_BOOL(CCLayer, setKeypadEnabled)
BIND_CALL(CCLayer, unregisterScriptKeypadHandler)
BIND_GET(CCLayer, "CCLayer", isAccelerometerEnabled)
BIND_SET_BOOL(CCLayer, setAccelerometerEnabled)
BIND_CALL(CCLayer, unregisterScriptAccelerateHandler)

#define LAYER_HANDLER(method)                                                   \
    int tolua_Cocos2d_CCLayer_##method##00(lua_State * L) {                     \
        Args args(L);                                                           \
        if (!args.self("CCLayer").function().end()) return args.raise(#method); \
        toSelf<CCLayer>(L, #method)->method(bindings::toHandler(L, 2));         \
        return 0;                                                               \
    }
LAYER_HANDLER(registerScriptKeypadHandler)
LAYER_HANDLER(registerScriptAccelerateHandler)
#undef LAYER_HANDLER

int tolua_Cocos2d_CCLayer_setAccelerometerInterval00(lua_State* L) {
    Args args(L);
    if (!args.self("CCLayer").number().end()) return args.raise("setAccelerometerInterval");
    toSelf<CCLayer>(L, "setAccelerometerInterval")->setAccelerometerInterval(bindings::toNumber(L, 2));
    return 0;
}

// ---- CCKeypadDispatcher ----

BIND_GET_OBJECT(CCDirector, getKeypadDispatcher, "CCKeypadDispatcher")

#define KEYPAD_LAYER(method)                                                                      \
    int tolua_Cocos2d_CCKeypadDispatcher_##method##00(lua_State * L) {                            \
        Args args(L);                                                                             \
        if (!args.self("CCKeypadDispatcher").object("CCLayer").end()) return args.raise(#method); \
        toSelf<CCKeypadDispatcher>(L, #method)->method(toObject<CCLayer>(L, 2));                  \
        return 0;                                                                                 \
    }
KEYPAD_LAYER(addDelegate)
KEYPAD_LAYER(removeDelegate)
KEYPAD_LAYER(forceAddDelegate)
KEYPAD_LAYER(forceRemoveDelegate)
#undef KEYPAD_LAYER

// Messages other than back and menu are dropped (false).
int tolua_Cocos2d_CCKeypadDispatcher_dispatchKeypadMSG00(lua_State* L) {
    Args args(L);
    if (!args.self("CCKeypadDispatcher").number().end()) return args.raise("dispatchKeypadMSG");
    CCKeypadDispatcher* self = toSelf<CCKeypadDispatcher>(L, "dispatchKeypadMSG");
    return push(L, self->dispatchKeypadMSG(static_cast<ccKeypadMSGType>(toInt(L, 2))));
}

// ---- CCAccelerometer (a plain handle: the director owns it) ----

int tolua_Cocos2d_CCDirector_getAccelerometer00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDirector").end()) return args.raise("getAccelerometer");
    return bindings::pushPlain(L, toSelf<CCDirector>(L, "getAccelerometer")->getAccelerometer(), "CCAccelerometer");
}

BIND_SET_FLOAT(CCAccelerometer, setAccelerometerInterval)

// ---- CCTouchDispatcher: the layers scripts hold are its delegates ----

int tolua_Cocos2d_CCTouchDispatcher_addStandardDelegate00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTouchDispatcher").object("CCLayer").number().end()) return args.raise("addStandardDelegate");
    toSelf<CCTouchDispatcher>(L, "addStandardDelegate")->addStandardDelegate(toObject<CCLayer>(L, 2), toInt(L, 3));
    return 0;
}

int tolua_Cocos2d_CCTouchDispatcher_addTargetedDelegate00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTouchDispatcher").object("CCLayer").number().boolean().end()) {
        return args.raise("addTargetedDelegate");
    }
    CCTouchDispatcher* self = toSelf<CCTouchDispatcher>(L, "addTargetedDelegate");
    self->addTargetedDelegate(toObject<CCLayer>(L, 2), toInt(L, 3), bindings::toBool(L, 4));
    return 0;
}

int tolua_Cocos2d_CCTouchDispatcher_removeDelegate00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTouchDispatcher").object("CCLayer").end()) return args.raise("removeDelegate");
    toSelf<CCTouchDispatcher>(L, "removeDelegate")->removeDelegate(toObject<CCLayer>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCTouchDispatcher_setPriority00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTouchDispatcher").number().object("CCLayer").end()) return args.raise("setPriority");
    toSelf<CCTouchDispatcher>(L, "setPriority")->setPriority(toInt(L, 2), toObject<CCLayer>(L, 3));
    return 0;
}

// The delegate's priority, or nil when it is not registered (an addition:
// the engine's handler objects stay native).
int tolua_Cocos2d_CCTouchDispatcher_getPriority00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTouchDispatcher").object("CCLayer").end()) return args.raise("getPriority");
    CCTouchHandler* handler = toSelf<CCTouchDispatcher>(L, "getPriority")->findHandler(toObject<CCLayer>(L, 2));
    if (!handler) {
        lua_pushnil(L);
        return 1;
    }
    return push(L, handler->getPriority());
}

BIND_CALL(CCTouchDispatcher, removeAllDelegates)

// ---- CCLayerMultiplex ----

BIND_CREATE(CCLayerMultiplex)

int tolua_Cocos2d_CCLayerMultiplex_createWithArray00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCLayerMultiplex").object("CCArray").end()) return args.raise("createWithArray");
    return pushObject(L, CCLayerMultiplex::createWithArray(toObject<CCArray>(L, 2)), "CCLayerMultiplex");
}

int tolua_Cocos2d_CCLayerMultiplex_createWithLayer00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCLayerMultiplex").object("CCLayer").end()) return args.raise("createWithLayer");
    return pushObject(L, CCLayerMultiplex::createWithLayer(toObject<CCLayer>(L, 2)), "CCLayerMultiplex");
}

BIND_SET_OBJECT(CCLayerMultiplex, addLayer, CCLayer)

// Indices that are negative or past the layers are refused by the multiplex.
#define MULTIPLEX_SWITCH(method)                                                                     \
    int tolua_Cocos2d_CCLayerMultiplex_##method##00(lua_State * L) {                                 \
        Args args(L);                                                                                \
        if (!args.self("CCLayerMultiplex").number().end()) return args.raise(#method);               \
        const double n = bindings::toNumber(L, 2);                                                   \
        const unsigned int index = n >= 0 && n < UINT_MAX ? static_cast<unsigned int>(n) : UINT_MAX; \
        toSelf<CCLayerMultiplex>(L, #method)->method(index);                                         \
        return 0;                                                                                    \
    }
MULTIPLEX_SWITCH(switchTo)
MULTIPLEX_SWITCH(switchToAndReleaseMe)
#undef MULTIPLEX_SWITCH

}  // namespace

namespace bindings {

void openInputClasses(lua_State* L) {
    static const Constant kKeypad[] = {
        BIND_CONSTANT(kTypeBackClicked),
        BIND_CONSTANT(kTypeMenuClicked),
    };
    openConstants(L, kKeypad);

    tolua_beginmodule(L, "CCLayer");
    REG(CCLayer, isKeypadEnabled);
    REG(CCLayer, setKeypadEnabled);
    REG(CCLayer, registerScriptKeypadHandler);
    REG(CCLayer, unregisterScriptKeypadHandler);
    REG(CCLayer, isAccelerometerEnabled);
    REG(CCLayer, setAccelerometerEnabled);
    REG(CCLayer, setAccelerometerInterval);
    REG(CCLayer, registerScriptAccelerateHandler);
    REG(CCLayer, unregisterScriptAccelerateHandler);
    tolua_endmodule(L);

    engineClass<CCKeypadDispatcher>(L, "CCKeypadDispatcher", "CCObject");
    tolua_beginmodule(L, "CCKeypadDispatcher");
    REG(CCKeypadDispatcher, addDelegate);
    REG(CCKeypadDispatcher, removeDelegate);
    REG(CCKeypadDispatcher, forceAddDelegate);
    REG(CCKeypadDispatcher, forceRemoveDelegate);
    REG(CCKeypadDispatcher, dispatchKeypadMSG);
    tolua_endmodule(L);

    tolua_cclass(L, "CCAccelerometer", "CCAccelerometer", "", nullptr);
    tolua_beginmodule(L, "CCAccelerometer");
    REG(CCAccelerometer, setAccelerometerInterval);
    tolua_endmodule(L);

    tolua_beginmodule(L, "CCDirector");
    REG(CCDirector, getKeypadDispatcher);
    REG(CCDirector, getAccelerometer);
    tolua_endmodule(L);

    tolua_beginmodule(L, "CCTouchDispatcher");
    REG(CCTouchDispatcher, addStandardDelegate);
    REG(CCTouchDispatcher, addTargetedDelegate);
    REG(CCTouchDispatcher, removeDelegate);
    REG(CCTouchDispatcher, removeAllDelegates);
    REG(CCTouchDispatcher, setPriority);
    REG(CCTouchDispatcher, getPriority);
    tolua_endmodule(L);

    engineClass<CCLayerMultiplex>(L, "CCLayerMultiplex", "CCLayer");
    tolua_beginmodule(L, "CCLayerMultiplex");
    REG(CCLayerMultiplex, create);
    REG(CCLayerMultiplex, createWithArray);
    REG(CCLayerMultiplex, createWithLayer);
    REG(CCLayerMultiplex, addLayer);
    REG(CCLayerMultiplex, switchTo);
    REG(CCLayerMultiplex, switchToAndReleaseMe);
    tolua_endmodule(L);
}

}  // namespace bindings
