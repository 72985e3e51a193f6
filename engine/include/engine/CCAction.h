// Actions change a node over time. The action manager steps each running
// action once per frame: step(dt) turns the elapsed time into update(t) with
// t from 0 to 1, and the action is removed (after stop()) once isDone().
//
// An action holds its target (retained) from startWithTarget until stop, so
// a target released meanwhile by a callback stays valid until the action
// lets it go.
#pragma once

#include "engine/CCGeometry.h"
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

    // Counts the changes of target: what an action found out about its
    // target holds while this stays the same.
    unsigned int getTargetSerial() const { return m_uTargetSerial; }

    // How the action manager and a repeat-forever may step the action each
    // frame, found once from its exact class: an interval action whose class
    // keeps the interval's step and isDone is stepped without asking it
    // twice; a class that overrides either (a subclass of ours included) is
    // stepped through its own step and isDone.
    // (Unknown: not looked up yet; never answered.)
    enum class Stepping : unsigned char { Unknown, General, ByElapsed, Forever };
    Stepping stepping() {
        if (m_eStepping == Stepping::Unknown) m_eStepping = findStepping();
        return m_eStepping;
    }

protected:
    CCNode* m_pOriginalTarget = nullptr;
    CCNode* m_pTarget = nullptr;
    int m_nTag = kCCActionTagInvalid;
    unsigned int m_uTargetSerial = 0;

private:
    Stepping findStepping();

    Stepping m_eStepping = Stepping::Unknown;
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

class CCActionInterval;

// Runs an interval action at a multiple of the time: step(dt) steps it by
// dt * speed. Never finite itself (it cannot join a sequence).
class CCSpeed : public CCAction {
public:
    CCSpeed() = default;
    ~CCSpeed() override;

    static CCSpeed* create(CCActionInterval* pAction, float fSpeed);
    bool initWithAction(CCActionInterval* pAction, float fSpeed);

    float getSpeed() { return m_fSpeed; }
    void setSpeed(float fSpeed) { m_fSpeed = fSpeed; }

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() override;
    // The inner action's reverse at the same speed; null when it has none.
    virtual CCSpeed* reverse();

    void setInnerAction(CCActionInterval* pAction);
    CCActionInterval* getInnerAction() { return m_pInnerAction; }

protected:
    float m_fSpeed = 1;
    CCActionInterval* m_pInnerAction = nullptr;
};

// Keeps a followed node at the middle of the screen by moving the target
// (its parent layer, usually) the other way. With a boundary rectangle
// (world coordinates) the target moves no further than it keeps the screen
// inside the rectangle. Done once the followed node stops running.
class CCFollow : public CCAction {
public:
    CCFollow() = default;
    ~CCFollow() override;

    // A zero rectangle means no boundary.
    static CCFollow* create(CCNode* pFollowedNode, const CCRect& rect = CCRectZero);
    bool initWithTarget(CCNode* pFollowedNode, const CCRect& rect = CCRectZero);

    bool isBoundarySet() { return m_bBoundarySet; }
    // The engine's spelling.
    void setBoudarySet(bool bValue) { m_bBoundarySet = bValue; }

    CCObject* copyWithZone(CCZone* pZone) override;
    void step(float dt) override;
    bool isDone() override;
    void stop() override;

protected:
    CCNode* m_pobFollowedNode = nullptr;
    CCRect m_worldRect;
    bool m_bBoundarySet = false;
    bool m_bBoundaryFullyCovered = false;
    CCPoint m_obHalfScreenSize;
    CCPoint m_obFullScreenSize;
    float m_fLeftBoundary = 0;
    float m_fRightBoundary = 0;
    float m_fTopBoundary = 0;
    float m_fBottomBoundary = 0;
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
