#include "engine/CCArray.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>

#include "engine/CCFileUtils.h"

namespace cocos2d {

CCArray::~CCArray() { removeAllObjects(); }

CCArray* CCArray::create() {
    CCArray* p = new CCArray();
    p->autorelease();
    return p;
}

CCArray* CCArray::create(CCObject* pObject, ...) {
    CCArray* p = create();
    va_list ap;
    va_start(ap, pObject);
    for (CCObject* o = pObject; o; o = va_arg(ap, CCObject*)) {
        p->addObject(o);
    }
    va_end(ap);
    return p;
}

CCArray* CCArray::createWithObject(CCObject* pObject) {
    CCArray* p = create();
    p->addObject(pObject);
    return p;
}

CCArray* CCArray::createWithCapacity(unsigned int capacity) {
    CCArray* p = new CCArray(capacity);
    p->autorelease();
    return p;
}

CCArray* CCArray::createWithArray(CCArray* otherArray) {
    CCArray* p = create();
    p->addObjectsFromArray(otherArray);
    return p;
}

CCArray* CCArray::createWithContentsOfFile(const char* pFileName) {
    CCArray* p = createWithContentsOfFileThreadSafe(pFileName);
    if (p) {
        p->autorelease();
    }
    return p;
}

CCArray* CCArray::createWithContentsOfFileThreadSafe(const char* pFileName) {
    return CCFileUtils::sharedFileUtils()->createCCArrayWithContentsOfFile(pFileName ? pFileName : "");
}

bool CCArray::initWithObject(CCObject* pObject) {
    removeAllObjects();
    addObject(pObject);
    return true;
}

bool CCArray::initWithObjects(CCObject* pObject, ...) {
    removeAllObjects();
    va_list ap;
    va_start(ap, pObject);
    for (CCObject* o = pObject; o; o = va_arg(ap, CCObject*)) {
        addObject(o);
    }
    va_end(ap);
    return true;
}

bool CCArray::initWithCapacity(unsigned int capacity) {
    removeAllObjects();
    m_data.reserve(std::min(capacity, kMaxReservedCapacity));
    return true;
}

bool CCArray::initWithArray(CCArray* otherArray) {
    removeAllObjects();
    addObjectsFromArray(otherArray);
    return true;
}

unsigned int CCArray::indexOfObject(CCObject* object) const {
    auto it = std::find(m_data.begin(), m_data.end(), object);
    return it == m_data.end() ? CC_INVALID_INDEX : static_cast<unsigned int>(it - m_data.begin());
}

CCObject* CCArray::objectAtIndex(unsigned int index) const { return index < m_data.size() ? m_data[index] : nullptr; }

CCObject* CCArray::lastObject() const { return m_data.empty() ? nullptr : m_data.back(); }

CCObject* CCArray::randomObject() const {
    if (m_data.empty()) {
        return nullptr;
    }
    return m_data[static_cast<size_t>(std::rand()) % m_data.size()];
}

bool CCArray::containsObject(CCObject* object) const { return indexOfObject(object) != CC_INVALID_INDEX; }

bool CCArray::isEqualToArray(CCArray* pOtherArray) {
    if (!pOtherArray || pOtherArray->count() != count()) {
        return false;
    }
    for (unsigned int i = 0; i < count(); ++i) {
        if (!m_data[i]->isEqual(pOtherArray->m_data[i])) {
            return false;
        }
    }
    return true;
}

void CCArray::addObject(CCObject* object) {
    if (!object) {
        return;
    }
    object->retain();
    m_data.push_back(object);
}

void CCArray::addObjectsFromArray(CCArray* otherArray) {
    if (!otherArray) {
        return;
    }
    const std::vector<CCObject*> others = otherArray->m_data;  // may be this array
    for (CCObject* o : others) {
        addObject(o);
    }
}

void CCArray::insertObject(CCObject* object, unsigned int index) {
    if (!object) {
        return;
    }
    index = std::min<unsigned int>(index, count());
    object->retain();
    m_data.insert(m_data.begin() + index, object);
}

void CCArray::removeLastObject(bool bReleaseObj) {
    if (m_data.empty()) {
        return;
    }
    CCObject* object = m_data.back();
    m_data.pop_back();
    if (bReleaseObj) {
        object->release();
    }
}

void CCArray::removeObject(CCObject* object, bool bReleaseObj) {
    for (unsigned int i = count(); i > 0; --i) {
        if (m_data[i - 1] == object) {
            removeObjectAtIndex(i - 1, bReleaseObj);
        }
    }
}

void CCArray::removeObjectAtIndex(unsigned int index, bool bReleaseObj) {
    if (index >= m_data.size()) {
        return;
    }
    CCObject* object = m_data[index];
    m_data.erase(m_data.begin() + index);
    if (bReleaseObj) {
        object->release();
    }
}

void CCArray::removeObjectsInArray(CCArray* otherArray) {
    if (!otherArray) {
        return;
    }
    const std::vector<CCObject*> others = otherArray->m_data;
    for (CCObject* o : others) {
        removeObject(o);
    }
}

void CCArray::removeAllObjects() {
    std::vector<CCObject*> objects;
    objects.swap(m_data);
    for (CCObject* o : objects) {
        o->release();
    }
}

void CCArray::fastRemoveObject(CCObject* object) {
    const unsigned int index = indexOfObject(object);
    if (index != CC_INVALID_INDEX) {
        fastRemoveObjectAtIndex(index);
    }
}

void CCArray::fastRemoveObjectAtIndex(unsigned int index) {
    if (index >= m_data.size()) {
        return;
    }
    CCObject* object = m_data[index];
    m_data[index] = m_data.back();
    m_data.pop_back();
    object->release();
}

void CCArray::exchangeObject(CCObject* object1, CCObject* object2) {
    exchangeObjectAtIndex(indexOfObject(object1), indexOfObject(object2));
}

void CCArray::exchangeObjectAtIndex(unsigned int index1, unsigned int index2) {
    if (index1 < m_data.size() && index2 < m_data.size()) {
        std::swap(m_data[index1], m_data[index2]);
    }
}

void CCArray::replaceObjectAtIndex(unsigned int uIndex, CCObject* pObject, bool bReleaseObject) {
    if (uIndex >= m_data.size() || !pObject) {
        return;
    }
    pObject->retain();
    CCObject* old = m_data[uIndex];
    m_data[uIndex] = pObject;
    if (bReleaseObject) {
        old->release();
    }
}

void CCArray::reverseObjects() { std::reverse(m_data.begin(), m_data.end()); }

CCObject* CCArray::copyWithZone(CCZone* pZone) {
    CC_UNUSED_PARAM(pZone);
    CCArray* copy = new CCArray(count());
    for (CCObject* o : m_data) {
        CCObject* element = o->copy();
        if (element) {
            copy->addObject(element);
            element->release();
        }
    }
    return copy;
}

}  // namespace cocos2d
