#include "engine/studio/CCTween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/studio/CCArmature.h"
#include "engine/studio/CCArmatureAnimation.h"
#include "engine/studio/CCBone.h"
#include "engine/studio/CCDisplayManager.h"
#include "engine/studio/CCTweenFunction.h"

namespace cocos2d {
namespace extension {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

int lerpInt(int from, int to, float t) { return static_cast<int>(std::lround(from + (to - from) * t)); }

// from → to at t; turns: whole clockwise turns added on the way.
void lerpPose(const CCBaseData& from, const CCBaseData& to, float t, float turns, CCBaseData* out) {
    out->x = from.x + (to.x - from.x) * t;
    out->y = from.y + (to.y - from.y) * t;
    out->scaleX = from.scaleX + (to.scaleX - from.scaleX) * t;
    out->scaleY = from.scaleY + (to.scaleY - from.scaleY) * t;
    out->skewX = from.skewX + (to.skewX - from.skewX + turns * kTwoPi) * t;
    out->skewY = from.skewY + (to.skewY - from.skewY - turns * kTwoPi) * t;
    out->isUseColorInfo = from.isUseColorInfo || to.isUseColorInfo;
    if (out->isUseColorInfo) {
        out->a = lerpInt(from.a, to.a, t);
        out->r = lerpInt(from.r, to.r, t);
        out->g = lerpInt(from.g, to.g, t);
        out->b = lerpInt(from.b, to.b, t);
    } else {
        out->a = out->r = out->g = out->b = 255;
    }
}

void copyPose(const CCBaseData& from, CCBaseData* out) { lerpPose(from, from, 0, 0, out); }

// The keyframe at an index known to be in range: read straight from the
// list, as every bone does several times a frame.
CCFrameData* keyAt(const std::vector<CCObject*>& frames, int index) {
    return static_cast<CCFrameData*>(frames[static_cast<size_t>(index)]);
}

}  // namespace

CCTween* CCTween::create(CCBone* bone) {
    auto* tween = new CCTween();
    tween->m_bHoldsBone = true;
    return ccAutoreleased(tween, tween->init(bone));
}

CCTween::~CCTween() {
    CC_SAFE_RELEASE(m_pMovementBoneData);
    CC_SAFE_RELEASE(m_pTweenData);
    if (m_bHoldsBone) CC_SAFE_RELEASE(m_pBone);
}

bool CCTween::init(CCBone* bone) {
    if (m_bHoldsBone) {
        ccSetRetained(m_pBone, bone);
    } else {
        m_pBone = bone;
    }
    CCFrameData* data = bone ? bone->getTweenData() : nullptr;
    ccSetRetained(m_pTweenData, data);
    return true;
}

void CCTween::play(CCMovementBoneData* movementBoneData, int durationTo, int durationTween, int loop, int tweenEasing) {
    ccSetRetained(m_pMovementBoneData, movementBoneData);
    if (!movementBoneData || movementBoneData->frameList.count() == 0 || !m_pTweenData) {
        stop();
        return;
    }
    CCProcessBase::play(durationTo, durationTween, loop, tweenEasing);
    m_iRawDuration = movementBoneData->duration;
    if (m_iRawDuration <= 0) {
        m_eLoopType = SINGLE_FRAME;
    }
    m_iFromIndex = -1;
    m_fEventFrame = -1;
    copyPose(*m_pTweenData, &m_from);
    // The first keyframe's display shows during the transition already.
    arriveKeyFrame(poseAt(0, &m_to));
    applyPose();
}

void CCTween::stop() {
    CCProcessBase::stop();
    m_iFromIndex = -1;
    m_fEventFrame = -1;
}

void CCTween::gotoAndPlay(int frameIndex) {
    if (!m_pMovementBoneData) {
        return;
    }
    CCProcessBase::gotoFrame(frameIndex);
    m_bIsPlaying = true;
    m_bIsComplete = false;
    m_bIsPause = false;
    // A keyframe at the frame jumped to raises its event.
    m_fEventFrame = frameAt(m_fCurrentPercent) - 0.5f;
    applyPose();
}

void CCTween::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    pause();
}

void CCTween::updateHandler() {
    crossPhaseEnd();
    applyPose();
}

void CCTween::applyPose() {
    if (!m_pMovementBoneData || !m_pTweenData) {
        return;
    }
    if (inTransition()) {
        // Eased out of where the bone stood into the movement's first pose.
        const float t = m_iNextFrameIndex <= 0 ? 1 : std::clamp(m_fCurrentPercent, 0.0f, 1.0f);
        lerpPose(m_from, m_to, std::sin(t * kTwoPi / 4), 0, m_pTweenData);
    } else if (m_eLoopType == SINGLE_FRAME) {
        poseAt(0, m_pTweenData);
        passFrames(0);
    } else {
        poseAt(m_fCurrentPercent, m_pTweenData);
        passFrames(frameAt(m_fCurrentPercent));
    }
}

