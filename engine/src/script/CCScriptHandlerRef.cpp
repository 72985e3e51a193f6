#include "engine/CCScriptHandlerRef.h"

#include <utility>

#include "engine/CCScriptSupport.h"

namespace cocos2d {

CCScriptHandlerRef::CCScriptHandlerRef(CCScriptHandlerRef&& other) noexcept
    : m_nHandler(std::exchange(other.m_nHandler, 0)), m_uEngineSerial(std::exchange(other.m_uEngineSerial, 0)) {}

CCScriptHandlerRef& CCScriptHandlerRef::operator=(CCScriptHandlerRef&& other) noexcept {
    if (this != &other) {
        reset();
        m_nHandler = std::exchange(other.m_nHandler, 0);
        m_uEngineSerial = std::exchange(other.m_uEngineSerial, 0);
    }
    return *this;
}

void CCScriptHandlerRef::reset(int nHandler) {
    // Emptied before the release: whatever the engine does meanwhile finds
    // nothing held.
    const int old = std::exchange(m_nHandler, 0);
    CCScriptEngineProtocol* issuer = old ? CCScriptEngineManager::engineWithSerial(m_uEngineSerial) : nullptr;
    m_uEngineSerial = 0;
    if (issuer) issuer->removeScriptHandler(old);
    if (nHandler != 0) {
        m_nHandler = nHandler;
        m_uEngineSerial = CCScriptEngineManager::installedEngineSerial();
    }
}

CCScriptEngineProtocol* CCScriptHandlerRef::engine() const {
    return m_nHandler ? CCScriptEngineManager::engineWithSerial(m_uEngineSerial) : nullptr;
}

CCScriptHandlerRef CCScriptHandlerRef::reallocated() const {
    CCScriptHandlerRef copy;
    if (CCScriptEngineProtocol* issuer = engine()) {
        copy.m_nHandler = issuer->reallocateScriptHandler(m_nHandler);
        if (copy.m_nHandler) copy.m_uEngineSerial = m_uEngineSerial;
    }
    return copy;
}

int CCScriptHandlerRef::executeSchedule(float dt, CCNode* pNode) const {
    CCScriptEngineProtocol* issuer = engine();
    return issuer ? issuer->executeSchedule(m_nHandler, dt, pNode) : 0;
}

int CCScriptHandlerRef::executeEvent(const char* pEventName, CCObject* pEventSource,
                                     const char* pEventSourceClassName) const {
    CCScriptEngineProtocol* issuer = engine();
    return issuer ? issuer->executeEvent(m_nHandler, pEventName, pEventSource, pEventSourceClassName) : 0;
}

int CCScriptHandlerRef::executeEventWithArgs(CCArray* pArgs) const {
    CCScriptEngineProtocol* issuer = engine();
    return issuer ? issuer->executeEventWithArgs(m_nHandler, pArgs) : 0;
}

}  // namespace cocos2d
