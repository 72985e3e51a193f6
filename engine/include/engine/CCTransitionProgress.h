// Progress transitions: one scene drawn through a shape that grows or
// shrinks over the transition, the other beneath it. The shapes are those of
// a progress timer, drawn by the transition itself from the scene's picture:
//   RadialCCW   the outgoing scene's part left is a sector from 12 o'clock,
//               measured clockwise, that shrinks to nothing
//   RadialCW    the same measured counter-clockwise
//   Horizontal  the outgoing scene's part left is a band at its right edge
//   Vertical    the outgoing scene's part left is a band at its bottom edge
//   InOut       the incoming scene grows from the middle over the outgoing one
//   OutIn       the outgoing scene shrinks to the middle over the incoming one
#pragma once

#include <vector>

#include "engine/CCTransition.h"

namespace cocos2d {

class CCTransitionProgress : public CCTransitionScene {
public:
    CCTransitionProgress();
    ~CCTransitionProgress() override;
    static CCTransitionProgress* create(float t, CCScene* scene);
    void onEnter() override;
    void draw() override;

protected:
    void sceneOrder() override;
    // Which scene goes through the shape, and the percentages it runs between.
    virtual void setupTransition();
    // The shape at the fraction (0 to 1) in window points, as a fan from its
    // first point; none for the plain kind.
    virtual std::vector<CCPoint> shape(float fraction, const CCSize& size);

    CCScene* m_pSceneToBeModified = nullptr;  // one of the two, not retained
    float m_fFrom = 100;
    float m_fTo = 0;
    float m_fPercentage = 100;
    struct Grab;
    Grab* m_pGrab = nullptr;
};

#define CC_PROGRESS_TRANSITION(Name)                              \
    class Name : public CCTransitionProgress {                    \
    public:                                                       \
        static Name* create(float t, CCScene* scene);             \
                                                                  \
    protected:                                                    \
        std::vector<CCPoint> shape(float f, const CCSize& s) override; \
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
    std::vector<CCPoint> shape(float f, const CCSize& s) override;
    void sceneOrder() override;
    void setupTransition() override;
};

}  // namespace cocos2d
