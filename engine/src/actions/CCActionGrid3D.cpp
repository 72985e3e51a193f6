#include "engine/CCActionGrid3D.h"

#include <algorithm>
#include <cmath>

#include "actions/made_action.h"
#include "engine/CCNode.h"

namespace cocos2d {

using actions::made;

namespace {

constexpr float kPi = 3.14159265358979f;

// Calls f(x, y, vertex&, original) for every grid point.
template <class F>
void eachVertex(CCGrid3D* grid, F f) {
    if (!grid) return;
    const int w = static_cast<int>(grid->getGridSize().width);
    const int h = static_cast<int>(grid->getGridSize().height);
    for (int x = 0; x <= w; ++x) {
        for (int y = 0; y <= h; ++y) {
            const CCPoint pos(static_cast<float>(x), static_cast<float>(y));
            ccVertex3F v = grid->originalVertex(pos);
            f(x, y, v);
            grid->setVertex(pos, v);
        }
    }
}

}  // namespace

#define GRID_COPY(Class, ...)                                  \
    CCObject* Class::copyWithZone(CCZone* pZone) {             \
        Class* copy = action_copy::target<Class>(pZone);       \
        CCZone zone(copy);                                     \
        CCGridAction::copyWithZone(&zone);                     \
        copy->initWithDuration(__VA_ARGS__);                   \
        return copy;                                           \
    }

// ---- CCWaves3D ----

CCWaves3D* CCWaves3D::create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude) {
    return made<CCWaves3D>(duration, gridSize, waves, amplitude);
}

bool CCWaves3D::initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude) {
    CCGridAction::initWithDuration(duration, gridSize);
    m_nWaves = waves;
    m_fAmplitude = amplitude;
    m_fAmplitudeRate = 1;
    return true;
}

GRID_COPY(CCWaves3D, m_fDuration, m_sGridSize, m_nWaves, m_fAmplitude)

void CCWaves3D::update(float time) {
    const float phase = kPi * time * static_cast<float>(m_nWaves) * 2;
    const float a = m_fAmplitude * m_fAmplitudeRate;
    eachVertex(grid3D(), [&](int, int, ccVertex3F& v) { v.z += std::sin(phase + (v.x + v.y) * 0.01f) * a; });
}

// ---- CCFlipX3D, CCFlipY3D ----

CCFlipX3D* CCFlipX3D::create(float duration) { return made<CCFlipX3D>(duration); }

bool CCFlipX3D::initWithDuration(float duration) {
    return CCGridAction::initWithDuration(duration, CCSize(1, 1));
}

GRID_COPY(CCFlipX3D, m_fDuration)

void CCFlipX3D::update(float time) {
    CCGrid3D* grid = grid3D();
    if (!grid) return;
    // The two side edges turn about the vertical middle line; the one that
    // comes forward leaves the window's plane towards the eye.
    const float angle = kPi * time;
    eachVertex(grid, [&](int x, int, ccVertex3F& v) {
        const float left = grid->originalVertex(CCPoint(0, 0)).x;
        const float right = grid->originalVertex(CCPoint(1, 0)).x;
        const float middle = (left + right) / 2;
        const float half = (right - left) / 2;
        const float side = x == 0 ? -1.0f : 1.0f;
        v.x = middle + side * half * std::cos(angle);
        v.z = -side * half * std::sin(angle);
    });
}

CCFlipY3D* CCFlipY3D::create(float duration) { return made<CCFlipY3D>(duration); }

GRID_COPY(CCFlipY3D, m_fDuration)

void CCFlipY3D::update(float time) {
    CCGrid3D* grid = grid3D();
    if (!grid) return;
    const float angle = kPi * time;
    eachVertex(grid, [&](int, int y, ccVertex3F& v) {
        const float bottom = grid->originalVertex(CCPoint(0, 0)).y;
        const float top = grid->originalVertex(CCPoint(0, 1)).y;
        const float middle = (bottom + top) / 2;
        const float half = (top - bottom) / 2;
        const float side = y == 0 ? -1.0f : 1.0f;
        v.y = middle + side * half * std::cos(angle);
        v.z = -side * half * std::sin(angle);
    });
}

// ---- CCLens3D ----

CCLens3D* CCLens3D::create(float duration, const CCSize& gridSize, const CCPoint& position, float radius) {
    return made<CCLens3D>(duration, gridSize, position, radius);
}

bool CCLens3D::initWithDuration(float duration, const CCSize& gridSize, const CCPoint& position, float radius) {
    CCGridAction::initWithDuration(duration, gridSize);
    m_position = position;
    m_fRadius = radius;
    m_fLensEffect = 0.7f;
    m_bConcave = false;
    return true;
}

