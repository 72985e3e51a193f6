// A set of retained objects that keeps the order the objects arrived in, so
// a multi-touch event lists its touches the same way every time.
#pragma once

#include <vector>

#include "engine/CCObject.h"

namespace cocos2d {

class CCSet : public CCObject {
public:
    typedef std::vector<CCObject*>::iterator iterator;
    typedef std::vector<CCObject*>::const_iterator const_iterator;

    CCSet() = default;
    ~CCSet() override;

    // Autoreleased.
    static CCSet* create();
    // A new set with the same objects; the caller owns both kinds of copy.
    CCSet* copy();
    CCSet* mutableCopy();

    int count() const { return static_cast<int>(m_objects.size()); }
    // Retains the object; an object already held is not added again.
    void addObject(CCObject* pObject);
    void removeObject(CCObject* pObject);
    void removeAllObjects();
    bool containsObject(CCObject* pObject) const;
    // The first object, or null.
    CCObject* anyObject() const;

    iterator begin() { return m_objects.begin(); }
    iterator end() { return m_objects.end(); }
    const_iterator begin() const { return m_objects.begin(); }
    const_iterator end() const { return m_objects.end(); }

private:
    std::vector<CCObject*> m_objects;
};

typedef CCSet::iterator CCSetIterator;

}  // namespace cocos2d
