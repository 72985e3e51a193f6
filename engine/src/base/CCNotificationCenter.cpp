#include "engine/CCNotificationCenter.h"

#include <cstring>
#include <utility>

#include "engine/CCArray.h"
#include "engine/CCScriptSupport.h"

namespace cocos2d {

namespace {
CCNotificationCenter* s_sharedNotifCenter = nullptr;

bool sameName(const CCNotificationObserver* observer, const char* name) {
    return name && std::strcmp(observer->getName(), name) == 0;
}
}  // namespace

CCNotificationObserver::CCNotificationObserver(CCObject* target, SEL_CallFuncO selector, const char* name,
                                               CCObject* obj)
    : m_target(target), m_selector(selector), m_name(name ? name : ""), m_object(obj) {}

void CCNotificationObserver::performSelector(CCObject* obj) {
    if (m_target && m_selector) {
        (m_target->*m_selector)(obj ? obj : m_object);
    }
}

CCNotificationCenter::CCNotificationCenter() : m_observers(new CCArray()) {}

CCNotificationCenter::~CCNotificationCenter() { m_observers->release(); }

CCNotificationCenter* CCNotificationCenter::sharedNotificationCenter() {
    if (!s_sharedNotifCenter) {
        s_sharedNotifCenter = new CCNotificationCenter();
    }
    return s_sharedNotifCenter;
}

void CCNotificationCenter::purgeNotificationCenter() { CC_SAFE_RELEASE_NULL(s_sharedNotifCenter); }

bool CCNotificationCenter::observerExisted(CCObject* target, const char* name) {
    for (CCObject* o : m_observers->objects()) {
        auto* observer = static_cast<CCNotificationObserver*>(o);
        if (observer->getTarget() == target && sameName(observer, name)) {
            return true;
        }
    }
    return false;
}

void CCNotificationCenter::addObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* obj) {
    if (!name || observerExisted(target, name)) {
        return;
    }
    auto* observer = new CCNotificationObserver(target, selector, name, obj);
    m_observers->addObject(observer);
    observer->release();
}

void CCNotificationCenter::removeObserver(CCObject* target, const char* name) {
    for (unsigned int i = 0; i < m_observers->count(); ++i) {
        auto* observer = static_cast<CCNotificationObserver*>(m_observers->objectAtIndex(i));
        if (observer->getTarget() == target && sameName(observer, name)) {
            m_observers->removeObjectAtIndex(i);
            return;
        }
    }
}

int CCNotificationCenter::removeAllObservers(CCObject* target) {
    int removed = 0;
    for (unsigned int i = m_observers->count(); i > 0; --i) {
        auto* observer = static_cast<CCNotificationObserver*>(m_observers->objectAtIndex(i - 1));
        if (observer->getTarget() == target) {
            m_observers->removeObjectAtIndex(i - 1);
            ++removed;
        }
    }
    return removed;
}

void CCNotificationCenter::registerScriptObserver(CCObject* target, int handler, const char* name) {
    if (!name || observerExisted(target, name)) {
        CCScriptHandlerRef refused(handler);  // handed over all the same: released at once
        return;
    }
    auto* observer = new CCNotificationObserver(target, nullptr, name, nullptr);
    observer->setHandler(handler);
    m_observers->addObject(observer);
    observer->release();
}

void CCNotificationCenter::unregisterScriptObserver(CCObject* target, const char* name) {
    for (unsigned int i = 0; i < m_observers->count(); ++i) {
        auto* observer = static_cast<CCNotificationObserver*>(m_observers->objectAtIndex(i));
        if (observer->getTarget() == target && sameName(observer, name) && observer->getHandler() != 0) {
            m_observers->removeObjectAtIndex(i);
            return;
        }
    }
}

void CCNotificationCenter::postNotification(const char* name, CCObject* object) {
    if (!name) {
        return;
    }
    // A retained copy: observers may add or remove observers meanwhile, or
    // purge the centre itself.
    retain();
    CCArray* snapshot = new CCArray();
    snapshot->addObjectsFromArray(m_observers);
    for (CCObject* o : snapshot->objects()) {
        auto* observer = static_cast<CCNotificationObserver*>(o);
        if (!sameName(observer, name) || !m_observers->containsObject(observer)) {
            continue;
        }
        if (observer->getObject() != object && observer->getObject() != nullptr && object != nullptr) {
            continue;
        }
        if (observer->getHandler() != 0) {
            if (CCScriptEngineProtocol* engine = observer->getHandlerRef().engine()) {
                // Posts from inside a handler nest: each restores the one it interrupted.
                CCNotificationObserver* const outerObserver = std::exchange(m_postingObserver, observer);
                CCObject* const outerObject = std::exchange(m_postingObject, object);
                engine->executeNotificationEvent(this, name);
                m_postingObserver = outerObserver;
                m_postingObject = outerObject;
            }
        } else {
            observer->performSelector(object);
        }
    }
    snapshot->release();
    release();
}

void CCNotificationCenter::postNotification(const char* name) { postNotification(name, nullptr); }

int CCNotificationCenter::getObserverHandlerByName(const char* name) {
    if (m_postingObserver && sameName(m_postingObserver, name)) {
        return m_postingObserver->getHandler();
    }
    for (CCObject* o : m_observers->objects()) {
        auto* observer = static_cast<CCNotificationObserver*>(o);
        if (sameName(observer, name) && observer->getHandler() != 0) {
            return observer->getHandler();
        }
    }
    return 0;
}

}  // namespace cocos2d
