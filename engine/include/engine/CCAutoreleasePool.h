// Autorelease pools: each autorelease() puts one reference of an object in
// the innermost pool; draining the pool releases those references.
#pragma once

#include <vector>

#include "engine/CCObject.h"

namespace cocos2d {

class CCAutoreleasePool : public CCObject {
public:
    CCAutoreleasePool();
    ~CCAutoreleasePool() override;

    // Takes over one reference of the object.
    void addObject(CCObject* pObject);
    // Forgets every reference of the object held here without releasing it.
    void removeObject(CCObject* pObject);
    // Releases every reference held. Objects autoreleased while the pool drains
    // land in the pool again and are released by the next drain.
    void clear();
    unsigned int count() const { return static_cast<unsigned int>(m_objects.size()); }
    bool contains(const CCObject* pObject) const;

private:
    std::vector<CCObject*> m_objects;
};

class CCPoolManager {
public:
    static CCPoolManager* sharedPoolManager();
    static void purgePoolManager();

    // Drains the innermost pool and closes it unless it is the outermost one,
    // which stays open: the main loop's once-per-frame drain.
    void pop();
    // Opens an inner pool that later autoreleases go to until finalize/pop.
    void push();
    // Drains every pool.
    void finalize();

    void addObject(CCObject* pObject);
    void removeObject(CCObject* pObject);
    CCAutoreleasePool* getCurReleasePool();

private:
    CCPoolManager();
    ~CCPoolManager();
    std::vector<CCAutoreleasePool*> m_pools;
};

}  // namespace cocos2d
