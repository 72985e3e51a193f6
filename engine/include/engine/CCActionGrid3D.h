// The effects on a CCGrid3D. Positions are window points, as the grid's
// vertices are; t is the action's time from 0 to 1 and A the amplitude
// times the amplitude rate.
//
//   CCWaves3D     z += sin(2 pi t waves + (x + y) / 100) A, every vertex
//   CCFlipX3D     turns the grid half a turn about its vertical middle line
//   CCFlipY3D     the same about its horizontal middle line
//   CCLens3D      z = radius p^e e inside the radius, p = 1 - r / radius,
//                 e the lens effect (0.7), negative when concave
//   CCRipple3D    z += sin(2 pi t waves + d / 10) A (d / radius)^2 inside the
//                 radius, d = radius - r
//   CCShaky3D     x, y (and z) moved by whole random steps up to the range
//   CCLiquid      x += sin(2 pi t waves + x / 100) A, y likewise, inner vertices
//   CCWaves       x += sin(2 pi t waves + y / 100) A when vertical,
//                 y += sin(2 pi t waves + x / 100) A when horizontal
//   CCTwirl       each vertex turned about the centre by
//                 r cos(pi / 2 + 2 pi t twirls) A / 10, r its distance from
//                 the grid's middle in grid steps
//   CCPageTurn3D  the page rolls up from the bottom right corner over a
//                 cylinder and lies off the window at t = 1
#pragma once

#include "engine/CCActionGrid.h"

namespace cocos2d {

// Amplitude and rate for the effects that have one.
#define CC_GRID_AMPLITUDE_ACCESSORS                                          \
    float getAmplitude() const { return m_fAmplitude; }                      \
    void setAmplitude(float fAmplitude) { m_fAmplitude = fAmplitude; }      \
    float getAmplitudeRate() override { return m_fAmplitudeRate; }          \
    void setAmplitudeRate(float fRate) override { m_fAmplitudeRate = fRate; }

class CCWaves3D : public CCGrid3DAction {
public:
    static CCWaves3D* create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);
    bool initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);
    CC_GRID_AMPLITUDE_ACCESSORS
    CCObject* copyWithZone(CCZone* pZone) override;
    void update(float time) override;

protected:
    unsigned int m_nWaves = 0;
    float m_fAmplitude = 0;
    float m_fAmplitudeRate = 1;
};

class CCFlipX3D : public CCGrid3DAction {
public:
    static CCFlipX3D* create(float duration);
    bool initWithDuration(float duration);
    CCObject* copyWithZone(CCZone* pZone) override;
    void update(float time) override;
};

class CCFlipY3D : public CCFlipX3D {
public:
    static CCFlipY3D* create(float duration);
    CCObject* copyWithZone(CCZone* pZone) override;
    void update(float time) override;
};

class CCLens3D : public CCGrid3DAction {
public:
    static CCLens3D* create(float duration, const CCSize& gridSize, const CCPoint& position, float radius);
    bool initWithDuration(float duration, const CCSize& gridSize, const CCPoint& position, float radius);
    float getLensEffect() const { return m_fLensEffect; }
    void setLensEffect(float fLensEffect) { m_fLensEffect = fLensEffect; }
    void setConcave(bool bConcave) { m_bConcave = bConcave; }
    const CCPoint& getPosition() const { return m_position; }
    void setPosition(const CCPoint& position) { m_position = position; }
    CCObject* copyWithZone(CCZone* pZone) override;
    void update(float time) override;

protected:
    CCPoint m_position;
    float m_fRadius = 0;
    float m_fLensEffect = 0.7f;
    bool m_bConcave = false;
};

class CCRipple3D : public CCGrid3DAction {
public:
    static CCRipple3D* create(float duration, const CCSize& gridSize, const CCPoint& position, float radius,
                              unsigned int waves, float amplitude);
    bool initWithDuration(float duration, const CCSize& gridSize, const CCPoint& position, float radius,
                          unsigned int waves, float amplitude);
    const CCPoint& getPosition() const { return m_position; }
    void setPosition(const CCPoint& position) { m_position = position; }
    CC_GRID_AMPLITUDE_ACCESSORS
    CCObject* copyWithZone(CCZone* pZone) override;
    void update(float time) override;

protected:
    CCPoint m_position;
    float m_fRadius = 0;
    unsigned int m_nWaves = 0;
    float m_fAmplitude = 0;
    float m_fAmplitudeRate = 1;
};

class CCShaky3D : public CCGrid3DAction {
public:
    static CCShaky3D* create(float duration, const CCSize& gridSize, int range, bool shakeZ);
    bool initWithDuration(float duration, const CCSize& gridSize, int range, bool shakeZ);
    CCObject* copyWithZone(CCZone* pZone) override;
    void update(float time) override;

protected:
    int m_nRandrange = 0;
    bool m_bShakeZ = false;
};

class CCLiquid : public CCGrid3DAction {
public:
    static CCLiquid* create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);
    bool initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);
    CC_GRID_AMPLITUDE_ACCESSORS
    CCObject* copyWithZone(CCZone* pZone) override;
    void update(float time) override;

protected:
    unsigned int m_nWaves = 0;
    float m_fAmplitude = 0;
    float m_fAmplitudeRate = 1;
};

class CCWaves : public CCGrid3DAction {
public:
    static CCWaves* create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude,
                           bool horizontal, bool vertical);
    bool initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude,
                          bool horizontal, bool vertical);
    CC_GRID_AMPLITUDE_ACCESSORS
    CCObject* copyWithZone(CCZone* pZone) override;
    void update(float time) override;

protected:
    unsigned int m_nWaves = 0;
    float m_fAmplitude = 0;
    float m_fAmplitudeRate = 1;
    bool m_bVertical = false;
    bool m_bHorizontal = false;
};

class CCTwirl : public CCGrid3DAction {
public:
    static CCTwirl* create(float duration, const CCSize& gridSize, CCPoint position, unsigned int twirls,
                           float amplitude);
    bool initWithDuration(float duration, const CCSize& gridSize, CCPoint position, unsigned int twirls,
                          float amplitude);
    const CCPoint& getPosition() const { return m_position; }
    void setPosition(const CCPoint& position) { m_position = position; }
    CC_GRID_AMPLITUDE_ACCESSORS
    CCObject* copyWithZone(CCZone* pZone) override;
    void update(float time) override;

protected:
    CCPoint m_position;
    unsigned int m_nTwirls = 0;
    float m_fAmplitude = 0;
    float m_fAmplitudeRate = 1;
};

class CCPageTurn3D : public CCGrid3DAction {
public:
    static CCPageTurn3D* create(float duration, const CCSize& gridSize);
    CCObject* copyWithZone(CCZone* pZone) override;
    void update(float time) override;
};

}  // namespace cocos2d
