#include "engine/lua/CCLuaEngine.h"

#include "engine/CCArray.h"
#include "engine/CCBool.h"
#include "engine/CCDouble.h"
#include "engine/CCFloat.h"
#include "engine/CCInteger.h"
#include "engine/CCNode.h"
#include "engine/CCNotificationCenter.h"
#include "engine/CCString.h"

namespace cocos2d {

namespace {
CCLuaEngine* s_defaultEngine = nullptr;
}

CCLuaEngine* CCLuaEngine::defaultEngine() {
    if (!s_defaultEngine) {
        s_defaultEngine = new CCLuaEngine();
        s_defaultEngine->init();
    }
    return s_defaultEngine;
}

CCLuaEngine::~CCLuaEngine() {
    CC_SAFE_RELEASE(m_stack);
    if (s_defaultEngine == this) s_defaultEngine = nullptr;
}

bool CCLuaEngine::init() {
    m_stack = CCLuaStack::create();
    m_stack->retain();
    return true;
}

void CCLuaEngine::addSearchPath(const char* path) { m_stack->addSearchPath(path); }
void CCLuaEngine::addLuaLoader(lua_CFunction func) { m_stack->addLuaLoader(func); }
void CCLuaEngine::removeScriptObjectByCCObject(CCObject* pObj) { m_stack->removeScriptObjectByCCObject(pObj); }
void CCLuaEngine::removeScriptHandler(int nHandler) { m_stack->removeScriptHandler(nHandler); }
int CCLuaEngine::reallocateScriptHandler(int nHandler) { return m_stack->reallocateScriptHandler(nHandler); }
int CCLuaEngine::executeString(const char* codes) { return m_stack->executeString(codes); }
int CCLuaEngine::executeScriptFile(const char* filename) { return m_stack->executeScriptFile(filename); }
int CCLuaEngine::executeGlobalFunction(const char* functionName) {
    return m_stack->executeGlobalFunction(functionName);
}

int CCLuaEngine::executeFunctionByHandler(int nHandler, int numArgs) {
    return m_stack->executeFunctionByHandler(nHandler, numArgs);
}

int CCLuaEngine::executeSchedule(int nHandler, float dt, CCNode* pNode) {
    CC_UNUSED_PARAM(pNode);
    if (!nHandler) return 0;
    m_stack->pushFloat(dt);
    return m_stack->executeFunctionByHandler(nHandler, 1);
}

int CCLuaEngine::executeNodeEvent(CCNode* pNode, int nAction) {
    const int handler = pNode ? pNode->getScriptHandler() : 0;
    if (!handler) return 0;
    const char* name = nullptr;
    switch (nAction) {
    case kCCNodeOnEnter: name = "enter"; break;
    case kCCNodeOnExit: name = "exit"; break;
    case kCCNodeOnEnterTransitionDidFinish: name = "enterTransitionFinish"; break;
    case kCCNodeOnExitTransitionDidStart: name = "exitTransitionStart"; break;
    case kCCNodeOnCleanup: name = "cleanup"; break;
    default: return 0;
    }
    m_stack->pushString(name);
    return m_stack->executeFunctionByHandler(handler, 1);
}

int CCLuaEngine::executeNotificationEvent(CCNotificationCenter* pNotificationCenter, const char* pszName) {
    const int handler = pNotificationCenter ? pNotificationCenter->getObserverHandlerByName(pszName) : 0;
    if (!handler) return 0;
    m_stack->pushString(pszName);
    return m_stack->executeFunctionByHandler(handler, 1);
}

int CCLuaEngine::executeEvent(int nHandler, const char* pEventName, CCObject* pEventSource,
                              const char* pEventSourceClassName) {
    if (!nHandler) return 0;
    m_stack->pushString(pEventName);
    if (pEventSource) {
        m_stack->pushCCObject(pEventSource, pEventSourceClassName ? pEventSourceClassName : "CCObject");
    }
    return m_stack->executeFunctionByHandler(nHandler, pEventSource ? 2 : 1);
}

int CCLuaEngine::executeEventWithArgs(int nHandler, CCArray* pArgs) {
    if (!nHandler) return 0;
    int count = 0;
    if (pArgs) {
        for (unsigned int i = 0; i < pArgs->count(); ++i) {
            CCObject* arg = pArgs->objectAtIndex(i);
            if (auto* b = dynamic_cast<CCBool*>(arg)) {
                m_stack->pushBoolean(b->getValue());
            } else if (auto* d = dynamic_cast<CCDouble*>(arg)) {
                lua_pushnumber(m_stack->getLuaState(), d->getValue());
            } else if (auto* f = dynamic_cast<CCFloat*>(arg)) {
                m_stack->pushFloat(f->getValue());
            } else if (auto* n = dynamic_cast<CCInteger*>(arg)) {
                m_stack->pushInt(n->getValue());
            } else if (auto* s = dynamic_cast<CCString*>(arg)) {
                m_stack->pushString(s->getCString(), static_cast<int>(s->length()));
            } else {
                m_stack->pushCCObject(arg, "CCObject");
            }
            ++count;
        }
    }
    return m_stack->executeFunctionByHandler(nHandler, count);
}

}  // namespace cocos2d
