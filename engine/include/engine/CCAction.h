// Actions change a node over time. The action manager steps each running
// action once per frame: step(dt) turns the elapsed time into update(t) with
// t from 0 to 1, and the action is removed (after stop()) once isDone().
//
// An action holds its target (retained) from startWithTarget until stop, so
// a target released meanwhile by a callback stays valid until the action
// lets it go.
#pragma once

#include "engine/CCObject.h"

namespace cocos2d {

class CCNode;

enum {
    kCCActionTagInvalid = -1,
};

class CCAction : public CCObject {
public:
    CCAction() = default;
    ~CCAction() override;

    static CCAction* create();

    const char* description();
    CCObject* copyWithZone(CCZone* pZone) override;

    virtual bool isDone();
    // Called before the first step; the target becomes the action's target.
    virtual void startWithTarget(CCNode* pTarget);
    // Called once the action is done (or by the actions that run it); the
    // target is let go.
    virtual void stop();
    // Seconds since the last frame.
    virtual void step(float dt);
    // t from 0 to 1 (eases may go beyond either end for a while).
    void update(float time) override;

    CCNode* getTarget() { return m_pTarget; }
    // Retains the new target and lets the old one go.
    void setTarget(CCNode* pTarget);
    // The node the action was started on; an identity only (not retained).
    CCNode* getOriginalTarget() { return m_pOriginalTarget; }
    void setOriginalTarget(CCNode* pOriginalTarget) { m_pOriginalTarget = pOriginalTarget; }

    int getTag() { return m_nTag; }
    void setTag(int nTag) { m_nTag = nTag; }

protected:
    CCNode* m_pOriginalTarget = nullptr;
    CCNode* m_pTarget = nullptr;
    int m_nTag = kCCActionTagInvalid;
};

// An action with a duration (0 for instant actions).
class CCFiniteTimeAction : public CCAction {
public:
    CCFiniteTimeAction() = default;

    float getDuration() { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }
    // The action that undoes this one (autoreleased), or null when there is
    // none.
    virtual CCFiniteTimeAction* reverse();

protected:
    float m_fDuration = 0;
};

namespace action_copy {

// The object a copyWithZone fills: the zone's, when a subclass passed one
// down, or a new one.
template <class T>
T* target(CCZone* pZone) {
    if (pZone && pZone->m_pCopyObject) return static_cast<T*>(pZone->m_pCopyObject);
    return new T();
}

}  // namespace action_copy

}  // namespace cocos2d
