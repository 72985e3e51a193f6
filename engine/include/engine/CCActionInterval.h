// Actions that last a duration. step(dt) accumulates the elapsed time (the
// first step after a start counts as 0) and calls update(elapsed / duration),
// held between 0 and 1; the action is done once the elapsed time reaches the
// duration. A duration of 0 (or below) counts as FLT_EPSILON.
//
// Composition: a sequence runs its actions one after another, a spawn at the
// same time, a repeat a number of times, a repeat-forever until stopped. A
// composite that moves from one action to the next always gives the first
// its update(1) (and stop) before the next one's first update.
#pragma once

#include <cfloat>
#include <vector>

#include "engine/CCAction.h"
#include "engine/CCGeometry.h"
#include "engine/ccTypes.h"

namespace cocos2d {

class CCArray;
class CCAnimation;
class CCRGBAProtocol;
class CCSpriteFrame;

class CCActionInterval : public CCFiniteTimeAction {
public:
    CCActionInterval() = default;

    static CCActionInterval* create(float d);
    bool initWithDuration(float d);

    float getElapsed() { return m_elapsed; }
    // Inline: the action manager and repeat-forever call them directly for
    // the classes that keep them.
    bool isDone() override { return m_elapsed >= m_fDuration; }
    void step(float dt) override {
        if (m_bFirstTick) {
            m_bFirstTick = false;
            m_elapsed = 0;
        } else {
            m_elapsed += dt;
        }
        const float t = m_elapsed / (m_fDuration > FLT_EPSILON ? m_fDuration : FLT_EPSILON);
        update(t > 1 ? 1 : (t > 0 ? t : 0));
    }
    void startWithTarget(CCNode* pTarget) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

    // Used by grid actions; 0 here.
    virtual float getAmplitudeRate() { return 0; }
    virtual void setAmplitudeRate(float amp) { CC_UNUSED_PARAM(amp); }

protected:
    float m_elapsed = 0;
    bool m_bFirstTick = true;
};

// One action after the other.
class CCSequence : public CCActionInterval {
public:
    CCSequence() = default;
    ~CCSequence() override;

    // A null-terminated list; null when the list is empty or an action is null.
    static CCSequence* create(CCFiniteTimeAction* pAction1, ...) __attribute__((sentinel));
    static CCSequence* create(CCArray* arrayOfActions);
    static CCSequence* createWithTwoActions(CCFiniteTimeAction* pActionOne, CCFiniteTimeAction* pActionTwo);
    bool initWithTwoActions(CCFiniteTimeAction* pActionOne, CCFiniteTimeAction* pActionTwo);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    void update(float t) override;
    CCActionInterval* reverse() override;

protected:
    CCFiniteTimeAction* m_pActions[2] = {nullptr, nullptr};
    // The share of the duration that belongs to the first action.
    float m_split = 0;
    // The action that ran last: -1 none yet, 0 or 1.
    int m_last = -1;
};

// An action repeated a number of times.
class CCRepeat : public CCActionInterval {
public:
    CCRepeat() = default;
    ~CCRepeat() override;

    static CCRepeat* create(CCFiniteTimeAction* pAction, unsigned int times);
    bool initWithAction(CCFiniteTimeAction* pAction, unsigned int times);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    void update(float dt) override;
    bool isDone() override;
    CCActionInterval* reverse() override;

    CCFiniteTimeAction* getInnerAction() { return m_pInnerAction; }
    void setInnerAction(CCFiniteTimeAction* pAction);

protected:
    // Where run `run` (from 0) ends, as a share of the whole.
    float runEnd(unsigned int run) const;

    unsigned int m_uTimes = 0;
    // Runs completed.
    unsigned int m_uTotal = 0;
    // Where the current run ends, as a share of the whole.
    float m_fNextDt = 0;
    CCFiniteTimeAction* m_pInnerAction = nullptr;
};

// An interval action repeated until stopped; never done.
class CCRepeatForever : public CCActionInterval {
public:
    CCRepeatForever() = default;
    ~CCRepeatForever() override;