float CCTween::frameAt(float percent) const {
    // The bone's delay shifts its keyframes later within the movement: a
    // looping bone wraps round, one played once waits at its first frame.
    float p = std::clamp(percent, 0.0f, 1.0f) - m_pMovementBoneData->delay;
    const bool looping = m_eLoopType == ANIMATION_TO_LOOP_FRONT || m_eLoopType == ANIMATION_LOOP_FRONT;
    if (p < 0) {
        p = looping ? p + 1 : 0;
    }
    const float frame = p * static_cast<float>(std::max(m_pMovementBoneData->duration, 0));
    return frame;
}

void CCTween::passFrames(float frame) {
    if (!m_pAnimation || frame == m_fEventFrame) {
        m_fEventFrame = frame;
        return;
    }
    const std::vector<CCObject*>& frames = m_pMovementBoneData->frameList.objects();
    const int count = static_cast<int>(frames.size());
    const int duration = std::max(m_pMovementBoneData->duration, 0);
    const int current = static_cast<int>(frame);
    // Keyframes in (from, to], or in (from, end) and [0, to] when the clock
    // wrapped round to a new cycle.
    auto raise = [&](float from, float to, bool beforeEnd) {
        for (int i = 0; i < count; ++i) {
            const CCFrameData* key = keyAt(frames, i);
            const float at = static_cast<float>(key->frameID);
            if (key->strEvent.empty() || at <= from || at > to || (beforeEnd && key->frameID >= duration)) continue;
            m_pAnimation->frameEvent(m_pBone, key->strEvent.c_str(), key->frameID, current);
        }
    };
    if (frame < m_fEventFrame) {
        raise(m_fEventFrame, static_cast<float>(duration), true);
        raise(-1, frame, false);
    } else {
        raise(m_fEventFrame, frame, false);
    }
    m_fEventFrame = frame;
}

int CCTween::poseAt(float percent, CCBaseData* pose) {
    const std::vector<CCObject*>& frames = m_pMovementBoneData->frameList.objects();
    const int count = static_cast<int>(frames.size());
    if (count == 0) {
        return -1;
    }
    const float frame = frameAt(percent);

    // The keyframe reached: the last that starts at or before the frame.
    int index = 0;
    if (m_iFromIndex >= 0 && m_iFromIndex < count && keyAt(frames, m_iFromIndex)->frameID <= frame) {
        index = m_iFromIndex;
    }
    while (index + 1 < count && keyAt(frames, index + 1)->frameID <= frame) {
        ++index;
    }
    if (pose == m_pTweenData && index != m_iFromIndex) {
        arriveKeyFrame(index);
    }
    CCFrameData* from = keyAt(frames, index);
    if (index + 1 >= count || !from->isTween || from->duration <= 0 || frame < from->frameID) {
        copyPose(*from, pose);
        return index;
    }
    CCFrameData* to = keyAt(frames, index + 1);
    const float t = std::clamp((frame - from->frameID) / static_cast<float>(from->duration), 0.0f, 1.0f);
    const CCTweenType easing = from->tweenEasing == TWEEN_EASING_MAX ? m_eTweenEasing : from->tweenEasing;
    const float eased =
        CCTweenFunction::tweenTo(t, easing, from->easingParams.data(), static_cast<int>(from->easingParams.size()));
    lerpPose(*from, *to, eased, to->tweenRotate, pose);
    return index;
}

void CCTween::arriveKeyFrame(int index) {
    if (index < 0) {
        return;
    }
    m_iFromIndex = index;
    auto* keyFrame =
        static_cast<CCFrameData*>(m_pMovementBoneData->frameList.objectAtIndex(static_cast<unsigned int>(index)));
    if (!m_pBone || !keyFrame) {
        return;
    }
    m_pTweenData->zOrder = keyFrame->zOrder;
    m_pTweenData->displayIndex = keyFrame->displayIndex;
    m_pBone->changeDisplayWithIndex(keyFrame->displayIndex, false);
    m_pBone->updateZOrder();
    m_pBone->setBlendFunc(keyFrame->blendFunc);
    // A keyframe may start a movement of the armature the bone shows.
    if (!keyFrame->strMovement.empty()) {
        if (CCArmature* child = m_pBone->getChildArmature()) child->getAnimation()->play(keyFrame->strMovement.c_str());
    }
}

}  // namespace extension
}  // namespace cocos2d
