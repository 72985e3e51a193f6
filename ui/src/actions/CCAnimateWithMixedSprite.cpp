#include <cmath>

#include "engine/CCAnimation.h"
#include "engine/ccNumber.h"
#include "ui/AniMixedSprite.h"
#include "ui/CustomActions.h"

namespace cocos2d {

CCAnimateWithMixedSprite* CCAnimateWithMixedSprite::create(AniMixedSprite* aniSprite) {
    CCAnimateWithMixedSprite* action = new CCAnimateWithMixedSprite();
    action->initWithAnimation(aniSprite);
    action->autorelease();
    return action;
}

CCAnimateWithMixedSprite::~CCAnimateWithMixedSprite() { CC_SAFE_RELEASE(m_pAniSprite); }

bool CCAnimateWithMixedSprite::initWithAnimation(AniMixedSprite* aniSprite) {
    CCAnimation* animation = aniSprite ? aniSprite->getAnimation() : nullptr;
    if (!animation) return false;
    if (!initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()))) return false;
    m_nNextFrame = 0;
    setAnimation(aniSprite);
    m_uExecutedLoops = 0;
    // Each frame's start: the delay units before it over all of them; all 0
    // when the frames take no time.
    m_splitTimes.clear();
    const float total = animation->getTotalDelayUnits();
    float before = 0;
    if (CCArray* frames = animation->getFrames()) {
        for (CCObject* object : frames->objects()) {
            auto* frame = dynamic_cast<CCAnimationFrame*>(object);
            m_splitTimes.push_back(total > 0 ? before / total : 0.0f);
            if (frame) before += frame->getDelayUnits();
        }
    }
    return true;
}

void CCAnimateWithMixedSprite::setAnimation(AniMixedSprite* aniSprite) {
    if (aniSprite == m_pAniSprite) return;
    ccSetRetained(m_pAniSprite, aniSprite);
}

CCObject* CCAnimateWithMixedSprite::copyWithZone(CCZone* pZone) {
    CCAnimateWithMixedSprite* copy = action_copy::target<CCAnimateWithMixedSprite>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithAnimation(m_pAniSprite);
    return copy;
}

void CCAnimateWithMixedSprite::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    m_nNextFrame = 0;
    m_uExecutedLoops = 0;
}

void CCAnimateWithMixedSprite::update(float t) {
    auto* target = dynamic_cast<AniMixedSprite*>(m_pTarget);
    CCAnimation* animation = m_pAniSprite ? m_pAniSprite->getAnimation() : nullptr;
    if (!target || !animation) return;
    // Before the end: which loop, and how far into it.
    if (t < 1.0f) {
        t *= static_cast<float>(animation->getLoops());
        const uint32_t loop = luaNumberToUInt32(t);
        if (loop > m_uExecutedLoops) {
            m_nNextFrame = 0;
            ++m_uExecutedLoops;
        }
        t = std::fmod(t, 1.0f);
    }
    // Every frame whose start has come; at the end all of them, so the last
    // one stays shown.
    const int frames = static_cast<int>(m_splitTimes.size());
    for (int i = m_nNextFrame; i < frames && m_splitTimes[static_cast<size_t>(i)] <= t; ++i) {
        target->setCurrentFrameIdx(i);
        m_nNextFrame = i + 1;
    }
}

void CCAnimateWithMixedSprite::stop() { CCActionInterval::stop(); }

}  // namespace cocos2d
