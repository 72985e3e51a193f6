// Actions that move a node's grid. Starting one gives the target a new grid
// of the action's kind and size, active (or, while the target's active grid
// is to be reused and has the same kind and size, keeps that grid's mesh as
// the starting point). A grid stays active after its action ends, showing
// the last frame, until a CCStopGrid turns it off.
//
// The amplitude actions run a grid action with an amplitude rate that grows
// (CCAccelAmplitude), falls (CCDeccelAmplitude) or grows and falls
// (CCAccelDeccelAmplitude) over their duration, as a power of the time.
#pragma once

#include <cstdint>
#include <random>

#include "engine/CCActionInstant.h"
#include "engine/CCActionInterval.h"
#include "engine/CCGeometry.h"
#include "engine/CCGrid.h"

namespace cocos2d {

class CCGridAction : public CCActionInterval {
public:
    bool initWithDuration(float duration, const CCSize& gridSize);
    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    // The same effect with time running backwards.
    CCActionInterval* reverse() override;
    // A new grid of the action's kind and size (null when the size is refused).
    virtual CCGridBase* getGrid();
    const CCSize& getGridSize() const { return m_sGridSize; }

protected:
    // The target's grid when it is of the action's kind (null otherwise).
    virtual bool fitsGrid(CCGridBase* grid) const;
    // Whole numbers from -range to range from the action's own source.
    int randomOffset(int range);

    CCSize m_sGridSize;
    std::minstd_rand m_random{1u};
};

// Over CCGrid3D.
class CCGrid3DAction : public CCGridAction {
public:
    CCGridBase* getGrid() override;
    ccVertex3F vertex(const CCPoint& position);
    ccVertex3F originalVertex(const CCPoint& position);
    void setVertex(const CCPoint& position, const ccVertex3F& vertex);

protected:
    bool fitsGrid(CCGridBase* grid) const override;
    // The target's grid, or null.
    CCGrid3D* grid3D();
};

// Over CCTiledGrid3D.
class CCTiledGrid3DAction : public CCGridAction {
public:
    static CCTiledGrid3DAction* create(float duration, const CCSize& gridSize);
    CCGridBase* getGrid() override;
    ccQuad3 tile(const CCPoint& position);
    ccQuad3 originalTile(const CCPoint& position);
    void setTile(const CCPoint& position, const ccQuad3& coords);

protected:
    bool fitsGrid(CCGridBase* grid) const override;
    CCTiledGrid3D* tiledGrid();
};

class CCAccelDeccelAmplitude : public CCActionInterval {
public:
    ~CCAccelDeccelAmplitude() override;
    static CCAccelDeccelAmplitude* create(CCAction* pAction, float duration);
    bool initWithAction(CCAction* pAction, float duration);
    float getRate() const { return m_fRate; }
    void setRate(float fRate) { m_fRate = fRate; }
    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    void update(float time) override;
    CCActionInterval* reverse() override;

protected:
    // The amplitude rate at the time (before the power).
    virtual float ramp(float time) const;
    float m_fRate = 1;
    CCActionInterval* m_pOther = nullptr;  // retained
};

class CCAccelAmplitude : public CCAccelDeccelAmplitude {
public:
    static CCAccelAmplitude* create(CCAction* pAction, float duration);
    CCObject* copyWithZone(CCZone* pZone) override;
    CCActionInterval* reverse() override;

protected:
    float ramp(float time) const override { return time; }
};

class CCDeccelAmplitude : public CCAccelDeccelAmplitude {
public:
    static CCDeccelAmplitude* create(CCAction* pAction, float duration);
    CCObject* copyWithZone(CCZone* pZone) override;
    CCActionInterval* reverse() override;

protected:
    float ramp(float time) const override { return 1 - time; }
};

// Turns the target's active grid off.
class CCStopGrid : public CCActionInstant {
public:
    static CCStopGrid* create();
    void startWithTarget(CCNode* pTarget) override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// The next `times` grid actions on the target keep its grid's mesh.
class CCReuseGrid : public CCActionInstant {
public:
    static CCReuseGrid* create(int times);
    bool initWithTimes(int times);
    void startWithTarget(CCNode* pTarget) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    int m_nTimes = 0;
};

}  // namespace cocos2d
