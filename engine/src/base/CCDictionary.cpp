#include "engine/CCDictionary.h"

#include <algorithm>
#include <cstdlib>

#include "engine/CCArray.h"
#include "engine/CCFileUtils.h"
#include "engine/CCInteger.h"
#include "engine/CCString.h"

namespace cocos2d {

CCDictionary::~CCDictionary() { removeAllObjects(); }

CCArray* CCDictionary::allKeys() {
    CCArray* keys = CCArray::createWithCapacity(count());
    for (const auto& el : m_elements) {
        if (m_eDictType == kCCDictStr) {
            keys->addObject(CCString::create(el->m_strKey));
        } else {
            keys->addObject(CCInteger::create(static_cast<int>(el->m_iKey)));
        }
    }
    return keys;
}

CCArray* CCDictionary::allKeysForObject(CCObject* object) {
    CCArray* keys = CCArray::create();
    for (const auto& el : m_elements) {
        if (el->m_pObject != object) {
            continue;
        }
        if (m_eDictType == kCCDictStr) {
            keys->addObject(CCString::create(el->m_strKey));
        } else {
            keys->addObject(CCInteger::create(static_cast<int>(el->m_iKey)));
        }
    }
    return keys;
}

CCDictElement* CCDictionary::find(const std::string& key) const {
    auto it = m_strIndex.find(key);
    return it == m_strIndex.end() ? nullptr : it->second;
}

CCDictElement* CCDictionary::find(intptr_t key) const {
    auto it = m_intIndex.find(key);
    return it == m_intIndex.end() ? nullptr : it->second;
}

CCObject* CCDictionary::objectForKey(const std::string& key) {
    if (m_eDictType != kCCDictStr) {
        return nullptr;
    }
    CCDictElement* el = find(key);
    return el ? el->m_pObject : nullptr;
}

CCObject* CCDictionary::objectForKey(intptr_t key) {
    if (m_eDictType != kCCDictInt) {
        return nullptr;
    }
    CCDictElement* el = find(key);
    return el ? el->m_pObject : nullptr;
}

const CCString* CCDictionary::valueForKey(const std::string& key) {
    CCString* str = dynamic_cast<CCString*>(objectForKey(key));
    return str ? str : CCString::create("");
}

const CCString* CCDictionary::valueForKey(intptr_t key) {
    CCString* str = dynamic_cast<CCString*>(objectForKey(key));
    return str ? str : CCString::create("");
}

bool CCDictionary::takesKeyType(CCDictType type, const char* refusal) {
    if (m_eDictType == kCCDictUnknown) {
        m_eDictType = type;
    }
    CCAssert(m_eDictType == type, refusal);
    return m_eDictType == type;
}

CCDictElement* CCDictionary::put(CCDictElement* existing, CCObject* pObject) {
    pObject->retain();
    if (existing) {
        CCObject* old = existing->m_pObject;
        existing->m_pObject = pObject;
        old->release();
        return nullptr;
    }
    m_elements.push_back(std::make_unique<CCDictElement>());
    CCDictElement* el = m_elements.back().get();
    el->m_pObject = pObject;
    return el;
}

void CCDictionary::setObject(CCObject* pObject, const std::string& key) {
    if (!pObject || !takesKeyType(kCCDictStr, "this dictionary uses integer keys")) {
        return;
    }
    if (CCDictElement* el = put(find(key), pObject)) {
        el->m_strKey = key;
        m_strIndex[key] = el;
    }
}

void CCDictionary::setObject(CCObject* pObject, intptr_t key) {
    if (!pObject || !takesKeyType(kCCDictInt, "this dictionary uses text keys")) {
        return;
    }
    if (CCDictElement* el = put(find(key), pObject)) {
        el->m_iKey = key;
        m_intIndex[key] = el;
    }
}

void CCDictionary::removeElement(CCDictElement* pElement) {
    if (!pElement) {
        return;
    }
    if (m_eDictType == kCCDictStr) {
        m_strIndex.erase(pElement->m_strKey);
    } else {
        m_intIndex.erase(pElement->m_iKey);
    }
    auto it = std::find_if(m_elements.begin(), m_elements.end(),
                           [pElement](const std::unique_ptr<CCDictElement>& e) { return e.get() == pElement; });
    if (it == m_elements.end()) {
        return;
    }
    std::unique_ptr<CCDictElement> owned = std::move(*it);
    m_elements.erase(it);
    owned->m_pObject->release();
}

void CCDictionary::removeObjectForKey(const std::string& key) {
    if (m_eDictType == kCCDictStr) {
        removeElement(find(key));
    }
}

void CCDictionary::removeObjectForKey(intptr_t key) {
    if (m_eDictType == kCCDictInt) {
        removeElement(find(key));
    }
}

void CCDictionary::removeObjectsForKeys(CCArray* pKeyArray) {
    if (!pKeyArray) {
        return;
    }
    CCObject* key = nullptr;
    CCARRAY_FOREACH(pKeyArray, key) {
        if (CCString* str = dynamic_cast<CCString*>(key)) {
            removeObjectForKey(str->m_sString);
        } else if (CCInteger* number = dynamic_cast<CCInteger*>(key)) {
            removeObjectForKey(static_cast<intptr_t>(number->getValue()));
        }
    }
}

void CCDictionary::removeObjectForElememt(CCDictElement* pElement) { removeElement(pElement); }

void CCDictionary::removeAllObjects() {
    std::vector<std::unique_ptr<CCDictElement>> elements;
    elements.swap(m_elements);
    m_strIndex.clear();
    m_intIndex.clear();
    for (auto& el : elements) {
        el->m_pObject->release();
    }
}

CCObject* CCDictionary::randomObject() {
    if (m_elements.empty()) {
        return nullptr;
    }
    return m_elements[static_cast<size_t>(std::rand()) % m_elements.size()]->m_pObject;
}

CCDictElement* CCDictionary::elementAt(unsigned int index) const {
    return index < m_elements.size() ? m_elements[index].get() : nullptr;
}

CCObject* CCDictionary::copyWithZone(CCZone* pZone) {
    CC_UNUSED_PARAM(pZone);
    CCDictionary* copy = new CCDictionary();
    for (const auto& el : m_elements) {
        CCObject* value = el->m_pObject->copy();
        if (!value) {
            continue;
        }
        if (m_eDictType == kCCDictStr) {
            copy->setObject(value, el->m_strKey);
        } else {
            copy->setObject(value, el->m_iKey);
        }
        value->release();
    }
    return copy;
}

CCDictionary* CCDictionary::create() {
    CCDictionary* p = new CCDictionary();
    p->autorelease();
    return p;
}

CCDictionary* CCDictionary::createWithDictionary(CCDictionary* srcDict) {
    if (!srcDict) {
        return nullptr;
    }
    CCDictionary* p = static_cast<CCDictionary*>(srcDict->copy());
    p->autorelease();
    return p;
}

CCDictionary* CCDictionary::createWithContentsOfFileThreadSafe(const char* pFileName) {
    return CCFileUtils::sharedFileUtils()->createCCDictionaryWithContentsOfFile(pFileName ? pFileName : "");
}

CCDictionary* CCDictionary::createWithContentsOfFile(const char* pFileName) {
    CCDictionary* p = createWithContentsOfFileThreadSafe(pFileName);
    if (p) {
        p->autorelease();
    }
    return p;
}

}  // namespace cocos2d
