// Base of every reference-counted engine object.
//
// An object starts with a reference count of 1. release() destroys it when
// the count reaches 0; autorelease() hands one reference to the current
// autorelease pool, which the director drains once per frame.
#pragma once

#include "engine/CCPlatformMacros.h"

namespace cocos2d {

class CCObject;
class CCNode;
class CCEvent;

class CCZone {
public:
    explicit CCZone(CCObject* pObject = nullptr) : m_pCopyObject(pObject) {}
    CCObject* m_pCopyObject;
};

class CCCopying {
public:
    virtual ~CCCopying() = default;
    virtual CCObject* copyWithZone(CCZone* pZone);
};

class CCObject : public CCCopying {
public:
    // A process-wide serial number, unique per live object.
    unsigned int m_uID;
    // The reference id of the object in the Lua registry tables; 0 when no
    // script holds a handle to it.
    int m_nLuaID;

protected:
    unsigned int m_uReference;
    // How many times the object sits in an autorelease pool.
    unsigned int m_uAutoReleaseCount;

public:
    CCObject();
    // Removes the object from the pools still listing it and tells the script
    // engine, so script handles to it are emptied.
    virtual ~CCObject();

    CCObject(const CCObject&) = delete;
    CCObject& operator=(const CCObject&) = delete;

    // Inline: every action step and node visit retains and releases.
    void release() {
        if (m_uReference == 0) {
            reportBadReference();
            return;
        }
        if (--m_uReference == 0) delete this;
    }
    void retain() {
        if (m_uReference == 0) reportBadReference();
        ++m_uReference;
    }
    CCObject* autorelease();
    CCObject* copy();
    bool isSingleReference() const;
    unsigned int retainCount() const;
    virtual bool isEqual(const CCObject* pObject);
    virtual void update(float dt) { CC_UNUSED_PARAM(dt); }

    friend class CCAutoreleasePool;

private:
    // Logs a retain or release of an object whose count is already 0.
    static void reportBadReference();
};

// An object just made with new, after its init: autoreleased when the init
// succeeded, else released (so deleted, unless the init handed it on) and
// null.
template <class T>
T* ccAutoreleased(T* object, bool initialized) {
    if (!initialized) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Holds `object` in `slot`: retains it before releasing what the slot held
// (the two may be the same object). Either may be null.
template <class T, class U>
void ccSetRetained(T*& slot, U* object) {
    if (object) object->retain();
    if (slot) slot->release();
    slot = object;
}

typedef void (CCObject::*SEL_SCHEDULE)(float);
typedef void (CCObject::*SEL_CallFunc)();
typedef void (CCObject::*SEL_CallFuncN)(CCNode*);
typedef void (CCObject::*SEL_CallFuncND)(CCNode*, void*);
typedef void (CCObject::*SEL_CallFuncO)(CCObject*);
typedef void (CCObject::*SEL_MenuHandler)(CCObject*);
typedef void (CCObject::*SEL_EventHandler)(CCEvent*);
typedef int (CCObject::*SEL_Compare)(CCObject*);

#define schedule_selector(_SELECTOR) (::cocos2d::SEL_SCHEDULE)(&_SELECTOR)
#define callfunc_selector(_SELECTOR) (::cocos2d::SEL_CallFunc)(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) (::cocos2d::SEL_CallFuncN)(&_SELECTOR)
#define callfuncND_selector(_SELECTOR) (::cocos2d::SEL_CallFuncND)(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) (::cocos2d::SEL_CallFuncO)(&_SELECTOR)
#define menu_selector(_SELECTOR) (::cocos2d::SEL_MenuHandler)(&_SELECTOR)
#define event_selector(_SELECTOR) (::cocos2d::SEL_EventHandler)(&_SELECTOR)
#define compare_selector(_SELECTOR) (::cocos2d::SEL_Compare)(&_SELECTOR)

}  // namespace cocos2d
