#include "engine/CCActionGrid.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "actions/made_action.h"
#include "engine/CCNode.h"

namespace cocos2d {

using actions::made;

namespace {

// A grid action with its time running backwards.
class ReversedGridAction : public CCActionInterval {
public:
    ~ReversedGridAction() override { CC_SAFE_RELEASE(m_pOther); }
    static ReversedGridAction* create(CCActionInterval* other) {
        auto* action = new ReversedGridAction();
        action->initWithDuration(other->getDuration());
        action->m_pOther = other;
        other->retain();
        action->autorelease();
        return action;
    }
    CCObject* copyWithZone(CCZone* pZone) override {
        CC_UNUSED_PARAM(pZone);
        auto* copy = new ReversedGridAction();
        copy->initWithDuration(m_fDuration);
        copy->m_pOther = static_cast<CCActionInterval*>(m_pOther->copy());
        return copy;
    }
    void startWithTarget(CCNode* pTarget) override {
        CCActionInterval::startWithTarget(pTarget);
        m_pOther->startWithTarget(pTarget);
    }
    void stop() override {
        if (m_pOther->getTarget()) m_pOther->stop();
        CCActionInterval::stop();
    }
    void update(float time) override { m_pOther->update(1 - time); }
    CCActionInterval* reverse() override { return static_cast<CCActionInterval*>(m_pOther->copy()->autorelease()); }

private:
    CCActionInterval* m_pOther = nullptr;
};

}  // namespace

// ---- CCGridAction ----

bool CCGridAction::initWithDuration(float duration, const CCSize& gridSize) {
    CCActionInterval::initWithDuration(duration);
    m_sGridSize = gridSize;
    return true;
}

CCObject* CCGridAction::copyWithZone(CCZone* pZone) {
    CCGridAction* copy = action_copy::target<CCGridAction>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_sGridSize);
    return copy;
}

CCGridBase* CCGridAction::getGrid() { return nullptr; }

bool CCGridAction::fitsGrid(CCGridBase* grid) const { return grid != nullptr; }

int CCGridAction::randomOffset(int range) {
    if (range <= 0) return 0;
    const long long span = 2LL * range + 1;
    return static_cast<int>(static_cast<long long>(m_random()) % span - range);
}

void CCGridAction::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (!pTarget) return;
    CCGridBase* targetGrid = pTarget->getGrid();
    if (targetGrid && targetGrid->getReuseGrid() > 0 && targetGrid->isActive() && fitsGrid(targetGrid) &&
        targetGrid->getGridSize().equals(m_sGridSize)) {
        targetGrid->reuse();
        return;
    }
    if (targetGrid && targetGrid->isActive()) targetGrid->setActive(false);
    CCGridBase* grid = getGrid();
    pTarget->setGrid(grid);
    if (grid) grid->setActive(true);
}

CCActionInterval* CCGridAction::reverse() { return ReversedGridAction::create(this); }

// ---- CCGrid3DAction ----

CCGridBase* CCGrid3DAction::getGrid() { return CCGrid3D::create(m_sGridSize); }

bool CCGrid3DAction::fitsGrid(CCGridBase* grid) const { return dynamic_cast<CCGrid3D*>(grid) != nullptr; }

CCGrid3D* CCGrid3DAction::grid3D() {
    return m_pTarget ? dynamic_cast<CCGrid3D*>(m_pTarget->getGrid()) : nullptr;
}

ccVertex3F CCGrid3DAction::vertex(const CCPoint& position) {
    CCGrid3D* grid = grid3D();
    return grid ? grid->vertex(position) : ccVertex3F{0, 0, 0};
}

ccVertex3F CCGrid3DAction::originalVertex(const CCPoint& position) {
    CCGrid3D* grid = grid3D();
    return grid ? grid->originalVertex(position) : ccVertex3F{0, 0, 0};
}

void CCGrid3DAction::setVertex(const CCPoint& position, const ccVertex3F& vertex) {
    if (CCGrid3D* grid = grid3D()) grid->setVertex(position, vertex);
}

// ---- CCTiledGrid3DAction ----

CCTiledGrid3DAction* CCTiledGrid3DAction::create(float duration, const CCSize& gridSize) {
    return made<CCTiledGrid3DAction>(duration, gridSize);
}

CCGridBase* CCTiledGrid3DAction::getGrid() { return CCTiledGrid3D::create(m_sGridSize); }

bool CCTiledGrid3DAction::fitsGrid(CCGridBase* grid) const {
    return dynamic_cast<CCTiledGrid3D*>(grid) != nullptr;
}

CCTiledGrid3D* CCTiledGrid3DAction::tiledGrid() {
    return m_pTarget ? dynamic_cast<CCTiledGrid3D*>(m_pTarget->getGrid()) : nullptr;
}

ccQuad3 CCTiledGrid3DAction::tile(const CCPoint& position) {
    CCTiledGrid3D* grid = tiledGrid();
    return grid ? grid->tile(position) : ccQuad3{};
}

ccQuad3 CCTiledGrid3DAction::originalTile(const CCPoint& position) {
    CCTiledGrid3D* grid = tiledGrid();
    return grid ? grid->originalTile(position) : ccQuad3{};
}

void CCTiledGrid3DAction::setTile(const CCPoint& position, const ccQuad3& coords) {
    if (CCTiledGrid3D* grid = tiledGrid()) grid->setTile(position, coords);
}

