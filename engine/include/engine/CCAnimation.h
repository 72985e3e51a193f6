// Animations: sprite frames, each shown for a number of delay units, a unit
// lasting delayPerUnit seconds, played loops times.
#pragma once

#include "engine/CCArray.h"
#include "engine/CCGeometry.h"
#include "engine/CCObject.h"

namespace cocos2d {

class CCDictionary;
class CCSpriteFrame;
class CCTexture2D;

class CCAnimationFrame : public CCObject {
public:
    CCAnimationFrame() = default;
    ~CCAnimationFrame() override;

    // userInfo (optional) goes with the frame's notification when shown.
    bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits, CCDictionary* userInfo);

    CCSpriteFrame* getSpriteFrame() { return m_pSpriteFrame; }
    void setSpriteFrame(CCSpriteFrame* frame);
    float getDelayUnits() const { return m_fDelayUnits; }
    void setDelayUnits(float units) { m_fDelayUnits = units; }
    CCDictionary* getUserInfo() { return m_pUserInfo; }
    void setUserInfo(CCDictionary* info);

    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    CCSpriteFrame* m_pSpriteFrame = nullptr;
    float m_fDelayUnits = 0;
    CCDictionary* m_pUserInfo = nullptr;
};

class CCAnimation : public CCObject {
public:
    CCAnimation() = default;
    ~CCAnimation() override;

    static CCAnimation* create();
    // Sprite frames, one delay unit each.
    static CCAnimation* createWithSpriteFrames(CCArray* arrayOfSpriteFrameNames, float delay = 0.0f);
    // CCAnimationFrame objects.
    static CCAnimation* create(CCArray* arrayOfAnimationFrameNames, float delayPerUnit, unsigned int loops = 1);

    bool init();
    bool initWithSpriteFrames(CCArray* pFrames, float delay = 0.0f);
    bool initWithAnimationFrames(CCArray* arrayOfAnimationFrames, float delayPerUnit, unsigned int loops);

    // A frame of one delay unit.
    void addSpriteFrame(CCSpriteFrame* pFrame);
    // The whole image (nothing when it cannot be loaded).
    void addSpriteFrameWithFileName(const char* pszFileName);
    void addSpriteFrameWithTexture(CCTexture2D* pobTexture, const CCRect& rect);

    // Seconds of one loop: total delay units x delay per unit.
    float getDuration() const { return m_fTotalDelayUnits * m_fDelayPerUnit; }
    float getTotalDelayUnits() const { return m_fTotalDelayUnits; }
    float getDelayPerUnit() const { return m_fDelayPerUnit; }
    void setDelayPerUnit(float delay) { m_fDelayPerUnit = delay; }
    CCArray* getFrames() { return m_pFrames; }
    void setFrames(CCArray* frames);
    bool getRestoreOriginalFrame() const { return m_bRestoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_bRestoreOriginalFrame = restore; }
    unsigned int getLoops() const { return m_uLoops; }
    void setLoops(unsigned int loops) { m_uLoops = loops; }

    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float m_fTotalDelayUnits = 0;
    float m_fDelayPerUnit = 0;
    CCArray* m_pFrames = nullptr;
    bool m_bRestoreOriginalFrame = false;
    unsigned int m_uLoops = 1;
};

}  // namespace cocos2d
