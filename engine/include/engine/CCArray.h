// An ordered list of retained objects.
#pragma once

#include <string>
#include <vector>

#include "engine/CCObject.h"

namespace cocos2d {

#define CC_INVALID_INDEX 0xffffffffu

class CCArray : public CCObject {
public:
    // A capacity is a hint: at most kMaxReservedCapacity slots are reserved
    // ahead, and the array grows past them as objects arrive.
    static constexpr unsigned int kMaxReservedCapacity = 1u << 16;

    CCArray() = default;
    explicit CCArray(unsigned int capacity) { initWithCapacity(capacity); }
    ~CCArray() override;

    // Autoreleased factories.
    static CCArray* create();
    // A null-terminated list of objects.
    static CCArray* create(CCObject* pObject, ...) __attribute__((sentinel));
    static CCArray* createWithObject(CCObject* pObject);
    static CCArray* createWithCapacity(unsigned int capacity);
    static CCArray* createWithArray(CCArray* otherArray);
    // A property-list array read plain from a file; the caller owns the
    // result of the ThreadSafe variant (not autoreleased).
    static CCArray* createWithContentsOfFile(const char* pFileName);
    static CCArray* createWithContentsOfFileThreadSafe(const char* pFileName);

    bool init() { return true; }
    bool initWithObject(CCObject* pObject);
    bool initWithObjects(CCObject* pObject, ...) __attribute__((sentinel));
    bool initWithCapacity(unsigned int capacity);
    bool initWithArray(CCArray* otherArray);

    unsigned int count() const { return static_cast<unsigned int>(m_data.size()); }
    unsigned int capacity() const { return static_cast<unsigned int>(m_data.capacity()); }
    unsigned int indexOfObject(CCObject* object) const;
    // Null for an index out of range.
    CCObject* objectAtIndex(unsigned int index) const;
    CCObject* lastObject() const;
    CCObject* randomObject() const;
    bool containsObject(CCObject* object) const;
    bool isEqualToArray(CCArray* pOtherArray);

    void addObject(CCObject* object);
    void addObjectsFromArray(CCArray* otherArray);
    void insertObject(CCObject* object, unsigned int index);
    void removeLastObject(bool bReleaseObj = true);
    // Removes every occurrence of the object.
    void removeObject(CCObject* object, bool bReleaseObj = true);
    void removeObjectAtIndex(unsigned int index, bool bReleaseObj = true);
    void removeObjectsInArray(CCArray* otherArray);
    void removeAllObjects();
    void fastRemoveObject(CCObject* object);
    void fastRemoveObjectAtIndex(unsigned int index);
    void exchangeObject(CCObject* object1, CCObject* object2);
    void exchangeObjectAtIndex(unsigned int index1, unsigned int index2);
    void replaceObjectAtIndex(unsigned int uIndex, CCObject* pObject, bool bReleaseObject = true);
    void reverseObjects();
    void reduceMemoryFootprint() { m_data.shrink_to_fit(); }

    CCObject* copyWithZone(CCZone* pZone) override;

    const std::vector<CCObject*>& objects() const { return m_data; }

private:
    std::vector<CCObject*> m_data;
};

// Iterates by index, so the body may add to or remove from the array.
#define CCARRAY_FOREACH(__array__, __object__)                                                                    \
    if ((__array__) && (__array__)->count() > 0)                                                                  \
        for (unsigned int __idx__ = 0; __idx__ < (__array__)->count() &&                                          \
                                       (((__object__) = (__array__)->objectAtIndex(__idx__)) != nullptr || true); \
             ++__idx__)

#define CCARRAY_FOREACH_REVERSE(__array__, __object__)                                      \
    if ((__array__) && (__array__)->count() > 0)                                            \
        for (unsigned int __idx__ = (__array__)->count();                                   \
             __idx__ > 0 && __idx__ <= (__array__)->count() &&                              \
             (((__object__) = (__array__)->objectAtIndex(__idx__ - 1)) != nullptr || true); \
             --__idx__)

}  // namespace cocos2d
