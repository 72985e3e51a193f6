// The clock shared by an armature's animation and its bones' tweens. A play
// runs in two phases: a transition of durationTo frames from the pose before,
// then the movement itself over durationTween frames, once or in a loop. A
// frame lasts one animation interval (the director's when the clock is made),
// scaled by the process scale.
//
// The animation and every tween of one play are given the same numbers and
// the same time steps, so their clocks cross each phase end in the same tick.
#pragma once

#include "engine/CCObject.h"
#include "engine/studio/CCTweenFunction.h"

namespace cocos2d {
namespace extension {

// Where a play stands.
enum AnimationType {
    // A movement of one frame: only the transition, then complete.
    SINGLE_FRAME = -4,
    // Transition of a movement played once.
    ANIMATION_NO_LOOP,
    // Transition of a looping movement.
    ANIMATION_TO_LOOP_FRONT,
    ANIMATION_TO_LOOP_BACK,
    // A looping movement's own frames.
    ANIMATION_LOOP_FRONT,
    ANIMATION_LOOP_BACK,
    // The own frames of a movement played once.
    ANIMATION_MAX,
};

class CCProcessBase : public CCObject {
public:
    CCProcessBase();
    ~CCProcessBase() override = default;

    // Starts from the first frame of the transition. durationTo: frames of the
    // transition (0: none); durationTween: frames of the movement; loop: 0
    // once, otherwise looping; tweenEasing: a CCTweenType.
    virtual void play(int durationTo, int durationTween, int loop, int tweenEasing);
    virtual void pause();
    virtual void resume();
    virtual void stop();

    // Jumps to the frame of the movement's own frames (the transition is
    // skipped).
    virtual void gotoFrame(int frameIndex);
    // The frame of the movement reached, 0 during the transition.
    virtual int getCurrentFrameIndex();

    // Advances by dt seconds, then lets updateHandler act.
    void update(float dt) override;

    virtual void setProcessScale(float scale) { m_fProcessScale = scale; }
    virtual float getProcessScale() const { return m_fProcessScale; }
    // Seconds of one frame.
    virtual void setAnimationInternal(float animationInternal);
    virtual float getAnimationInternal() const { return m_fAnimationInternal; }

    bool isPause() const { return m_bIsPause; }
    bool isComplete() const { return m_bIsComplete; }
    bool isPlaying() const { return m_bIsPlaying; }
    // Progress through the current phase, 0 to 1.
    float getCurrentPercent() const { return m_fCurrentPercent; }
    // Frames of the movement as edited.
    int getRawDuration() const { return m_iRawDuration; }
    AnimationType getLoopType() const { return m_eLoopType; }
    CCTweenType getTweenEasing() const { return m_eTweenEasing; }

protected:
    // What the clock crossed in this tick.
    enum class Crossing { None, Start, Complete, LoopComplete };

    // Called by update after every step.
    virtual void updateHandler() {}

    // When the current phase has ended (progress 1): moves to the next phase
    // (the movement's own frames, the next cycle, or complete), carrying the
    // frames beyond the end over, and says what was crossed. A movement
    // played once whose own frames are already over when its transition ends
    // completes at once.
    Crossing crossPhaseEnd();
    // True while the transition runs.
    bool inTransition() const;

    float m_fProcessScale = 1;
    bool m_bIsPause = true;
    bool m_bIsComplete = true;
    bool m_bIsPlaying = false;
    float m_fCurrentPercent = 0;
    int m_iRawDuration = 0;
    AnimationType m_eLoopType = ANIMATION_LOOP_BACK;
    CCTweenType m_eTweenEasing = Linear;
    // Frames of the movement's own phase.
    int m_iDurationTween = 0;
    // Frames into the current phase.
    float m_fCurrentFrame = 0;
    int m_iCurFrameIndex = 0;
    // Frames of the current phase.
    int m_iNextFrameIndex = 0;
    float m_fAnimationInternal;
};

}  // namespace extension
}  // namespace cocos2d