    static CCRepeatForever* create(CCActionInterval* pAction);
    bool initWithAction(CCActionInterval* pAction);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() override { return false; }
    CCActionInterval* reverse() override;

    CCActionInterval* getInnerAction() { return m_pInnerAction; }
    void setInnerAction(CCActionInterval* pAction);

    // step() for a caller that holds the action meanwhile (the action
    // manager; step holds it itself): the inner action's step and, once that
    // is done, its next run. An inner class that keeps the interval's step
    // and isDone has them called directly rather than through its table.
    void stepHeld(float dt) {
        CCActionInterval* inner = m_pInnerAction;
        if (inner->stepping() == Stepping::ByElapsed) {
            inner->CCActionInterval::step(dt);
            // (A callback of the step may have set another inner action.)
            if (inner == m_pInnerAction) {
                if (inner->CCActionInterval::isDone() && m_pTarget) restartInner();
                return;
            }
        } else {
            inner->step(dt);
        }
        inner = m_pInnerAction;
        const bool done =
            inner->stepping() == Stepping::ByElapsed ? inner->CCActionInterval::isDone() : inner->isDone();
        if (done && m_pTarget) restartInner();
    }

protected:
    // The inner action ended: the next run starts with the time past the end.
    void restartInner();

    CCActionInterval* m_pInnerAction = nullptr;
};

// Actions at the same time; the shorter ones are padded with a delay.
class CCSpawn : public CCActionInterval {
public:
    CCSpawn() = default;
    ~CCSpawn() override;

    static CCSpawn* create(CCFiniteTimeAction* pAction1, ...) __attribute__((sentinel));
    static CCSpawn* create(CCArray* arrayOfActions);
    static CCSpawn* createWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2);
    bool initWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    void update(float time) override;
    CCActionInterval* reverse() override;

protected:
    CCFiniteTimeAction* m_pOne = nullptr;
    CCFiniteTimeAction* m_pTwo = nullptr;
};

