#include "engine/CCActionTiledGrid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "actions/made_action.h"
#include "engine/CCDirector.h"
#include "engine/CCNode.h"

namespace cocos2d {

using actions::made;

namespace {

constexpr float kPi = 3.14159265358979f;

// Calls f(x, y, tile&) for every tile, the tile starting as the original.
template <class F>
void eachTile(CCTiledGrid3D* grid, F f) {
    if (!grid) return;
    const int w = static_cast<int>(grid->getGridSize().width);
    const int h = static_cast<int>(grid->getGridSize().height);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const CCPoint pos(static_cast<float>(x), static_cast<float>(y));
            ccQuad3 q = grid->originalTile(pos);
            f(x, y, q);
            grid->setTile(pos, q);
        }
    }
}

void moveTile(ccQuad3& q, float dx, float dy, float dz) {
    for (ccVertex3F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        v->x += dx;
        v->y += dy;
        v->z += dz;
    }
}

// The grid's tiles in an order a seed fixes.
std::vector<unsigned int> shuffled(size_t count, unsigned int seed) {
    std::vector<unsigned int> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::minstd_rand random(seed ? seed : 1u);
    for (size_t i = count; i > 1; --i) {
        const size_t j = static_cast<size_t>(random()) % i;
        std::swap(order[i - 1], order[j]);
    }
    return order;
}
}  // namespace

#define TILED_COPY(Class, ...)                           \
    CCObject* Class::copyWithZone(CCZone* pZone) {       \
        Class* copy = action_copy::target<Class>(pZone); \
        CCZone zone(copy);                               \
        CCGridAction::copyWithZone(&zone);               \
        copy->initWithDuration(__VA_ARGS__);             \
        return copy;                                     \
    }

// ---- CCShakyTiles3D ----

CCShakyTiles3D* CCShakyTiles3D::create(float duration, const CCSize& gridSize, int nRange, bool bShakeZ) {
    return made<CCShakyTiles3D>(duration, gridSize, nRange, bShakeZ);
}

bool CCShakyTiles3D::initWithDuration(float duration, const CCSize& gridSize, int nRange, bool bShakeZ) {
    CCGridAction::initWithDuration(duration, gridSize);
    m_nRandrange = nRange;
    m_bShakeZ = bShakeZ;
    return true;
}

TILED_COPY(CCShakyTiles3D, m_fDuration, m_sGridSize, m_nRandrange, m_bShakeZ)

void CCShakyTiles3D::update(float time) {
    CC_UNUSED_PARAM(time);
    eachTile(tiledGrid(), [&](int, int, ccQuad3& q) {
        const float dx = static_cast<float>(randomOffset(m_nRandrange));
        const float dy = static_cast<float>(randomOffset(m_nRandrange));
        const float dz = m_bShakeZ ? static_cast<float>(randomOffset(m_nRandrange)) : 0;
        moveTile(q, dx, dy, dz);
    });
}

// ---- CCShatteredTiles3D ----

CCShatteredTiles3D* CCShatteredTiles3D::create(float duration, const CCSize& gridSize, int nRange, bool bShatterZ) {
    return made<CCShatteredTiles3D>(duration, gridSize, nRange, bShatterZ);
}

bool CCShatteredTiles3D::initWithDuration(float duration, const CCSize& gridSize, int nRange, bool bShatterZ) {
    CCGridAction::initWithDuration(duration, gridSize);
    m_nRandrange = nRange;
    m_bShatterZ = bShatterZ;
    m_bOnce = false;
    return true;
}

TILED_COPY(CCShatteredTiles3D, m_fDuration, m_sGridSize, m_nRandrange, m_bShatterZ)

void CCShatteredTiles3D::startWithTarget(CCNode* pTarget) {
    m_bOnce = false;
    CCTiledGrid3DAction::startWithTarget(pTarget);
}

void CCShatteredTiles3D::update(float time) {
    CC_UNUSED_PARAM(time);
    if (m_bOnce) return;
    m_bOnce = true;
    eachTile(tiledGrid(), [&](int, int, ccQuad3& q) {
        for (ccVertex3F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            v->x += static_cast<float>(randomOffset(m_nRandrange));
            v->y += static_cast<float>(randomOffset(m_nRandrange));
            if (m_bShatterZ) v->z += static_cast<float>(randomOffset(m_nRandrange));
        }
    });
}