CCObject* CCLens3D::copyWithZone(CCZone* pZone) {
    CCLens3D* copy = action_copy::target<CCLens3D>(pZone);
    CCZone zone(copy);
    CCGridAction::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_sGridSize, m_position, m_fRadius);
    copy->m_fLensEffect = m_fLensEffect;
    copy->m_bConcave = m_bConcave;
    return copy;
}

void CCLens3D::update(float time) {
    CC_UNUSED_PARAM(time);
    if (!(m_fRadius > 0)) return;
    const float sign = m_bConcave ? -1.0f : 1.0f;
    eachVertex(grid3D(), [&](int, int, ccVertex3F& v) {
        const float r = std::hypot(m_position.x - v.x, m_position.y - v.y);
        if (r < m_fRadius) {
            const float p = (m_fRadius - r) / m_fRadius;
            v.z += sign * m_fRadius * std::pow(p, m_fLensEffect) * m_fLensEffect;
        }
    });
}

// ---- CCRipple3D ----

CCRipple3D* CCRipple3D::create(float duration, const CCSize& gridSize, const CCPoint& position, float radius,
                               unsigned int waves, float amplitude) {
    return made<CCRipple3D>(duration, gridSize, position, radius, waves, amplitude);
}

bool CCRipple3D::initWithDuration(float duration, const CCSize& gridSize, const CCPoint& position, float radius,
                                  unsigned int waves, float amplitude) {
    CCGridAction::initWithDuration(duration, gridSize);
    m_position = position;
    m_fRadius = radius;
    m_nWaves = waves;
    m_fAmplitude = amplitude;
    m_fAmplitudeRate = 1;
    return true;
}

GRID_COPY(CCRipple3D, m_fDuration, m_sGridSize, m_position, m_fRadius, m_nWaves, m_fAmplitude)

void CCRipple3D::update(float time) {
    if (!(m_fRadius > 0)) return;
    const float phase = time * kPi * static_cast<float>(m_nWaves) * 2;
    const float a = m_fAmplitude * m_fAmplitudeRate;
    eachVertex(grid3D(), [&](int, int, ccVertex3F& v) {
        const float r = std::hypot(m_position.x - v.x, m_position.y - v.y);
        if (r < m_fRadius) {
            const float d = m_fRadius - r;
            const float rate = (d / m_fRadius) * (d / m_fRadius);
            v.z += std::sin(phase + d * 0.1f) * a * rate;
        }
    });
}

// ---- CCShaky3D ----

CCShaky3D* CCShaky3D::create(float duration, const CCSize& gridSize, int range, bool shakeZ) {
    return made<CCShaky3D>(duration, gridSize, range, shakeZ);
}

bool CCShaky3D::initWithDuration(float duration, const CCSize& gridSize, int range, bool shakeZ) {
    CCGridAction::initWithDuration(duration, gridSize);
    m_nRandrange = range;
    m_bShakeZ = shakeZ;
    return true;
}

GRID_COPY(CCShaky3D, m_fDuration, m_sGridSize, m_nRandrange, m_bShakeZ)

void CCShaky3D::update(float time) {
    CC_UNUSED_PARAM(time);
    eachVertex(grid3D(), [&](int, int, ccVertex3F& v) {
        v.x += static_cast<float>(randomOffset(m_nRandrange));
        v.y += static_cast<float>(randomOffset(m_nRandrange));
        if (m_bShakeZ) v.z += static_cast<float>(randomOffset(m_nRandrange));
    });
}

// ---- CCLiquid ----

CCLiquid* CCLiquid::create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude) {
    return made<CCLiquid>(duration, gridSize, waves, amplitude);
}

bool CCLiquid::initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude) {
    CCGridAction::initWithDuration(duration, gridSize);
    m_nWaves = waves;
    m_fAmplitude = amplitude;
    m_fAmplitudeRate = 1;
    return true;
}

GRID_COPY(CCLiquid, m_fDuration, m_sGridSize, m_nWaves, m_fAmplitude)

void CCLiquid::update(float time) {
    CCGrid3D* grid = grid3D();
    if (!grid) return;
    const int w = static_cast<int>(grid->getGridSize().width);
    const int h = static_cast<int>(grid->getGridSize().height);
    const float phase = time * kPi * static_cast<float>(m_nWaves) * 2;
    const float a = m_fAmplitude * m_fAmplitudeRate;
    // The border stays, so the picture keeps its frame.
    eachVertex(grid, [&](int x, int y, ccVertex3F& v) {
        if (x == 0 || y == 0 || x == w || y == h) return;
        const float ox = v.x;
        const float oy = v.y;
        v.x = ox + std::sin(phase + ox * 0.01f) * a;
        v.y = oy + std::sin(phase + oy * 0.01f) * a;
    });
}

// ---- CCWaves ----

