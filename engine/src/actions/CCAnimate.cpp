// CCAnimate: an animation's frames shown on a sprite over the action's time.
#include <cmath>

#include "engine/CCActionInterval.h"
#include "engine/CCAnimation.h"
#include "engine/CCArray.h"
#include "engine/CCDictionary.h"
#include "engine/CCNotificationCenter.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteFrame.h"

namespace cocos2d {

namespace {
// Posted with the sprite when a frame that carries user info is shown.
const char* const kFrameDisplayedNotification = "CCAnimationFrameDisplayedNotification";
}  // namespace

CCAnimate::~CCAnimate() {
    CC_SAFE_RELEASE(m_pAnimation);
    CC_SAFE_RELEASE(m_pOrigFrame);
}

CCAnimate* CCAnimate::create(CCAnimation* pAnimation) {
    CCAnimate* animate = new CCAnimate();
    return ccAutoreleased(animate, animate->initWithAnimation(pAnimation));
}

bool CCAnimate::initWithAnimation(CCAnimation* pAnimation) {
    if (!pAnimation) {
        CCLog("cocos2d: CCAnimate needs an animation");
        return false;
    }
    const float singleDuration = pAnimation->getDuration();
    CCActionInterval::initWithDuration(singleDuration * static_cast<float>(pAnimation->getLoops()));
    m_nNextFrame = 0;
    setAnimation(pAnimation);
    CC_SAFE_RELEASE(m_pOrigFrame);
    m_pOrigFrame = nullptr;
    m_uExecutedLoops = 0;

    // Frame i starts at the delay units before it over the total; without
    // units every frame starts at 0.
    m_splitTimes.clear();
    const float total = pAnimation->getTotalDelayUnits();
    float accumulated = 0;
    if (CCArray* frames = pAnimation->getFrames()) {
        for (CCObject* object : frames->objects()) {
            m_splitTimes.push_back(total > 0 ? accumulated / total : 0.0f);
            if (auto* frame = dynamic_cast<CCAnimationFrame*>(object)) accumulated += frame->getDelayUnits();
        }
    }
    return true;
}

void CCAnimate::setAnimation(CCAnimation* pAnimation) {
    if (pAnimation == m_pAnimation) return;
    ccSetRetained(m_pAnimation, pAnimation);
}

CCObject* CCAnimate::copyWithZone(CCZone* pZone) {
    CCAnimate* copy = action_copy::target<CCAnimate>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    auto* animation = static_cast<CCAnimation*>(m_pAnimation->copy());
    copy->initWithAnimation(animation);
    animation->release();
    return copy;
}

void CCAnimate::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    CC_SAFE_RELEASE(m_pOrigFrame);
    m_pOrigFrame = nullptr;
    auto* sprite = dynamic_cast<CCSprite*>(pTarget);
    if (sprite && m_pAnimation->getRestoreOriginalFrame()) {
        m_pOrigFrame = sprite->displayFrame();
        CC_SAFE_RETAIN(m_pOrigFrame);
    }
    m_nNextFrame = 0;
    m_uExecutedLoops = 0;
}

void CCAnimate::stop() {
    auto* sprite = dynamic_cast<CCSprite*>(m_pTarget);
    if (sprite && m_pOrigFrame && m_pAnimation->getRestoreOriginalFrame()) sprite->setDisplayFrame(m_pOrigFrame);
    CCActionInterval::stop();
}

void CCAnimate::update(float t) {
    auto* sprite = dynamic_cast<CCSprite*>(m_pTarget);
    if (!sprite) return;
    // At t = 1 every frame left is passed, so the last one stays shown.
    if (t < 1.0f) {
        t *= static_cast<float>(m_pAnimation->getLoops());
        const unsigned int loopNumber = t > 0 ? static_cast<unsigned int>(t) : 0;
        if (loopNumber > m_uExecutedLoops) {
            m_nNextFrame = 0;
            ++m_uExecutedLoops;
        }
        t = std::fmod(t, 1.0f);
    }
    CCArray* frames = m_pAnimation->getFrames();
    const int numberOfFrames = frames ? static_cast<int>(frames->count()) : 0;
    const int splits = static_cast<int>(m_splitTimes.size());
    for (int i = m_nNextFrame; i < numberOfFrames && i < splits; ++i) {
        // Several frames may pass in one step (a slow frame rate, short frames).
        if (m_splitTimes[i] > t) break;
        auto* frame = dynamic_cast<CCAnimationFrame*>(frames->objectAtIndex(static_cast<unsigned int>(i)));
        m_nNextFrame = i + 1;
        if (!frame) continue;
        sprite->setDisplayFrame(frame->getSpriteFrame());
        if (frame->getUserInfo()) {
            CCNotificationCenter::sharedNotificationCenter()->postNotification(kFrameDisplayedNotification, sprite);
        }
    }
}

CCActionInterval* CCAnimate::reverse() {
    CCArray* frames = m_pAnimation->getFrames();
    CCArray* reversed = CCArray::createWithCapacity(frames ? frames->count() : 0);
    if (frames) {
        for (auto it = frames->objects().rbegin(); it != frames->objects().rend(); ++it) {
            CCObject* copy = (*it)->copy();
            if (!copy) continue;
            reversed->addObject(copy);
            copy->release();
        }
    }
    CCAnimation* animation = CCAnimation::create(reversed, m_pAnimation->getDelayPerUnit(), m_pAnimation->getLoops());
    animation->setRestoreOriginalFrame(m_pAnimation->getRestoreOriginalFrame());
    return CCAnimate::create(animation);
}

}  // namespace cocos2d
