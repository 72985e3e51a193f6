#include "engine/studio/CCProcessBase.h"

#include <algorithm>
#include <cmath>

#include "engine/CCDirector.h"

namespace cocos2d {
namespace extension {
namespace {

constexpr float kDefaultInterval = 1.0f / 60;

float directorInterval() {
    const double interval = CCDirector::sharedDirector()->getAnimationInterval();
    return interval > 0 ? static_cast<float>(interval) : kDefaultInterval;
}

}  // namespace

CCProcessBase::CCProcessBase() : m_fAnimationInternal(directorInterval()) {}

void CCProcessBase::play(int durationTo, int durationTween, int loop, int tweenEasing) {
    m_bIsComplete = false;
    m_bIsPause = false;
    m_bIsPlaying = true;
    m_fCurrentFrame = 0;
    m_fCurrentPercent = 0;
    m_iCurFrameIndex = 0;
    m_iNextFrameIndex = std::max(durationTo, 0);
    m_iDurationTween = std::max(durationTween, 0);
    m_eTweenEasing = isKnownTweenType(tweenEasing) ? static_cast<CCTweenType>(tweenEasing) : Linear;
    m_eLoopType = loop ? ANIMATION_TO_LOOP_FRONT : ANIMATION_NO_LOOP;
}

void CCProcessBase::pause() {
    m_bIsPause = true;
    m_bIsPlaying = false;
}

void CCProcessBase::resume() {
    m_bIsPause = false;
    m_bIsPlaying = !m_bIsComplete;
}

void CCProcessBase::stop() {
    m_bIsComplete = true;
    m_bIsPlaying = false;
    m_fCurrentFrame = 0;
    m_fCurrentPercent = 0;
}

void CCProcessBase::gotoFrame(int frameIndex) {
    if (m_eLoopType == ANIMATION_NO_LOOP) {
        m_eLoopType = ANIMATION_MAX;
    } else if (m_eLoopType == ANIMATION_TO_LOOP_FRONT) {
        m_eLoopType = ANIMATION_LOOP_FRONT;
    }
    m_iNextFrameIndex = m_iDurationTween;
    m_iCurFrameIndex = std::clamp(frameIndex, 0, std::max(m_iRawDuration, 0));
    m_fCurrentPercent = m_iRawDuration > 0 ? static_cast<float>(m_iCurFrameIndex) / m_iRawDuration : 0;
    m_fCurrentFrame = m_iNextFrameIndex * m_fCurrentPercent;
}

int CCProcessBase::getCurrentFrameIndex() {
    if (inTransition()) {
        m_iCurFrameIndex = 0;
    } else {
        const float frame = std::clamp(m_fCurrentPercent, 0.0f, 1.0f) * static_cast<float>(m_iRawDuration);
        m_iCurFrameIndex = static_cast<int>(frame);
    }
    return m_iCurFrameIndex;
}

void CCProcessBase::setAnimationInternal(float animationInternal) {
    m_fAnimationInternal = animationInternal > 0 ? animationInternal : kDefaultInterval;
}

void CCProcessBase::update(float dt) {
    if (m_bIsComplete || m_bIsPause) {
        return;
    }
    if (m_iNextFrameIndex <= 0) {
        m_fCurrentPercent = 1;
        m_fCurrentFrame = 0;
    } else {
        m_fCurrentFrame += m_fProcessScale * (dt / m_fAnimationInternal);
        m_fCurrentPercent = m_fCurrentFrame / static_cast<float>(m_iNextFrameIndex);
    }
    updateHandler();
}

bool CCProcessBase::inTransition() const {
    return m_eLoopType == ANIMATION_NO_LOOP || m_eLoopType == ANIMATION_TO_LOOP_FRONT ||
           (m_eLoopType == SINGLE_FRAME && !m_bIsComplete);
}

CCProcessBase::Crossing CCProcessBase::crossPhaseEnd() {
    if (!(m_fCurrentPercent >= 1)) {
        return Crossing::None;
    }
    const float over = std::max(0.0f, m_fCurrentFrame - static_cast<float>(m_iNextFrameIndex));
    switch (m_eLoopType) {
        case ANIMATION_NO_LOOP:
            m_eLoopType = ANIMATION_MAX;
            if (m_iDurationTween > 0 && over < static_cast<float>(m_iDurationTween)) {
                m_iNextFrameIndex = m_iDurationTween;
                m_fCurrentFrame = over;
                m_fCurrentPercent = over / static_cast<float>(m_iDurationTween);
                return Crossing::Start;
            }
            [[fallthrough]];
        case ANIMATION_MAX:
        case SINGLE_FRAME:
            m_fCurrentPercent = 1;
            m_bIsComplete = true;
            m_bIsPlaying = false;
            return Crossing::Complete;
        case ANIMATION_TO_LOOP_FRONT:
            m_eLoopType = ANIMATION_LOOP_FRONT;
            m_iNextFrameIndex = m_iDurationTween > 0 ? m_iDurationTween : 1;
            m_fCurrentFrame = std::fmod(over, static_cast<float>(m_iNextFrameIndex));
            m_fCurrentPercent = m_fCurrentFrame / static_cast<float>(m_iNextFrameIndex);
            return Crossing::Start;
        default:
            if (m_iNextFrameIndex <= 0) {
                m_iNextFrameIndex = 1;
            }
            m_fCurrentFrame = std::fmod(m_fCurrentFrame, static_cast<float>(m_iNextFrameIndex));
            m_fCurrentPercent = m_fCurrentFrame / static_cast<float>(m_iNextFrameIndex);
            return Crossing::LoopComplete;
    }
}

}  // namespace extension
}  // namespace cocos2d
