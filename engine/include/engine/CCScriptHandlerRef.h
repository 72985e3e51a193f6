// The one way native code holds a script function: the handler id a script
// engine issued, and which engine issued it.
#pragma once

namespace cocos2d {

class CCArray;
class CCNode;
class CCObject;
class CCScriptEngineProtocol;

// Owns one script handler (0: none). The handler is released once, through
// the engine that issued it, when it is reset, replaced or its holder goes.
// Once that engine has been removed or replaced, the handler means nothing:
// it is neither called nor released. Move-only; main thread only.
class CCScriptHandlerRef {
public:
    CCScriptHandlerRef() = default;
    // Takes over a handler of the script engine installed now.
    explicit CCScriptHandlerRef(int nHandler) { reset(nHandler); }
    ~CCScriptHandlerRef() { reset(); }
    CCScriptHandlerRef(CCScriptHandlerRef&& other) noexcept;
    CCScriptHandlerRef& operator=(CCScriptHandlerRef&& other) noexcept;
    CCScriptHandlerRef(const CCScriptHandlerRef&) = delete;
    CCScriptHandlerRef& operator=(const CCScriptHandlerRef&) = delete;

    // Releases the handler held, then takes over nHandler of the script
    // engine installed now (0: none).
    void reset(int nHandler = 0);
    // The handler id as scripts see it; 0 when none.
    int get() const { return m_nHandler; }
    explicit operator bool() const { return m_nHandler != 0; }

    // The engine that issued the handler while it is still installed; null
    // without a handler or once that engine is gone.
    CCScriptEngineProtocol* engine() const;
    // A reference of its own to the same function, from the same engine;
    // empty when there is nothing to copy or the engine cannot.
    CCScriptHandlerRef reallocated() const;

    // Calls through the issuing engine's protocol; 0 and no call without a
    // handler or once the engine is gone.
    int executeSchedule(float dt, CCNode* pNode = nullptr) const;
    int executeEvent(const char* pEventName, CCObject* pEventSource = nullptr,
                     const char* pEventSourceClassName = nullptr) const;
    int executeEventWithArgs(CCArray* pArgs) const;

private:
    int m_nHandler = 0;
    // The manager's number for the engine that issued the handler.
    unsigned long long m_uEngineSerial = 0;
};

}  // namespace cocos2d
