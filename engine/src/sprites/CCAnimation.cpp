#include "engine/CCAnimation.h"

#include "engine/CCDictionary.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"

namespace cocos2d {

// ---- CCAnimationFrame ----

CCAnimationFrame::~CCAnimationFrame() {
    CC_SAFE_RELEASE(m_pSpriteFrame);
    CC_SAFE_RELEASE(m_pUserInfo);
}

bool CCAnimationFrame::initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits, CCDictionary* userInfo) {
    setSpriteFrame(spriteFrame);
    setUserInfo(userInfo);
    m_fDelayUnits = delayUnits;
    return true;
}

void CCAnimationFrame::setSpriteFrame(CCSpriteFrame* frame) { ccSetRetained(m_pSpriteFrame, frame); }

void CCAnimationFrame::setUserInfo(CCDictionary* info) { ccSetRetained(m_pUserInfo, info); }

CCObject* CCAnimationFrame::copyWithZone(CCZone* pZone) {
    CC_UNUSED_PARAM(pZone);
    CCAnimationFrame* copy = new CCAnimationFrame();
    CCSpriteFrame* frame = m_pSpriteFrame ? static_cast<CCSpriteFrame*>(m_pSpriteFrame->copy()) : nullptr;
    CCDictionary* info = m_pUserInfo ? static_cast<CCDictionary*>(m_pUserInfo->copy()) : nullptr;
    copy->initWithSpriteFrame(frame, m_fDelayUnits, info);
    CC_SAFE_RELEASE(frame);
    CC_SAFE_RELEASE(info);
    return copy;
}

// ---- CCAnimation ----

CCAnimation::~CCAnimation() { CC_SAFE_RELEASE(m_pFrames); }

CCAnimation* CCAnimation::create() {
    CCAnimation* animation = new CCAnimation();
    animation->init();
    animation->autorelease();
    return animation;
}

CCAnimation* CCAnimation::createWithSpriteFrames(CCArray* frames, float delay) {
    CCAnimation* animation = new CCAnimation();
    animation->initWithSpriteFrames(frames, delay);
    animation->autorelease();
    return animation;
}

CCAnimation* CCAnimation::create(CCArray* arrayOfAnimationFrameNames, float delayPerUnit, unsigned int loops) {
    CCAnimation* animation = new CCAnimation();
    animation->initWithAnimationFrames(arrayOfAnimationFrameNames, delayPerUnit, loops);
    animation->autorelease();
    return animation;
}

bool CCAnimation::init() { return initWithSpriteFrames(nullptr, 0.0f); }

bool CCAnimation::initWithSpriteFrames(CCArray* pFrames, float delay) {
    m_uLoops = 1;
    m_fDelayPerUnit = delay;
    m_fTotalDelayUnits = 0;
    CCArray* frames = CCArray::create();
    if (pFrames) {
        for (CCObject* object : pFrames->objects()) {
            auto* spriteFrame = dynamic_cast<CCSpriteFrame*>(object);
            if (!spriteFrame) continue;
            CCAnimationFrame* frame = new CCAnimationFrame();
            frame->initWithSpriteFrame(spriteFrame, 1, nullptr);
            frames->addObject(frame);
            frame->release();
            m_fTotalDelayUnits++;
        }
    }
    setFrames(frames);
    return true;
}

bool CCAnimation::initWithAnimationFrames(CCArray* arrayOfAnimationFrames, float delayPerUnit, unsigned int loops) {
    m_fDelayPerUnit = delayPerUnit;
    m_uLoops = loops;
    m_fTotalDelayUnits = 0;
    CCArray* frames = CCArray::create();
    if (arrayOfAnimationFrames) {
        for (CCObject* object : arrayOfAnimationFrames->objects()) {
            auto* frame = dynamic_cast<CCAnimationFrame*>(object);
            if (!frame) continue;
            frames->addObject(frame);
            m_fTotalDelayUnits += frame->getDelayUnits();
        }
    }
    setFrames(frames);
    return true;
}

void CCAnimation::setFrames(CCArray* frames) { ccSetRetained(m_pFrames, frames); }

void CCAnimation::addSpriteFrame(CCSpriteFrame* pFrame) {
    if (!pFrame) return;
    if (!m_pFrames) setFrames(CCArray::create());
    CCAnimationFrame* frame = new CCAnimationFrame();
    frame->initWithSpriteFrame(pFrame, 1.0f, nullptr);
    m_pFrames->addObject(frame);
    frame->release();
    m_fTotalDelayUnits++;
}

void CCAnimation::addSpriteFrameWithFileName(const char* pszFileName) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(pszFileName);
    if (!texture) return;
    const CCSize size = texture->getContentSize();
    addSpriteFrame(CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, size.width, size.height)));
}

void CCAnimation::addSpriteFrameWithTexture(CCTexture2D* pobTexture, const CCRect& rect) {
    if (!pobTexture) return;
    addSpriteFrame(CCSpriteFrame::createWithTexture(pobTexture, rect));
}

CCObject* CCAnimation::copyWithZone(CCZone* pZone) {
    CC_UNUSED_PARAM(pZone);
    CCAnimation* copy = new CCAnimation();
    CCArray* frames = CCArray::create();
    if (m_pFrames) {
        for (CCObject* object : m_pFrames->objects()) {
            CCObject* frame = object->copy();
            frames->addObject(frame);
            frame->release();
        }
    }
    copy->initWithAnimationFrames(frames, m_fDelayPerUnit, m_uLoops);
    copy->setRestoreOriginalFrame(m_bRestoreOriginalFrame);
    return copy;
}

}  // namespace cocos2d
