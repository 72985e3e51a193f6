#include "engine/lua/CCLuaEngine.h"

#include "engine/CCArray.h"
#include "engine/CCBool.h"
#include "engine/CCDouble.h"
#include "engine/CCFloat.h"
#include "engine/CCActionInstant.h"
#include "engine/CCInteger.h"
#include "engine/CCKeypadDispatcher.h"
#include "engine/CCLayer.h"
#include "engine/CCMenuItem.h"
#include "engine/CCNode.h"
#include "engine/CCNotificationCenter.h"
#include "engine/CCSet.h"
#include "engine/CCString.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTouch.h"
#include "engine/CCTouchDispatcher.h"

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
        case kCCNodeOnEnter:
            name = "enter";
            break;
        case kCCNodeOnExit:
            name = "exit";
            break;
        case kCCNodeOnEnterTransitionDidFinish:
            name = "enterTransitionFinish";
            break;
        case kCCNodeOnExitTransitionDidStart:
            name = "exitTransitionStart";
            break;
        case kCCNodeOnCleanup:
            name = "cleanup";
            break;
        default:
            return 0;
    }
    m_stack->pushString(name);
    return m_stack->executeFunctionByHandler(handler, 1);
}

int CCLuaEngine::executeNotificationEvent(CCNotificationCenter* pNotificationCenter, const char* pszName) {
    const int handler = pNotificationCenter ? pNotificationCenter->getObserverHandlerByName(pszName) : 0;
    if (!handler) return 0;
    // The posted object follows the name, for handlers that take it.
    CCObject* object = pNotificationCenter->getPostingObject();
    m_stack->pushString(pszName);
    if (object) m_stack->pushCCObject(object, "CCObject");
    return m_stack->executeFunctionByHandler(handler, object ? 2 : 1);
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
            } else if (auto* t = dynamic_cast<CCTexture2D*>(arg)) {
                // A texture a handler receives goes straight to setTexture.
                m_stack->pushCCObject(t, "CCTexture2D");
            } else {
                m_stack->pushCCObject(arg, "CCObject");
            }
            ++count;
        }
    }
    return m_stack->executeFunctionByHandler(nHandler, count);
}

int CCLuaEngine::executeMenuItemEvent(CCMenuItem* pMenuItem) {
    const int handler = pMenuItem ? pMenuItem->getScriptTapHandler() : 0;
    if (!handler) return 0;
    m_stack->pushInt(pMenuItem->getTag());
    m_stack->pushCCObject(pMenuItem, "CCMenuItem");
    return m_stack->executeFunctionByHandler(handler, 2);
}

int CCLuaEngine::executeCallFuncActionEvent(CCCallFunc* pAction, CCObject* pTarget) {
    const int handler = pAction ? pAction->getScriptHandler() : 0;
    if (!handler) return 0;
    if (pTarget) m_stack->pushCCObject(pTarget, "CCNode");
    return m_stack->executeFunctionByHandler(handler, pTarget ? 1 : 0);
}

namespace {

const char* touchEventName(int eventType) {
    switch (eventType) {
        case CCTOUCHBEGAN:
            return "began";
        case CCTOUCHMOVED:
            return "moved";
        case CCTOUCHENDED:
            return "ended";
        case CCTOUCHCANCELLED:
            return "cancelled";
    }
    return nullptr;
}

int touchHandlerOf(CCLayer* pLayer) {
    CCTouchScriptHandlerEntry* entry = pLayer ? pLayer->getScriptTouchHandlerEntry() : nullptr;
    return entry ? entry->getHandler() : 0;
}

}  // namespace

int CCLuaEngine::executeLayerTouchEvent(CCLayer* pLayer, int eventType, CCTouch* pTouch) {
    const int handler = touchHandlerOf(pLayer);
    const char* name = touchEventName(eventType);
    if (!handler || !name || !pTouch) return 0;
    const CCPoint p = pTouch->getLocation();
    m_stack->pushString(name);
    m_stack->pushFloat(p.x);
    m_stack->pushFloat(p.y);
    return m_stack->executeFunctionByHandler(handler, 3);
}

int CCLuaEngine::executeLayerTouchesEvent(CCLayer* pLayer, int eventType, CCSet* pTouches) {
    const int handler = touchHandlerOf(pLayer);
    const char* name = touchEventName(eventType);
    if (!handler || !name || !pTouches) return 0;
    m_stack->pushString(name);
    lua_State* L = m_stack->getLuaState();
    lua_createtable(L, pTouches->count() * 3, 0);
    int i = 1;
    for (CCObject* object : *pTouches) {
        auto* touch = static_cast<CCTouch*>(object);
        const CCPoint p = touch->getLocation();
        lua_pushnumber(L, p.x);
        lua_rawseti(L, -2, i++);
        lua_pushnumber(L, p.y);
        lua_rawseti(L, -2, i++);
        lua_pushinteger(L, touch->getID());
        lua_rawseti(L, -2, i++);
    }
    return m_stack->executeFunctionByHandler(handler, 2);
}

int CCLuaEngine::executeLayerKeypadEvent(CCLayer* pLayer, int eventType) {
    CCScriptHandlerEntry* entry = pLayer ? pLayer->getScriptKeypadHandlerEntry() : nullptr;
    const int handler = entry ? entry->getHandler() : 0;
    const char* name = eventType == kTypeBackClicked   ? "backClicked"
                       : eventType == kTypeMenuClicked ? "menuClicked"
                                                       : nullptr;
    if (!handler || !name) return 0;
    m_stack->pushString(name);
    return m_stack->executeFunctionByHandler(handler, 1);
}

int CCLuaEngine::executeAccelerometerEvent(CCLayer* pLayer, CCAcceleration* pAccelerationValue) {
    CCScriptHandlerEntry* entry = pLayer ? pLayer->getScriptAccelerateHandlerEntry() : nullptr;
    const int handler = entry ? entry->getHandler() : 0;
    if (!handler || !pAccelerationValue) return 0;
    lua_State* L = m_stack->getLuaState();
    lua_pushnumber(L, pAccelerationValue->x);
    lua_pushnumber(L, pAccelerationValue->y);
    lua_pushnumber(L, pAccelerationValue->z);
    lua_pushnumber(L, pAccelerationValue->timestamp);
    return m_stack->executeFunctionByHandler(handler, 4);
}

}  // namespace cocos2d