// Waits.
class CCDelayTime : public CCActionInterval {
public:
    static CCDelayTime* create(float d);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// ---- properties of the target ----
// The move, scale, rotate and tint actions add onto changes made to the same
// property meanwhile (by code or by other actions), as the engine's stackable
// actions do.

class CCMoveBy : public CCActionInterval {
public:
    static CCMoveBy* create(float duration, const CCPoint& deltaPosition);
    bool initWithDuration(float duration, const CCPoint& deltaPosition);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    CCActionInterval* reverse() override;
    void update(float time) override;

protected:
    CCPoint m_positionDelta;
    CCPoint m_startPosition;
    CCPoint m_previousPosition;
};

class CCMoveTo : public CCMoveBy {
public:
    static CCMoveTo* create(float duration, const CCPoint& position);
    bool initWithDuration(float duration, const CCPoint& position);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    CCActionInterval* reverse() override;

protected:
    CCPoint m_endPosition;
};

// Turns to an angle the short way round (degrees, clockwise).
class CCRotateTo : public CCActionInterval {
public:
    static CCRotateTo* create(float fDuration, float fDeltaAngle);
    static CCRotateTo* create(float fDuration, float fDeltaAngleX, float fDeltaAngleY);
    bool initWithDuration(float fDuration, float fDeltaAngle);
    bool initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;

protected:
    float m_fDstAngleX = 0;
    float m_fStartAngleX = 0;
    float m_fDiffAngleX = 0;
    float m_fDstAngleY = 0;
    float m_fStartAngleY = 0;
    float m_fDiffAngleY = 0;
};

class CCRotateBy : public CCActionInterval {
public:
    static CCRotateBy* create(float fDuration, float fDeltaAngle);
    static CCRotateBy* create(float fDuration, float fDeltaAngleX, float fDeltaAngleY);
    bool initWithDuration(float fDuration, float fDeltaAngle);
    bool initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;
    CCActionInterval* reverse() override;

protected:
    float m_fAngleX = 0;
    float m_fStartAngleX = 0;
    float m_fAngleY = 0;
    float m_fStartAngleY = 0;
};

class CCScaleTo : public CCActionInterval {
public:
    static CCScaleTo* create(float duration, float s);
    static CCScaleTo* create(float duration, float sx, float sy);
    bool initWithDuration(float duration, float s);
    bool initWithDuration(float duration, float sx, float sy);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;

protected:
    float m_fScaleX = 1;
    float m_fScaleY = 1;
    float m_fStartScaleX = 1;
    float m_fStartScaleY = 1;
    float m_fEndScaleX = 1;
    float m_fEndScaleY = 1;
    float m_fDeltaX = 0;
    float m_fDeltaY = 0;
};

// Scales by a factor of the scale at the start.
class CCScaleBy : public CCScaleTo {
public:
    static CCScaleBy* create(float duration, float s);
    static CCScaleBy* create(float duration, float sx, float sy);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    CCActionInterval* reverse() override;
};

// The colour side (CCRGBAProtocol) of an action's target, looked up again
// only when the action's target changes: the cast across a node's bases
// costs more than the update it serves.
class CCActionRGBATarget {
public:
    CCRGBAProtocol* of(CCAction* action);

private:
    unsigned int m_uSerial = 0;  // the target serial it was found for; 0 never
    CCRGBAProtocol* m_pRGBA = nullptr;
};

// Opacity of a target with colour (CCRGBAProtocol); other targets stay as
// they are. Opacities are held between 0 and 255 (eases may overshoot).
class CCFadeIn : public CCActionInterval {
public:
    static CCFadeIn* create(float d);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    CCActionRGBATarget m_rgba;
};

class CCFadeOut : public CCActionInterval {
public:
    static CCFadeOut* create(float d);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    CCActionRGBATarget m_rgba;
};

class CCFadeTo : public CCActionInterval {
public:
    static CCFadeTo* create(float duration, GLubyte opacity);
    bool initWithDuration(float duration, GLubyte opacity);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;

protected:
    GLubyte m_toOpacity = 0;
    GLubyte m_fromOpacity = 0;
    CCActionRGBATarget m_rgba;
};

// Colour of a target with colour; channels held between 0 and 255.
class CCTintTo : public CCActionInterval {
public:
    static CCTintTo* create(float duration, GLubyte red, GLubyte green, GLubyte blue);
    bool initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;

protected:
    ccColor3B m_to{0, 0, 0};
    ccColor3B m_from{0, 0, 0};
    CCActionRGBATarget m_rgba;
};

class CCTintBy : public CCActionInterval {
public:
    static CCTintBy* create(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue);
    bool initWithDuration(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;
    CCActionInterval* reverse() override;

protected:
    GLshort m_deltaR = 0;
    GLshort m_deltaG = 0;
    GLshort m_deltaB = 0;
    GLshort m_fromR = 0;
    GLshort m_fromG = 0;
    GLshort m_fromB = 0;
    CCActionRGBATarget m_rgba;
};

// Shows the frames of an animation on a sprite target (other targets are
// left alone). Frame i shows once t reaches its split time: the delay units
// before it divided by the animation's total. Loops play within the
// duration; at t = 1 the last frame stays shown, or, when the animation asks
// for it, stop() puts back the frame the sprite showed at the start.
class CCAnimate : public CCActionInterval {
public:
    CCAnimate() = default;
    ~CCAnimate() override;

    static CCAnimate* create(CCAnimation* pAnimation);
    bool initWithAnimation(CCAnimation* pAnimation);

    CCObject* copyWithZone(CCZone* pZone) override;
    void stop() override;
    void startWithTarget(CCNode* pTarget) override;
    void update(float t) override;
    CCActionInterval* reverse() override;

