#include "engine/CCObject.h"

#include <atomic>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCScriptSupport.h"

namespace cocos2d {

namespace {
// Objects are made off the main thread too (data read by workers); each must
// still get its own number, which scripts key their handles by.
std::atomic<unsigned int> s_uObjectCount{0};
}

CCObject* CCCopying::copyWithZone(CCZone* pZone) {
    CC_UNUSED_PARAM(pZone);
    CCAssert(false, "copyWithZone is not implemented for this class");
    return nullptr;
}

CCObject::CCObject() : m_uID(++s_uObjectCount), m_nLuaID(0), m_uReference(1), m_uAutoReleaseCount(0) {}

CCObject::~CCObject() {
    // Only an over-released object can still sit in a pool; forget it there so
    // the pool does not release freed memory.
    if (m_uAutoReleaseCount > 0) {
        CCPoolManager::sharedPoolManager()->removeObject(this);
    }
    if (m_nLuaID) {
        if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine()) {
            engine->removeScriptObjectByCCObject(this);
        }
    }
}

void CCObject::release() {
    CCAssert(m_uReference > 0, "reference count should greater than 0");
    if (m_uReference == 0) {
        return;
    }
    --m_uReference;
    if (m_uReference == 0) {
        delete this;
    }
}

void CCObject::retain() {
    CCAssert(m_uReference > 0, "reference count should greater than 0");
    ++m_uReference;
}

CCObject* CCObject::autorelease() {
    CCPoolManager::sharedPoolManager()->addObject(this);
    return this;
}

CCObject* CCObject::copy() { return copyWithZone(nullptr); }

bool CCObject::isSingleReference() const { return m_uReference == 1; }

unsigned int CCObject::retainCount() const { return m_uReference; }

bool CCObject::isEqual(const CCObject* pObject) { return this == pObject; }

}  // namespace cocos2d