// ---- CCShuffleTiles ----

CCShuffleTiles* CCShuffleTiles::create(float duration, const CCSize& gridSize, unsigned int seed) {
    return made<CCShuffleTiles>(duration, gridSize, seed);
}

bool CCShuffleTiles::initWithDuration(float duration, const CCSize& gridSize, unsigned int seed) {
    CCGridAction::initWithDuration(duration, gridSize);
    m_nSeed = seed;
    return true;
}

TILED_COPY(CCShuffleTiles, m_fDuration, m_sGridSize, m_nSeed)

void CCShuffleTiles::startWithTarget(CCNode* pTarget) {
    CCTiledGrid3DAction::startWithTarget(pTarget);
    CCTiledGrid3D* grid = tiledGrid();
    const size_t count = grid ? grid->tiles().size() : 0;
    m_order = shuffled(count, m_nSeed);
    m_deltas.assign(count, CCPointZero);
    if (!grid) return;
    const unsigned int h = static_cast<unsigned int>(m_sGridSize.height);
    for (size_t place = 0; place < count; ++place) {
        // The tile m_order[place] moves to this place.
        const unsigned int tile = m_order[place];
        const auto px = static_cast<float>(place / h);
        const auto py = static_cast<float>(place % h);
        m_deltas[tile] = CCPoint(px - static_cast<float>(tile / h), py - static_cast<float>(tile % h));
    }
}

CCSize CCShuffleTiles::getDelta(const CCSize& pos) {
    // Known only once started on a grid of the action's size.
    if (m_deltas.empty()) return CCSizeZero;
    if (!(pos.width >= 0 && pos.height >= 0 && pos.width < m_sGridSize.width && pos.height < m_sGridSize.height)) {
        return CCSizeZero;
    }
    const auto h = static_cast<size_t>(m_sGridSize.height);
    const size_t i = static_cast<size_t>(pos.width) * h + static_cast<size_t>(pos.height);
    if (i >= m_deltas.size()) return CCSizeZero;
    return CCSize(m_deltas[i].x, m_deltas[i].y);
}

void CCShuffleTiles::update(float time) {
    CCTiledGrid3D* grid = tiledGrid();
    if (!grid || m_deltas.size() != grid->tiles().size()) return;
    const CCPoint step = grid->getStep();
    size_t i = 0;
    eachTile(grid, [&](int, int, ccQuad3& q) {
        const CCPoint& d = m_deltas[i++];
        moveTile(q, d.x * step.x * time, d.y * step.y * time, 0);
    });
}

// ---- the fading tiles ----

CCFadeOutTRTiles* CCFadeOutTRTiles::create(float duration, const CCSize& gridSize) {
    return made<CCFadeOutTRTiles>(duration, gridSize);
}
CCFadeOutBLTiles* CCFadeOutBLTiles::create(float duration, const CCSize& gridSize) {
    return made<CCFadeOutBLTiles>(duration, gridSize);
}
CCFadeOutUpTiles* CCFadeOutUpTiles::create(float duration, const CCSize& gridSize) {
    return made<CCFadeOutUpTiles>(duration, gridSize);
}
CCFadeOutDownTiles* CCFadeOutDownTiles::create(float duration, const CCSize& gridSize) {
    return made<CCFadeOutDownTiles>(duration, gridSize);
}

TILED_COPY(CCFadeOutTRTiles, m_fDuration, m_sGridSize)
TILED_COPY(CCFadeOutBLTiles, m_fDuration, m_sGridSize)
TILED_COPY(CCFadeOutUpTiles, m_fDuration, m_sGridSize)
TILED_COPY(CCFadeOutDownTiles, m_fDuration, m_sGridSize)

namespace {
// A front that has run `front` of its way over tiles `d` from its start,
// `band` tiles deep: what is left of the tile, 0 to 1.
float leftOf(float d, float front, float band) { return std::clamp((d + band - front) / band, 0.0f, 1.0f); }
}  // namespace

float CCFadeOutTRTiles::testFunc(const CCSize& pos, float time) {
    const float dmax = m_sGridSize.width + m_sGridSize.height - 2;
    return leftOf(pos.width + pos.height, time * (dmax + 2), 2);
}

float CCFadeOutBLTiles::testFunc(const CCSize& pos, float time) {
    const float dmax = m_sGridSize.width + m_sGridSize.height - 2;
    return leftOf(dmax - pos.width - pos.height, time * (dmax + 2), 2);
}

