#include "engine/CCSet.h"

#include <algorithm>

namespace cocos2d {

CCSet::~CCSet() { removeAllObjects(); }

CCSet* CCSet::create() {
    CCSet* set = new CCSet();
    set->autorelease();
    return set;
}

CCSet* CCSet::copy() {
    CCSet* set = new CCSet();
    for (CCObject* object : m_objects) set->addObject(object);
    return set;
}

CCSet* CCSet::mutableCopy() { return copy(); }

void CCSet::addObject(CCObject* pObject) {
    if (!pObject || containsObject(pObject)) return;
    pObject->retain();
    m_objects.push_back(pObject);
}

void CCSet::removeObject(CCObject* pObject) {
    auto it = std::find(m_objects.begin(), m_objects.end(), pObject);
    if (it == m_objects.end()) return;
    m_objects.erase(it);
    pObject->release();
}

void CCSet::removeAllObjects() {
    std::vector<CCObject*> objects;
    objects.swap(m_objects);
    for (CCObject* object : objects) object->release();
}

bool CCSet::containsObject(CCObject* pObject) const {
    return std::find(m_objects.begin(), m_objects.end(), pObject) != m_objects.end();
}

CCObject* CCSet::anyObject() const { return m_objects.empty() ? nullptr : m_objects.front(); }

}  // namespace cocos2d
