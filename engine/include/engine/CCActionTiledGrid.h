// The effects on a CCTiledGrid3D, t the action's time from 0 to 1 and A the
// amplitude times the amplitude rate.
//
//   CCShakyTiles3D      each tile moved as a whole by random whole steps up
//                       to the range, every frame
//   CCShatteredTiles3D  each corner moved once, at the first frame, by random
//                       whole steps up to the range
//   CCShuffleTiles      every tile slides to the place a seeded shuffle gives it
//   CCFadeOut*Tiles     a front crosses the grid (towards the top right, the
//                       bottom left, up or down); the tiles it passes shrink
//                       about their middle (Up and Down: their height only)
//                       over two tiles (one row) and are gone at t = 1
//   CCTurnOffTiles      floor(t n) of the n tiles, in a seeded order, are off
//   CCWavesTiles3D      z = sin(2 pi t waves + (x + y) / 100) A, (x, y) the
//                       tile's bottom left corner
//   CCJumpTiles3D       z = sin(2 pi t jumps) A on tiles whose column plus
//                       row is even, sin(2 pi t jumps + pi) A on the others
//   CCSplitRows         rows slide out sideways, even rows right, odd left,
//                       by t window widths
//   CCSplitCols         columns slide out, even columns up, odd down, by t
//                       window heights
#pragma once

#include <vector>

#include "engine/CCActionGrid.h"

namespace cocos2d {

class CCShakyTiles3D : public CCTiledGrid3DAction {
public:
    static CCShakyTiles3D* create(float duration, const CCSize& gridSize, int nRange, bool bShakeZ);
    bool initWithDuration(float duration, const CCSize& gridSize, int nRange, bool bShakeZ);
    CCObject* copyWithZone(CCZone* pZone) override;
    void update(float time) override;

protected:
    int m_nRandrange = 0;
    bool m_bShakeZ = false;
};

class CCShatteredTiles3D : public CCTiledGrid3DAction {
public:
    static CCShatteredTiles3D* create(float duration, const CCSize& gridSize, int nRange, bool bShatterZ);
    bool initWithDuration(float duration, const CCSize& gridSize, int nRange, bool bShatterZ);
    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;

protected:
    int m_nRandrange = 0;
    bool m_bOnce = false;
    bool m_bShatterZ = false;
};

class CCShuffleTiles : public CCTiledGrid3DAction {
public:
    static CCShuffleTiles* create(float duration, const CCSize& gridSize, unsigned int seed);
    bool initWithDuration(float duration, const CCSize& gridSize, unsigned int seed);
    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;
    // Where the tile at pos goes, in grid steps from where it is.
    CCSize getDelta(const CCSize& pos);

protected:
    unsigned int m_nSeed = 0;
    std::vector<unsigned int> m_order;  // the tile that each tile's place receives
    std::vector<CCPoint> m_deltas;       // each tile's move, in grid steps
};

class CCFadeOutTRTiles : public CCTiledGrid3DAction {
public:
    static CCFadeOutTRTiles* create(float duration, const CCSize& gridSize);
    CCObject* copyWithZone(CCZone* pZone) override;
    // The tile's size left at the time: 0 gone, 1 whole.
    virtual float testFunc(const CCSize& pos, float time);
    void turnOnTile(const CCPoint& pos);
    void turnOffTile(const CCPoint& pos);
    virtual void transformTile(const CCPoint& pos, float distance);
    void update(float time) override;
};

class CCFadeOutBLTiles : public CCFadeOutTRTiles {
public:
    static CCFadeOutBLTiles* create(float duration, const CCSize& gridSize);
    CCObject* copyWithZone(CCZone* pZone) override;
    float testFunc(const CCSize& pos, float time) override;
};

class CCFadeOutUpTiles : public CCFadeOutTRTiles {
public:
    static CCFadeOutUpTiles* create(float duration, const CCSize& gridSize);
    CCObject* copyWithZone(CCZone* pZone) override;
    float testFunc(const CCSize& pos, float time) override;
    void transformTile(const CCPoint& pos, float distance) override;
};

class CCFadeOutDownTiles : public CCFadeOutUpTiles {
public:
    static CCFadeOutDownTiles* create(float duration, const CCSize& gridSize);
    CCObject* copyWithZone(CCZone* pZone) override;
    float testFunc(const CCSize& pos, float time) override;
};

class CCTurnOffTiles : public CCTiledGrid3DAction {
public:
    static CCTurnOffTiles* create(float duration, const CCSize& gridSize);
    static CCTurnOffTiles* create(float duration, const CCSize& gridSize, unsigned int seed);
    bool initWithDuration(float duration, const CCSize& gridSize, unsigned int seed);
    CCObject* copyWithZone(CCZone* pZone) override;
    void turnOnTile(const CCPoint& pos);
    void turnOffTile(const CCPoint& pos);
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;

protected:
    unsigned int m_nSeed = 0;
    std::vector<unsigned int> m_order;
};

class CCWavesTiles3D : public CCTiledGrid3DAction {
public:
    static CCWavesTiles3D* create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);
    bool initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);
    float getAmplitude() const { return m_fAmplitude; }
    void setAmplitude(float fAmplitude) { m_fAmplitude = fAmplitude; }
    float getAmplitudeRate() override { return m_fAmplitudeRate; }
    void setAmplitudeRate(float fRate) override { m_fAmplitudeRate = fRate; }
    CCObject* copyWithZone(CCZone* pZone) override;
    void update(float time) override;

protected:
    unsigned int m_nWaves = 0;
    float m_fAmplitude = 0;
    float m_fAmplitudeRate = 1;
};

class CCJumpTiles3D : public CCTiledGrid3DAction {
public:
    static CCJumpTiles3D* create(float duration, const CCSize& gridSize, unsigned int numberOfJumps,
                                 float amplitude);
    bool initWithDuration(float duration, const CCSize& gridSize, unsigned int numberOfJumps, float amplitude);
    float getAmplitude() const { return m_fAmplitude; }
    void setAmplitude(float fAmplitude) { m_fAmplitude = fAmplitude; }
    float getAmplitudeRate() override { return m_fAmplitudeRate; }
    void setAmplitudeRate(float fRate) override { m_fAmplitudeRate = fRate; }
    CCObject* copyWithZone(CCZone* pZone) override;
    void update(float time) override;

protected:
    unsigned int m_nJumps = 0;
    float m_fAmplitude = 0;
    float m_fAmplitudeRate = 1;
};

class CCSplitRows : public CCTiledGrid3DAction {
public:
    static CCSplitRows* create(float duration, unsigned int nRows);
    bool initWithDuration(float duration, unsigned int nRows);
    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;

protected:
    unsigned int m_nRows = 0;
    CCSize m_winSize;
};

class CCSplitCols : public CCTiledGrid3DAction {
public:
    static CCSplitCols* create(float duration, unsigned int nCols);
    bool initWithDuration(float duration, unsigned int nCols);
    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;

protected:
    unsigned int m_nCols = 0;
    CCSize m_winSize;
};

}  // namespace cocos2d
