#include "engine/CCAutoreleasePool.h"

#include <algorithm>

namespace cocos2d {

CCAutoreleasePool::CCAutoreleasePool() = default;

CCAutoreleasePool::~CCAutoreleasePool() { clear(); }

void CCAutoreleasePool::addObject(CCObject* pObject) {
    if (!pObject) {
        return;
    }
    m_objects.push_back(pObject);
    ++pObject->m_uAutoReleaseCount;
}

void CCAutoreleasePool::removeObject(CCObject* pObject) {
    auto it = std::remove(m_objects.begin(), m_objects.end(), pObject);
    const auto removed = static_cast<unsigned int>(m_objects.end() - it);
    m_objects.erase(it, m_objects.end());
    pObject->m_uAutoReleaseCount -= std::min(removed, pObject->m_uAutoReleaseCount);
}

void CCAutoreleasePool::clear() {
    // Objects released here may autorelease others (into this same pool):
    // take the current list and leave new arrivals for the next drain.
    std::vector<CCObject*> objects;
    objects.swap(m_objects);
    // Latest first, as the pool is a stack of references.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        CCObject* object = *it;
        if (object->m_uAutoReleaseCount > 0) {
            --object->m_uAutoReleaseCount;
        }
        object->release();
    }
}

bool CCAutoreleasePool::contains(const CCObject* pObject) const {
    return std::find(m_objects.begin(), m_objects.end(), pObject) != m_objects.end();
}

namespace {
CCPoolManager* s_pPoolManager = nullptr;
}

CCPoolManager* CCPoolManager::sharedPoolManager() {
    if (!s_pPoolManager) {
        s_pPoolManager = new CCPoolManager();
    }
    return s_pPoolManager;
}

void CCPoolManager::purgePoolManager() {
    CCPoolManager* manager = s_pPoolManager;
    if (!manager) {
        return;
    }
    manager->finalize();
    // Releasing pool contents may autorelease again; the manager stays
    // reachable until every pool is empty.
    while (!manager->m_pools.empty()) {
        CCAutoreleasePool* pool = manager->m_pools.back();
        pool->clear();
        if (pool->count() == 0) {
            manager->m_pools.pop_back();
            pool->release();
        }
    }
    s_pPoolManager = nullptr;
    delete manager;
}

CCPoolManager::CCPoolManager() { push(); }

CCPoolManager::~CCPoolManager() {
    for (auto it = m_pools.rbegin(); it != m_pools.rend(); ++it) {
        (*it)->release();
    }
}

void CCPoolManager::push() { m_pools.push_back(new CCAutoreleasePool()); }

void CCPoolManager::pop() {
    if (m_pools.empty()) {
        return;
    }
    CCAutoreleasePool* pool = m_pools.back();
    if (m_pools.size() == 1) {
        pool->clear();
        return;
    }
    // Close it first, so what is autoreleased while it drains lands beneath.
    m_pools.pop_back();
    pool->clear();
    pool->release();
}

void CCPoolManager::finalize() {
    for (CCAutoreleasePool* pool : m_pools) {
        pool->clear();
    }
}

void CCPoolManager::addObject(CCObject* pObject) { getCurReleasePool()->addObject(pObject); }

void CCPoolManager::removeObject(CCObject* pObject) {
    for (CCAutoreleasePool* pool : m_pools) {
        pool->removeObject(pObject);
    }
}

CCAutoreleasePool* CCPoolManager::getCurReleasePool() {
    if (m_pools.empty()) {
        push();
    }
    return m_pools.back();
}

}  // namespace cocos2d
