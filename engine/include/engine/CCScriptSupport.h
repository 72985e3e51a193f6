// The interface between the engine and a script runtime (the Lua engine
// implements it), and the engine's script handler entries.
#pragma once

#include "engine/CCObject.h"
#include "engine/CCScriptHandlerRef.h"

namespace cocos2d {

class CCArray;
class CCNotificationCenter;
class CCTimer;
class CCMenuItem;
class CCCallFunc;
class CCLayer;
class CCSet;
class CCTouch;
class CCAcceleration;

enum ccScriptType { kScriptTypeNone = 0, kScriptTypeLua, kScriptTypeJavascript };

// A script function handed to the engine: an integer handler greater than 0.
// The entry holds it, and releases it when it goes.
class CCScriptHandlerEntry : public CCObject {
public:
    static CCScriptHandlerEntry* create(int nHandler);
    ~CCScriptHandlerEntry() override;

    int getHandler() const { return m_handler.get(); }
    const CCScriptHandlerRef& getHandlerRef() const { return m_handler; }
    int getEntryId() const { return m_nEntryId; }

protected:
    explicit CCScriptHandlerEntry(int nHandler);
    CCScriptHandlerRef m_handler;
    int m_nEntryId;
};

// A script function scheduled on the scheduler.
class CCSchedulerScriptHandlerEntry : public CCScriptHandlerEntry {
public:
    static CCSchedulerScriptHandlerEntry* create(int nHandler, float fInterval, bool bPaused);
    ~CCSchedulerScriptHandlerEntry() override;

    // Keeps the time; each time it fires, the entry calls its handler with
    // the elapsed time.
    CCTimer* getTimer() { return m_pTimer; }
    bool isPaused() const { return m_bPaused; }
    void setPaused(bool bPaused) { m_bPaused = bPaused; }
    void markedForDeletion() { m_bMarkedForDeletion = true; }
    bool isMarkedForDeletion() const { return m_bMarkedForDeletion; }

private:
    explicit CCSchedulerScriptHandlerEntry(int nHandler);
    bool init(float fInterval, bool bPaused);
    void fire(float dt);

    CCTimer* m_pTimer = nullptr;
    bool m_bPaused = false;
    bool m_bMarkedForDeletion = false;
};

// A layer's script touch handler with how it registers: all touches at once
// (multi-touch) or one by one with a priority and swallowing.
class CCTouchScriptHandlerEntry : public CCScriptHandlerEntry {
public:
    static CCTouchScriptHandlerEntry* create(int nHandler, bool bIsMultiTouches, int nPriority, bool bSwallowsTouches);
    ~CCTouchScriptHandlerEntry() override;

    bool isMultiTouches() const { return m_bIsMultiTouches; }
    int getPriority() const { return m_nPriority; }
    bool getSwallowsTouches() const { return m_bSwallowsTouches; }

private:
    explicit CCTouchScriptHandlerEntry(int nHandler);
    bool m_bIsMultiTouches = false;
    int m_nPriority = 0;
    bool m_bSwallowsTouches = false;
};

// What the engine calls on the script runtime. Every operation has a neutral
// default so a runtime overrides only what it supports.
class CCScriptEngineProtocol {
public:
    virtual ~CCScriptEngineProtocol() = default;