CCWaves* CCWaves::create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude,
                         bool horizontal, bool vertical) {
    return made<CCWaves>(duration, gridSize, waves, amplitude, horizontal, vertical);
}

bool CCWaves::initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude,
                               bool horizontal, bool vertical) {
    CCGridAction::initWithDuration(duration, gridSize);
    m_nWaves = waves;
    m_fAmplitude = amplitude;
    m_fAmplitudeRate = 1;
    m_bHorizontal = horizontal;
    m_bVertical = vertical;
    return true;
}

GRID_COPY(CCWaves, m_fDuration, m_sGridSize, m_nWaves, m_fAmplitude, m_bHorizontal, m_bVertical)

void CCWaves::update(float time) {
    const float phase = time * kPi * static_cast<float>(m_nWaves) * 2;
    const float a = m_fAmplitude * m_fAmplitudeRate;
    eachVertex(grid3D(), [&](int, int, ccVertex3F& v) {
        const float ox = v.x;
        const float oy = v.y;
        if (m_bVertical) v.x = ox + std::sin(phase + oy * 0.01f) * a;
        if (m_bHorizontal) v.y = oy + std::sin(phase + ox * 0.01f) * a;
    });
}

// ---- CCTwirl ----

CCTwirl* CCTwirl::create(float duration, const CCSize& gridSize, CCPoint position, unsigned int twirls,
                         float amplitude) {
    return made<CCTwirl>(duration, gridSize, position, twirls, amplitude);
}

bool CCTwirl::initWithDuration(float duration, const CCSize& gridSize, CCPoint position, unsigned int twirls,
                               float amplitude) {
    CCGridAction::initWithDuration(duration, gridSize);
    m_position = position;
    m_nTwirls = twirls;
    m_fAmplitude = amplitude;
    m_fAmplitudeRate = 1;
    return true;
}

GRID_COPY(CCTwirl, m_fDuration, m_sGridSize, m_position, m_nTwirls, m_fAmplitude)

void CCTwirl::update(float time) {
    CCGrid3D* grid = grid3D();
    if (!grid) return;
    const float midX = grid->getGridSize().width / 2;
    const float midY = grid->getGridSize().height / 2;
    const float amp = 0.1f * m_fAmplitude * m_fAmplitudeRate;
    const float turn = std::cos(kPi / 2 + time * kPi * static_cast<float>(m_nTwirls) * 2);
    eachVertex(grid, [&](int x, int y, ccVertex3F& v) {
        const float r = std::hypot(static_cast<float>(x) - midX, static_cast<float>(y) - midY);
        const float a = r * turn * amp;
        const float dx = v.x - m_position.x;
        const float dy = v.y - m_position.y;
        v.x = m_position.x + std::cos(a) * dx + std::sin(a) * dy;
        v.y = m_position.y - std::sin(a) * dx + std::cos(a) * dy;
    });
}

// ---- CCPageTurn3D ----

CCPageTurn3D* CCPageTurn3D::create(float duration, const CCSize& gridSize) {
    return made<CCPageTurn3D>(duration, gridSize);
}

GRID_COPY(CCPageTurn3D, m_fDuration, m_sGridSize)

void CCPageTurn3D::update(float time) {
    CCGrid3D* grid = grid3D();
    if (!grid) return;
    const int w = static_cast<int>(grid->getGridSize().width);
    const int h = static_cast<int>(grid->getGridSize().height);
    const ccVertex3F corner = grid->originalVertex(CCPoint(static_cast<float>(w), 0));
    const ccVertex3F across = grid->originalVertex(CCPoint(0, static_cast<float>(h)));
    // The fold line is square to the diagonal from the bottom right corner;
    // it starts at the corner and ends past the opposite one, the rolled
    // part having gone with it.
    const float dx = across.x - corner.x;
    const float dy = across.y - corner.y;
    const float length = std::hypot(dx, dy);
    if (!(length > 0)) return;
    const float ux = dx / length;
    const float uy = dy / length;
    const float radius = std::min(std::fabs(dx), std::fabs(dy)) / 8 + 1;
    const float fold = time * (length + kPi * radius);
    eachVertex(grid, [&](int, int, ccVertex3F& v) {
        const float d = (v.x - corner.x) * ux + (v.y - corner.y) * uy;
        const float past = fold - d;
        if (past <= 0) return;
        float along;
        float z;
        if (past < kPi * radius) {
            const float angle = past / radius;
            along = fold - radius * std::sin(angle);
            z = radius * (1 - std::cos(angle));
        } else {
            along = fold + (past - kPi * radius);
            z = 2 * radius;
        }
        v.x += (along - d) * ux;
        v.y += (along - d) * uy;
        v.z += z;
    });
}

}  // namespace cocos2d
