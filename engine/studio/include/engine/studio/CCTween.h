// One bone's part of a play: the bone's pose (its tween data) moves from
// where it stood to the movement's first pose during the transition, then
// through the bone's keyframes. Between two keyframes the pose follows the
// earlier keyframe's easing (TWEEN_EASING_MAX there: the movement's); a
// keyframe that does not tween holds until the next. Reaching a keyframe
// shows its display and applies its z order and blend function.
//
// The transition blends out of the old pose: the share of the new pose grows
// as sin(progress · π/2), quick at first and settling into the movement's
// first pose. Once the movement's own frames run, every keyframe with an event
// name that the bone's clock passes raises a frame event on the animation
// (the keyframe's frame and the frame now played), in time order, also when
// one update passes several and again on each cycle.
#pragma once

#include "engine/studio/CCDatas.h"
#include "engine/studio/CCProcessBase.h"

namespace cocos2d {
namespace extension {

class CCBone;
class CCArmatureAnimation;

class CCTween : public CCProcessBase {
public:
    // A tween made here holds its bone (retained); the bone's own tween,
    // which the bone makes and owns, does not.
    static CCTween* create(CCBone* bone);

    CCTween() = default;
    ~CCTween() override;
    // Poses the bone (null: none) through the bone's tween data.
    virtual bool init(CCBone* bone);
    CCBone* getBone() { return m_pBone; }
    // Whether the tween holds its bone (made by create).
    bool holdsBone() const { return m_bHoldsBone; }

    // The clock's own play stays callable beside this class's.
    using CCProcessBase::play;
    // Plays the bone's keyframes (null: none, the tween stops) with the
    // animation's numbers (see CCProcessBase::play). The bone is posed at once.
    virtual void play(CCMovementBoneData* movementBoneData, int durationTo, int durationTween, int loop,
                      int tweenEasing);
    void stop() override;
    void gotoAndPlay(int frameIndex);
    void gotoAndPause(int frameIndex);

    void setAnimation(CCArmatureAnimation* animation) { m_pAnimation = animation; }
    CCArmatureAnimation* getAnimation() { return m_pAnimation; }
    CCMovementBoneData* getMovementBoneData() { return m_pMovementBoneData; }

protected:
    void updateHandler() override;
    // Poses the bone for the clock as it stands.
    void applyPose();
    // The pose of the movement's own frames at progress percent; returns the
    // keyframe reached (for the bone's own pose: arrives there when it
    // changed).
    int poseAt(float percent, CCBaseData* pose);
    void arriveKeyFrame(int index);
    // The bone's frame within its keyframes at progress percent.
    float frameAt(float percent) const;
    // Raises the events of the keyframes passed since the last frame played.
    void passFrames(float frame);

    CCMovementBoneData* m_pMovementBoneData = nullptr;  // retained
    CCFrameData* m_pTweenData = nullptr;                // the bone's, retained
    CCBone* m_pBone = nullptr;                          // owns the tween, unless held
    CCArmatureAnimation* m_pAnimation = nullptr;        // owns the play
    bool m_bHoldsBone = false;
    // The pose when the play began, and the movement's first pose.
    CCBaseData m_from;
    CCBaseData m_to;
    // The keyframe the bone stands at; −1 before the first.
    int m_iFromIndex = -1;
    // The frame the events were raised up to; below 0 before the first.
    float m_fEventFrame = -1;
};

}  // namespace extension
}  // namespace cocos2d
