// Interval actions of the interface: a particle system's emission as an
// action, a card flip by the node's camera, and the frames of an
// AniMixedSprite.
//
// The engine cannot copy particle systems or nodes, so a copy of
// CCParticleEmiiter shares its particle system and a copy of
// CCAnimateWithMixedSprite its animated sprite.
#pragma once

#include <vector>

#include "engine/CCActionInterval.h"

namespace cocos2d {

class AniMixedSprite;
class CCParticleSystem;

// Restarts a particle system when it starts and lasts as long as the system
// emits: its duration, or 100000 seconds for one that emits for ever. The
// target itself is not touched.
class CCParticleEmiiter : public CCActionInterval {
public:
    // Null without a system.
    static CCParticleEmiiter* create(CCParticleSystem* system);

    CCParticleEmiiter() = default;
    ~CCParticleEmiiter() override;

    bool initWithParticle(CCParticleSystem* system);

    CCObject* copyWithZone(CCZone* pZone) override;
    void update(float t) override;
    void startWithTarget(CCNode* pTarget) override;
    void stop() override;

    CCParticleSystem* getParticle() { return m_pParticle; }
    // Retained; the same system changes nothing.
    void setParticle(CCParticleSystem* system);

protected:
    CCParticleSystem* m_pParticle = nullptr;
};

// Turns the target's camera eye around an axis from one angle to another
// (degrees), the short way round: a card-flip look.
class CCRotateWithAxis : public CCActionInterval {
public:
    // The interval, then the angles; update(0), which does nothing before
    // there is a target.
    bool initWithAngles(float duration, float fromAngle, float toAngle);

    CCObject* copyWithZone(CCZone* pZone) override;
    // The start angle is taken modulo 360 (keeping its sign), the turn folded
    // into -180 to 180 degrees.
    void startWithTarget(CCNode* pTarget) override;
    void update(float t) override;

    float getStartAngle() const { return m_fStartAngle; }
    float getAngleDelta() const { return m_fAngleDelta; }

protected:
    enum Axis { kAxisX, kAxisY };
    explicit CCRotateWithAxis(Axis axis) : m_eAxis(axis) {}

    float m_fEndAngle = 0;
    float m_fStartAngle = 0;
    float m_fAngleDelta = 0;

private:
    Axis m_eAxis;
};

// The eye turns in the y-z plane: (0, sin a, cos a) times the eye distance.
class CCRotateWithXAxis : public CCRotateWithAxis {
public:
    static CCRotateWithXAxis* create(float duration, float fromAngle, float toAngle);
    CCRotateWithXAxis() : CCRotateWithAxis(kAxisX) {}
    CCObject* copyWithZone(CCZone* pZone) override;
};

// The eye turns in the x-z plane: (sin a, 0, cos a) times the eye distance.
class CCRotateWithYAxis : public CCRotateWithAxis {
public:
    static CCRotateWithYAxis* create(float duration, float fromAngle, float toAngle);
    CCRotateWithYAxis() : CCRotateWithAxis(kAxisY) {}
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Plays an AniMixedSprite's animation on its target (an AniMixedSprite) by
// frame index, with the timing of the engine's CCAnimate: each frame shows
// from its share of the delay units on, loops times over. On any other
// target, or without a sprite or an animation, it does nothing.
class CCAnimateWithMixedSprite : public CCActionInterval {
public:
    // The action whatever the initialisation answered.
    static CCAnimateWithMixedSprite* create(AniMixedSprite* aniSprite);

    CCAnimateWithMixedSprite() = default;
    ~CCAnimateWithMixedSprite() override;

    // False without a sprite or an animation.
    bool initWithAnimation(AniMixedSprite* aniSprite);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void update(float t) override;
    void stop() override;

    AniMixedSprite* getAnimation() { return m_pAniSprite; }
    // Retained.
    void setAnimation(AniMixedSprite* aniSprite);

    // Where each frame starts, as a share of one loop.
    const std::vector<float>& getSplitTimes() const { return m_splitTimes; }

protected:
    AniMixedSprite* m_pAniSprite = nullptr;
    std::vector<float> m_splitTimes;
    int m_nNextFrame = 0;
    unsigned int m_uExecutedLoops = 0;
};

}  // namespace cocos2d