    virtual ccScriptType getScriptType() { return kScriptTypeNone; }
    // Called from ~CCObject for an object whose m_nLuaID is non-zero: the
    // runtime empties the script handles bound to it.
    virtual void removeScriptObjectByCCObject(CCObject* pObj) { CC_UNUSED_PARAM(pObj); }
    // Releases a script function reference.
    virtual void removeScriptHandler(int nHandler) { CC_UNUSED_PARAM(nHandler); }
    // A new reference to the same function; 0 when not supported.
    virtual int reallocateScriptHandler(int nHandler) {
        CC_UNUSED_PARAM(nHandler);
        return 0;
    }
    virtual int executeString(const char* codes) {
        CC_UNUSED_PARAM(codes);
        return 0;
    }
    virtual int executeScriptFile(const char* filename) {
        CC_UNUSED_PARAM(filename);
        return 0;
    }
    virtual int executeGlobalFunction(const char* functionName) {
        CC_UNUSED_PARAM(functionName);
        return 0;
    }
    // A scheduled script function's turn: called with the elapsed time.
    virtual int executeSchedule(int nHandler, float dt, CCNode* pNode = nullptr) {
        CC_UNUSED_PARAM(nHandler);
        CC_UNUSED_PARAM(dt);
        CC_UNUSED_PARAM(pNode);
        return 0;
    }
    // Calls a handler with the event name and the source object pushed under
    // the given class name.
    virtual int executeEvent(int nHandler, const char* pEventName, CCObject* pEventSource = nullptr,
                             const char* pEventSourceClassName = nullptr) {
        CC_UNUSED_PARAM(nHandler);
        CC_UNUSED_PARAM(pEventName);
        CC_UNUSED_PARAM(pEventSource);
        CC_UNUSED_PARAM(pEventSourceClassName);
        return 0;
    }
    // Calls a handler with the array's elements as arguments.
    virtual int executeEventWithArgs(int nHandler, CCArray* pArgs) {
        CC_UNUSED_PARAM(nHandler);
        CC_UNUSED_PARAM(pArgs);
        return 0;
    }
    // A notification posted to a script observer registered under the name.
    virtual int executeNotificationEvent(CCNotificationCenter* pNotificationCenter, const char* pszName) {
        CC_UNUSED_PARAM(pNotificationCenter);
        CC_UNUSED_PARAM(pszName);
        return 0;
    }
    // Node life-cycle events (enter, exit, ...), by the node's script handler.
    virtual int executeNodeEvent(CCNode* pNode, int nAction) {
        CC_UNUSED_PARAM(pNode);
        CC_UNUSED_PARAM(nAction);
        return 0;
    }
    virtual int executeMenuItemEvent(CCMenuItem* pMenuItem) {
        CC_UNUSED_PARAM(pMenuItem);
        return 0;
    }
    virtual int executeCallFuncActionEvent(CCCallFunc* pAction, CCObject* pTarget = nullptr) {
        CC_UNUSED_PARAM(pAction);
        CC_UNUSED_PARAM(pTarget);
        return 0;
    }
    virtual int executeLayerTouchesEvent(CCLayer* pLayer, int eventType, CCSet* pTouches) {
        CC_UNUSED_PARAM(pLayer);
        CC_UNUSED_PARAM(eventType);
        CC_UNUSED_PARAM(pTouches);
        return 0;
    }
    virtual int executeLayerTouchEvent(CCLayer* pLayer, int eventType, CCTouch* pTouch) {
        CC_UNUSED_PARAM(pLayer);
        CC_UNUSED_PARAM(eventType);
        CC_UNUSED_PARAM(pTouch);
        return 0;
    }
    virtual int executeLayerKeypadEvent(CCLayer* pLayer, int eventType) {
        CC_UNUSED_PARAM(pLayer);
        CC_UNUSED_PARAM(eventType);
        return 0;
    }
    virtual int executeAccelerometerEvent(CCLayer* pLayer, CCAcceleration* pAccelerationValue) {
        CC_UNUSED_PARAM(pLayer);
        CC_UNUSED_PARAM(pAccelerationValue);
        return 0;
    }
    // A failed engine assertion; true when the runtime handled it.
    virtual bool handleAssert(const char* msg) {
        CC_UNUSED_PARAM(msg);
        return false;
    }
};

// Holds the one script engine of the process (not owned by the caller).
class CCScriptEngineManager {
public:
    static CCScriptEngineManager* sharedManager();
    static void purgeSharedManager();

    CCScriptEngineProtocol* getScriptEngine() { return m_pScriptEngine; }
    // Takes ownership; the previous engine is deleted.
    void setScriptEngine(CCScriptEngineProtocol* pScriptEngine);
    void removeScriptEngine();

private:
    friend class CCScriptHandlerRef;
    // Each engine installed gets a number of its own, never reused (0: none),
    // so a handler knows whether the engine that issued it is still there.
    static unsigned long long installedEngineSerial();
    static CCScriptEngineProtocol* engineWithSerial(unsigned long long serial);

    CCScriptEngineManager() = default;
    ~CCScriptEngineManager();
    CCScriptEngineProtocol* m_pScriptEngine = nullptr;
    unsigned long long m_uEngineSerial = 0;
};

}  // namespace cocos2d