// ---- the amplitude actions ----

CCAccelDeccelAmplitude::~CCAccelDeccelAmplitude() { CC_SAFE_RELEASE(m_pOther); }

template <class T>
static T* madeAmplitude(CCAction* pAction, float duration) {
    auto* action = new T();
    if (!action->initWithAction(pAction, duration)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

CCAccelDeccelAmplitude* CCAccelDeccelAmplitude::create(CCAction* pAction, float duration) {
    return madeAmplitude<CCAccelDeccelAmplitude>(pAction, duration);
}

CCAccelAmplitude* CCAccelAmplitude::create(CCAction* pAction, float duration) {
    return madeAmplitude<CCAccelAmplitude>(pAction, duration);
}

CCDeccelAmplitude* CCDeccelAmplitude::create(CCAction* pAction, float duration) {
    return madeAmplitude<CCDeccelAmplitude>(pAction, duration);
}

bool CCAccelDeccelAmplitude::initWithAction(CCAction* pAction, float duration) {
    auto* other = dynamic_cast<CCActionInterval*>(pAction);
    if (!other) {
        CCLog("cocos2d: amplitude action: the action must be an interval action");
        return false;
    }
    CCActionInterval::initWithDuration(duration);
    ccSetRetained(m_pOther, other);
    return true;
}

CCObject* CCAccelDeccelAmplitude::copyWithZone(CCZone* pZone) {
    CCAccelDeccelAmplitude* copy = action_copy::target<CCAccelDeccelAmplitude>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    CCObject* other = m_pOther->copy();
    copy->initWithAction(static_cast<CCAction*>(other), m_fDuration);
    other->release();
    copy->m_fRate = m_fRate;
    return copy;
}

CCObject* CCAccelAmplitude::copyWithZone(CCZone* pZone) {
    CCAccelAmplitude* copy = action_copy::target<CCAccelAmplitude>(pZone);
    CCZone zone(copy);
    return CCAccelDeccelAmplitude::copyWithZone(&zone);
}

CCObject* CCDeccelAmplitude::copyWithZone(CCZone* pZone) {
    CCDeccelAmplitude* copy = action_copy::target<CCDeccelAmplitude>(pZone);
    CCZone zone(copy);
    return CCAccelDeccelAmplitude::copyWithZone(&zone);
}

void CCAccelDeccelAmplitude::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    m_pOther->startWithTarget(pTarget);
}

void CCAccelDeccelAmplitude::stop() {
    if (m_pOther->getTarget()) m_pOther->stop();
    CCActionInterval::stop();
}

float CCAccelDeccelAmplitude::ramp(float time) const { return time < 0.5f ? time * 2 : (1 - time) * 2; }

void CCAccelDeccelAmplitude::update(float time) {
    const float base = ramp(time);
    m_pOther->setAmplitudeRate(base > 0 ? std::pow(base, m_fRate) : 0);
    m_pOther->update(time);
}

CCActionInterval* CCAccelDeccelAmplitude::reverse() {
    CCActionInterval* other = m_pOther->reverse();
    return other ? CCAccelDeccelAmplitude::create(other, m_fDuration) : nullptr;
}

CCActionInterval* CCAccelAmplitude::reverse() {
    CCActionInterval* other = m_pOther->reverse();
    return other ? CCAccelAmplitude::create(other, m_fDuration) : nullptr;
}

CCActionInterval* CCDeccelAmplitude::reverse() {
    CCActionInterval* other = m_pOther->reverse();
    return other ? CCDeccelAmplitude::create(other, m_fDuration) : nullptr;
}

// ---- CCStopGrid, CCReuseGrid ----

CCStopGrid* CCStopGrid::create() { return made<CCStopGrid>(); }

void CCStopGrid::startWithTarget(CCNode* pTarget) {
    CCActionInstant::startWithTarget(pTarget);
    CCGridBase* grid = pTarget ? pTarget->getGrid() : nullptr;
    if (grid && grid->isActive()) grid->setActive(false);
}

CCObject* CCStopGrid::copyWithZone(CCZone* pZone) {
    CCStopGrid* copy = action_copy::target<CCStopGrid>(pZone);
    CCZone zone(copy);
    CCActionInstant::copyWithZone(&zone);
    return copy;
}

CCReuseGrid* CCReuseGrid::create(int times) {
    auto* action = new CCReuseGrid();
    action->initWithTimes(times);
    action->autorelease();
    return action;
}

bool CCReuseGrid::initWithTimes(int times) {
    m_nTimes = times;
    return true;
}

void CCReuseGrid::startWithTarget(CCNode* pTarget) {
    CCActionInstant::startWithTarget(pTarget);
    CCGridBase* grid = pTarget ? pTarget->getGrid() : nullptr;
    if (grid && grid->isActive()) {
        const long long times = static_cast<long long>(grid->getReuseGrid()) + m_nTimes;
        grid->setReuseGrid(static_cast<int>(std::clamp<long long>(times, 0, INT_MAX)));
    }
}

CCObject* CCReuseGrid::copyWithZone(CCZone* pZone) {
    CCReuseGrid* copy = action_copy::target<CCReuseGrid>(pZone);
    CCZone zone(copy);
    CCActionInstant::copyWithZone(&zone);
    copy->initWithTimes(m_nTimes);
    return copy;
}

}  // namespace cocos2d