float CCFadeOutUpTiles::testFunc(const CCSize& pos, float time) {
    return leftOf(pos.height, time * m_sGridSize.height, 1);
}

float CCFadeOutDownTiles::testFunc(const CCSize& pos, float time) {
    return leftOf(m_sGridSize.height - 1 - pos.height, time * m_sGridSize.height, 1);
}

void CCFadeOutTRTiles::turnOnTile(const CCPoint& pos) { setTile(pos, originalTile(pos)); }

void CCFadeOutTRTiles::turnOffTile(const CCPoint& pos) { setTile(pos, ccQuad3{}); }

void CCFadeOutTRTiles::transformTile(const CCPoint& pos, float distance) {
    ccQuad3 q = originalTile(pos);
    const float cx = (q.bl.x + q.tr.x) / 2;
    const float cy = (q.bl.y + q.tr.y) / 2;
    for (ccVertex3F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        v->x = cx + (v->x - cx) * distance;
        v->y = cy + (v->y - cy) * distance;
    }
    setTile(pos, q);
}

void CCFadeOutUpTiles::transformTile(const CCPoint& pos, float distance) {
    ccQuad3 q = originalTile(pos);
    const float cy = (q.bl.y + q.tr.y) / 2;
    for (ccVertex3F* v : {&q.bl, &q.br, &q.tl, &q.tr}) v->y = cy + (v->y - cy) * distance;
    setTile(pos, q);
}

void CCFadeOutTRTiles::update(float time) {
    if (!tiledGrid()) return;
    const int w = static_cast<int>(m_sGridSize.width);
    const int h = static_cast<int>(m_sGridSize.height);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const CCPoint pos(static_cast<float>(x), static_cast<float>(y));
            const float left = testFunc(CCSize(pos.x, pos.y), time);
            if (left <= 0) {
                turnOffTile(pos);
            } else if (left < 1) {
                transformTile(pos, left);
            } else {
                turnOnTile(pos);
            }
        }
    }
}

// ---- CCTurnOffTiles ----

CCTurnOffTiles* CCTurnOffTiles::create(float duration, const CCSize& gridSize) {
    return made<CCTurnOffTiles>(duration, gridSize, 0u);
}

CCTurnOffTiles* CCTurnOffTiles::create(float duration, const CCSize& gridSize, unsigned int seed) {
    return made<CCTurnOffTiles>(duration, gridSize, seed);
}

bool CCTurnOffTiles::initWithDuration(float duration, const CCSize& gridSize, unsigned int seed) {
    CCGridAction::initWithDuration(duration, gridSize);
    m_nSeed = seed;
    return true;
}

TILED_COPY(CCTurnOffTiles, m_fDuration, m_sGridSize, m_nSeed)

void CCTurnOffTiles::turnOnTile(const CCPoint& pos) { setTile(pos, originalTile(pos)); }

void CCTurnOffTiles::turnOffTile(const CCPoint& pos) { setTile(pos, ccQuad3{}); }

void CCTurnOffTiles::startWithTarget(CCNode* pTarget) {
    CCTiledGrid3DAction::startWithTarget(pTarget);
    CCTiledGrid3D* grid = tiledGrid();
    m_order = shuffled(grid ? grid->tiles().size() : 0, m_nSeed);
}

void CCTurnOffTiles::update(float time) {
    CCTiledGrid3D* grid = tiledGrid();
    if (!grid || m_order.size() != grid->tiles().size()) return;
    const size_t count = m_order.size();
    const auto off = static_cast<size_t>(std::clamp(time, 0.0f, 1.0f) * static_cast<float>(count));
    const unsigned int h = static_cast<unsigned int>(m_sGridSize.height);
    for (size_t i = 0; i < count; ++i) {
        const CCPoint pos(static_cast<float>(m_order[i] / h), static_cast<float>(m_order[i] % h));
        if (i < off) {
            turnOffTile(pos);
        } else {
            turnOnTile(pos);
        }
    }
}

// ---- CCWavesTiles3D ----

CCWavesTiles3D* CCWavesTiles3D::create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude) {
    return made<CCWavesTiles3D>(duration, gridSize, waves, amplitude);
}

bool CCWavesTiles3D::initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude) {
    CCGridAction::initWithDuration(duration, gridSize);
    m_nWaves = waves;
    m_fAmplitude = amplitude;
    m_fAmplitudeRate = 1;
    return true;
}