    CCAnimation* getAnimation() { return m_pAnimation; }
    void setAnimation(CCAnimation* pAnimation);
    const std::vector<float>& getSplitTimes() const { return m_splitTimes; }

protected:
    std::vector<float> m_splitTimes;
    int m_nNextFrame = 0;
    CCSpriteFrame* m_pOrigFrame = nullptr;
    unsigned int m_uExecutedLoops = 0;
    CCAnimation* m_pAnimation = nullptr;
};

// ---- paths, skews and blinks ----
// The jump, bezier and skew-by actions add onto changes made to the same
// property meanwhile, as the moves do.

class CCSkewTo : public CCActionInterval {
public:
    static CCSkewTo* create(float t, float sx, float sy);
    bool initWithDuration(float t, float sx, float sy);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;

protected:
    float m_fSkewX = 0;
    float m_fSkewY = 0;
    float m_fStartSkewX = 0;
    float m_fStartSkewY = 0;
    float m_fEndSkewX = 0;
    float m_fEndSkewY = 0;
    float m_fDeltaX = 0;
    float m_fDeltaY = 0;
};

// Skews by angles from the skew at the start.
class CCSkewBy : public CCSkewTo {
public:
    static CCSkewBy* create(float t, float deltaSkewX, float deltaSkewY);
    bool initWithDuration(float t, float sx, float sy);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    CCActionInterval* reverse() override;
};

// Moves by a delta in `jumps` parabolic hops of the given height.
class CCJumpBy : public CCActionInterval {
public:
    static CCJumpBy* create(float duration, const CCPoint& position, float height, unsigned int jumps);
    bool initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;
    CCActionInterval* reverse() override;

protected:
    CCPoint m_startPosition;
    CCPoint m_delta;
    float m_height = 0;
    unsigned int m_nJumps = 0;
    CCPoint m_previousPos;
};

class CCJumpTo : public CCJumpBy {
public:
    static CCJumpTo* create(float duration, const CCPoint& position, float height, unsigned int jumps);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    CCActionInterval* reverse() override;

protected:
    CCPoint m_endPosition;
};

// A cubic bezier curve: from the start through two control points to the
// end.
struct ccBezierConfig {
    CCPoint endPosition;
    CCPoint controlPoint_1;
    CCPoint controlPoint_2;
};

// The points of the config are relative to the position at the start.
class CCBezierBy : public CCActionInterval {
public:
    static CCBezierBy* create(float t, const ccBezierConfig& c);
    bool initWithDuration(float t, const ccBezierConfig& c);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;
    CCActionInterval* reverse() override;

protected:
    ccBezierConfig m_sConfig;
    CCPoint m_startPosition;
    CCPoint m_previousPosition;
};

// The points of the config are positions.
class CCBezierTo : public CCBezierBy {
public:
    static CCBezierTo* create(float t, const ccBezierConfig& c);
    bool initWithDuration(float t, const ccBezierConfig& c);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    CCActionInterval* reverse() override;

protected:
    ccBezierConfig m_sToConfig;
};

// Hides and shows the target `blinks` times: each blink is hidden for the
// first half of its slice and shown for the second. The visibility of the
// start comes back when the action stops.
class CCBlink : public CCActionInterval {
public:
    static CCBlink* create(float duration, unsigned int uBlinks);
    bool initWithDuration(float duration, unsigned int uBlinks);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    void update(float time) override;
    CCActionInterval* reverse() override;

protected:
    unsigned int m_nTimes = 0;
    bool m_bOriginalState = true;
};

// ---- composites of one action ----

// Runs an action backwards in time: update(t) is the action's update(1 - t).
class CCReverseTime : public CCActionInterval {
public:
    CCReverseTime() = default;
    ~CCReverseTime() override;

    static CCReverseTime* create(CCFiniteTimeAction* pAction);
    bool initWithAction(CCFiniteTimeAction* pAction);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    void update(float time) override;
    CCActionInterval* reverse() override;

protected:
    CCFiniteTimeAction* m_pOther = nullptr;
};

// Runs an action on another node than the one it was started on.
class CCTargetedAction : public CCActionInterval {
public:
    CCTargetedAction() = default;
    ~CCTargetedAction() override;

    static CCTargetedAction* create(CCNode* pTarget, CCFiniteTimeAction* pAction);
    bool initWithTarget(CCNode* pTarget, CCFiniteTimeAction* pAction);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    void update(float time) override;

    CCNode* getForcedTarget() { return m_pForcedTarget; }
    void setForcedTarget(CCNode* pForcedTarget);

protected:
    CCFiniteTimeAction* m_pAction = nullptr;
    CCNode* m_pForcedTarget = nullptr;
};

}  // namespace cocos2d
