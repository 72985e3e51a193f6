#include "engine/CCScriptSupport.h"

namespace cocos2d {

namespace {
CCScriptEngineManager* s_pSharedScriptEngineManager = nullptr;
// Across managers too: a manager purged and made again never reuses a number.
unsigned long long s_uLastEngineSerial = 0;
}  // namespace

CCScriptEngineManager* CCScriptEngineManager::sharedManager() {
    if (!s_pSharedScriptEngineManager) {
        s_pSharedScriptEngineManager = new CCScriptEngineManager();
    }
    return s_pSharedScriptEngineManager;
}

void CCScriptEngineManager::purgeSharedManager() { CC_SAFE_DELETE(s_pSharedScriptEngineManager); }

CCScriptEngineManager::~CCScriptEngineManager() { removeScriptEngine(); }

void CCScriptEngineManager::setScriptEngine(CCScriptEngineProtocol* pScriptEngine) {
    if (pScriptEngine == m_pScriptEngine) {
        return;
    }
    removeScriptEngine();
    m_pScriptEngine = pScriptEngine;
    m_uEngineSerial = pScriptEngine ? ++s_uLastEngineSerial : 0;
}

void CCScriptEngineManager::removeScriptEngine() {
    // Cleared before deletion: objects destroyed meanwhile must not call back,
    // nor release their handlers through it.
    CCScriptEngineProtocol* engine = m_pScriptEngine;
    m_pScriptEngine = nullptr;
    m_uEngineSerial = 0;
    delete engine;
}

// Asking never makes a manager: a handler may go after the manager was purged.
unsigned long long CCScriptEngineManager::installedEngineSerial() {
    return s_pSharedScriptEngineManager ? s_pSharedScriptEngineManager->m_uEngineSerial : 0;
}

CCScriptEngineProtocol* CCScriptEngineManager::engineWithSerial(unsigned long long serial) {
    if (serial == 0 || serial != installedEngineSerial()) return nullptr;
    return s_pSharedScriptEngineManager->m_pScriptEngine;
}

}  // namespace cocos2d