TILED_COPY(CCWavesTiles3D, m_fDuration, m_sGridSize, m_nWaves, m_fAmplitude)

void CCWavesTiles3D::update(float time) {
    const float phase = time * kPi * static_cast<float>(m_nWaves) * 2;
    const float a = m_fAmplitude * m_fAmplitudeRate;
    eachTile(tiledGrid(), [&](int, int, ccQuad3& q) {
        const float z = std::sin(phase + (q.bl.x + q.bl.y) * 0.01f) * a;
        for (ccVertex3F* v : {&q.bl, &q.br, &q.tl, &q.tr}) v->z = z;
    });
}

// ---- CCJumpTiles3D ----

CCJumpTiles3D* CCJumpTiles3D::create(float duration, const CCSize& gridSize, unsigned int numberOfJumps,
                                     float amplitude) {
    return made<CCJumpTiles3D>(duration, gridSize, numberOfJumps, amplitude);
}

bool CCJumpTiles3D::initWithDuration(float duration, const CCSize& gridSize, unsigned int numberOfJumps,
                                     float amplitude) {
    CCGridAction::initWithDuration(duration, gridSize);
    m_nJumps = numberOfJumps;
    m_fAmplitude = amplitude;
    m_fAmplitudeRate = 1;
    return true;
}

TILED_COPY(CCJumpTiles3D, m_fDuration, m_sGridSize, m_nJumps, m_fAmplitude)

void CCJumpTiles3D::update(float time) {
    const float phase = kPi * time * static_cast<float>(m_nJumps) * 2;
    const float a = m_fAmplitude * m_fAmplitudeRate;
    const float even = std::sin(phase) * a;
    const float odd = std::sin(phase + kPi) * a;
    eachTile(tiledGrid(), [&](int x, int y, ccQuad3& q) {
        const float z = (x + y) % 2 == 0 ? even : odd;
        for (ccVertex3F* v : {&q.bl, &q.br, &q.tl, &q.tr}) v->z += z;
    });
}

// ---- CCSplitRows, CCSplitCols ----

CCSplitRows* CCSplitRows::create(float duration, unsigned int nRows) { return made<CCSplitRows>(duration, nRows); }

bool CCSplitRows::initWithDuration(float duration, unsigned int nRows) {
    m_nRows = nRows;
    return CCGridAction::initWithDuration(duration, CCSize(1, static_cast<float>(nRows)));
}

CCObject* CCSplitRows::copyWithZone(CCZone* pZone) {
    CCSplitRows* copy = action_copy::target<CCSplitRows>(pZone);
    CCZone zone(copy);
    CCGridAction::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_nRows);
    return copy;
}

void CCSplitRows::startWithTarget(CCNode* pTarget) {
    CCTiledGrid3DAction::startWithTarget(pTarget);
    m_winSize = CCDirector::sharedDirector()->getWinSize();
}

void CCSplitRows::update(float time) {
    eachTile(tiledGrid(), [&](int, int y, ccQuad3& q) {
        const float direction = y % 2 == 0 ? 1.0f : -1.0f;
        moveTile(q, direction * m_winSize.width * time, 0, 0);
    });
}

CCSplitCols* CCSplitCols::create(float duration, unsigned int nCols) { return made<CCSplitCols>(duration, nCols); }

bool CCSplitCols::initWithDuration(float duration, unsigned int nCols) {
    m_nCols = nCols;
    return CCGridAction::initWithDuration(duration, CCSize(static_cast<float>(nCols), 1));
}

CCObject* CCSplitCols::copyWithZone(CCZone* pZone) {
    CCSplitCols* copy = action_copy::target<CCSplitCols>(pZone);
    CCZone zone(copy);
    CCGridAction::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_nCols);
    return copy;
}

void CCSplitCols::startWithTarget(CCNode* pTarget) {
    CCTiledGrid3DAction::startWithTarget(pTarget);
    m_winSize = CCDirector::sharedDirector()->getWinSize();
}

void CCSplitCols::update(float time) {
    eachTile(tiledGrid(), [&](int x, int, ccQuad3& q) {
        const float direction = x % 2 == 0 ? 1.0f : -1.0f;
        moveTile(q, 0, direction * m_winSize.height * time, 0);
    });
}

}  // namespace cocos2d
