// A map from text or integer keys to retained objects. One dictionary uses
// one kind of key: the first object set decides which.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/CCObject.h"

namespace cocos2d {

class CCArray;
class CCString;

class CCDictElement {
public:
    const char* getStrKey() const { return m_strKey.c_str(); }
    intptr_t getIntKey() const { return m_iKey; }
    CCObject* getObject() const { return m_pObject; }

private:
    friend class CCDictionary;
    std::string m_strKey;
    intptr_t m_iKey = 0;
    CCObject* m_pObject = nullptr;
};

class CCDictionary : public CCObject {
public:
    enum CCDictType { kCCDictUnknown = 0, kCCDictStr, kCCDictInt };

    CCDictionary() = default;
    ~CCDictionary() override;

    unsigned int count() const { return static_cast<unsigned int>(m_elements.size()); }
    // Autoreleased arrays of CCString (text keys) or CCInteger (integer keys).
    CCArray* allKeys();
    CCArray* allKeysForObject(CCObject* object);

    CCObject* objectForKey(const std::string& key);
    CCObject* objectForKey(intptr_t key);
    // The CCString stored under the key, or an empty autoreleased CCString
    // when the key is absent or holds another kind of object.
    const CCString* valueForKey(const std::string& key);
    const CCString* valueForKey(intptr_t key);

    // Retains the object; replaces (and releases) what the key held.
    void setObject(CCObject* pObject, const std::string& key);
    void setObject(CCObject* pObject, intptr_t key);
    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(intptr_t key);
    void removeObjectsForKeys(CCArray* pKeyArray);
    void removeObjectForElememt(CCDictElement* pElement);
    void removeAllObjects();
    CCObject* randomObject();

    CCObject* copyWithZone(CCZone* pZone) override;

    // Autoreleased factories.
    static CCDictionary* create();
    static CCDictionary* createWithDictionary(CCDictionary* srcDict);
    // A property-list dictionary read through the decrypting reader; null when
    // the file is missing or not a property list with a dictionary root.
    static CCDictionary* createWithContentsOfFile(const char* pFileName);
    // As above, but the caller owns the result (reference count 1).
    static CCDictionary* createWithContentsOfFileThreadSafe(const char* pFileName);

    CCDictType getDictType() const { return m_eDictType; }
    // Elements in insertion order (stable while nothing is removed).
    unsigned int elementCount() const { return count(); }
    CCDictElement* elementAt(unsigned int index) const;

private:
    CCDictElement* find(const std::string& key) const;
    CCDictElement* find(intptr_t key) const;
    void removeElement(CCDictElement* pElement);
    // The first key fixes the dictionary's kind of key; the other kind is refused.
    bool takesKeyType(CCDictType type, const char* refusal);
    // Replaces the object of an existing element and gives null, or appends a
    // new element for the caller to key.
    CCDictElement* put(CCDictElement* existing, CCObject* pObject);

    CCDictType m_eDictType = kCCDictUnknown;
    std::vector<std::unique_ptr<CCDictElement>> m_elements;
    std::unordered_map<std::string, CCDictElement*> m_strIndex;
    std::unordered_map<intptr_t, CCDictElement*> m_intIndex;
};

// Iterates by index; removing the current element inside the body skips the
// next one, so collect keys first when removing.
#define CCDICT_FOREACH(__dict__, __el__)                                                                          \
    if ((__dict__) && (__dict__)->count() > 0)                                                                    \
        for (unsigned int __didx__ = 0;                                                                           \
             __didx__ < (__dict__)->count() && (((__el__) = (__dict__)->elementAt(__didx__)) != nullptr || true); \
             ++__didx__)

}  // namespace cocos2d
