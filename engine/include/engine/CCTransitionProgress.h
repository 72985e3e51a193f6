// Progress transitions: one scene, taken as a picture when the transition
// starts, shown through a progress timer over the other scene (drawn as it
// goes on), the timer's percentage run by CCProgressFromTo:
//   RadialCCW   the outgoing scene's part left is a sector from 12 o'clock,
//               measured clockwise, that shrinks to nothing
//   RadialCW    the same measured counter-clockwise
//   Horizontal  the outgoing scene's part left is a band at its right edge
//   Vertical    the outgoing scene's part left is a band at its bottom edge
//   InOut       the incoming scene grows from the middle over the outgoing one
//   OutIn       the outgoing scene shrinks to the middle over the incoming one
// The plain kind has no timer: the incoming scene shows for the time.
#pragma once

#include "engine/CCTransition.h"

namespace cocos2d {

class CCProgressTimer;
class CCSprite;

class CCTransitionProgress : public CCTransitionScene {
public:
    static CCTransitionProgress* create(float t, CCScene* scene);
    void onEnter() override;
    void onExit() override;
    void draw() override;

protected:
    void sceneOrder() override;
    // Which scene the timer shows, and the percentages it runs between.
    virtual void setupTransition();
    // The timer that shows the picture of the scene to be modified (its
    // kind, direction, midpoint and bar rate); null for the plain kind.
    virtual CCProgressTimer* progressTimerNodeWithSprite(CCSprite* picture);

    CCScene* m_pSceneToBeModified = nullptr;  // one of the two, not retained
    float m_fFrom = 100;
    float m_fTo = 0;
};

#define CC_PROGRESS_TRANSITION(Name)                                              \
    class Name : public CCTransitionProgress {                                    \
    public:                                                                       \
        static Name* create(float t, CCScene* scene);                             \
                                                                                  \
    protected:                                                                    \
        CCProgressTimer* progressTimerNodeWithSprite(CCSprite* picture) override; \
    };
CC_PROGRESS_TRANSITION(CCTransitionProgressRadialCCW)
CC_PROGRESS_TRANSITION(CCTransitionProgressRadialCW)
CC_PROGRESS_TRANSITION(CCTransitionProgressHorizontal)
CC_PROGRESS_TRANSITION(CCTransitionProgressVertical)
CC_PROGRESS_TRANSITION(CCTransitionProgressOutIn)
#undef CC_PROGRESS_TRANSITION

class CCTransitionProgressInOut : public CCTransitionProgress {
public:
    static CCTransitionProgressInOut* create(float t, CCScene* scene);

protected:
    CCProgressTimer* progressTimerNodeWithSprite(CCSprite* picture) override;
    void sceneOrder() override;
    void setupTransition() override;
};

}  // namespace cocos2d
