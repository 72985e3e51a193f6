// The Lua script engine: the engine's script interface over one CCLuaStack.
#pragma once

#include "engine/CCScriptSupport.h"
#include "engine/lua/CCLuaStack.h"

namespace cocos2d {

class CCLuaEngine : public CCScriptEngineProtocol {
public:
    // The process's engine, created (and its stack built) at the first call.
    // Hand it to CCScriptEngineManager, which then owns it.
    static CCLuaEngine* defaultEngine();
    ~CCLuaEngine() override;

    CCLuaStack* getLuaStack() { return m_stack; }

    virtual void addSearchPath(const char* path);
    virtual void addLuaLoader(lua_CFunction func);

    ccScriptType getScriptType() override { return kScriptTypeLua; }
    void removeScriptObjectByCCObject(CCObject* pObj) override;
    void removeScriptHandler(int nHandler) override;
    int reallocateScriptHandler(int nHandler) override;
    int executeString(const char* codes) override;
    int executeScriptFile(const char* filename) override;
    int executeGlobalFunction(const char* functionName) override;
    int executeSchedule(int nHandler, float dt, CCNode* pNode = nullptr) override;
    // Calls the handler with the event name and, when given, the source
    // object pushed under its class name ("CCObject" when none is given).
    int executeEvent(int nHandler, const char* pEventName, CCObject* pEventSource = nullptr,
                     const char* pEventSourceClassName = nullptr) override;
    // Calls the handler with the array's elements: CCBool as a boolean,
    // CCInteger, CCFloat and CCDouble as numbers, CCString as a string, any
    // other object as a CCObject handle.
    int executeEventWithArgs(int nHandler, CCArray* pArgs) override;

    // A node event for the node's script handler, called with the event's
    // name: "enter", "exit", "enterTransitionFinish", "exitTransitionStart"
    // or "cleanup".
    int executeNodeEvent(CCNode* pNode, int nAction) override;

    // A notification for a script observer: its handler gets the name.
    int executeNotificationEvent(CCNotificationCenter* pNotificationCenter, const char* pszName) override;

    // A menu item's tap handler: (tag, item).
    int executeMenuItemEvent(CCMenuItem* pMenuItem) override;
    // A CCCallFunc's handler: no argument, or the node (CCCallFuncN).
    int executeCallFuncActionEvent(CCCallFunc* pAction, CCObject* pTarget = nullptr) override;
    // A layer's touch handler: (name, x, y) with GL points; its answer.
    int executeLayerTouchEvent(CCLayer* pLayer, int eventType, CCTouch* pTouch) override;
    // A layer's multi-touch handler: (name, {x1, y1, id1, x2, y2, id2, ...}).
    int executeLayerTouchesEvent(CCLayer* pLayer, int eventType, CCSet* pTouches) override;
    // A layer's keypad handler: ("backClicked" | "menuClicked").
    int executeLayerKeypadEvent(CCLayer* pLayer, int eventType) override;
    // A layer's accelerometer handler: (x, y, z, timestamp).
    int executeAccelerometerEvent(CCLayer* pLayer, CCAcceleration* pAccelerationValue) override;

    int executeFunctionByHandler(int nHandler, int numArgs);

private:
    CCLuaEngine() = default;
    bool init();

    CCLuaStack* m_stack = nullptr;
};

}  // namespace cocos2d
