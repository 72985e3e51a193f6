// The transitions that turn scenes with the camera or move them with grids.
#include "engine/CCActionEase.h"
#include "engine/CCActionGrid.h"
#include "engine/CCActionGrid3D.h"
#include "engine/CCActionInstant.h"
#include "engine/CCActionTiledGrid.h"
#include "engine/CCDirector.h"
#include "engine/CCTransition.h"
#include "transitions/transition_actions.h"

namespace cocos2d {

namespace {

template <class T>
T* madeTransition(float t, CCScene* scene) {
    auto* transition = new T();
    if (!transition->initWithDuration(t, scene)) {
        transition->release();
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

template <class T>
T* madeOriented(float t, CCScene* scene, tOrientation o) {
    auto* transition = new T();
    if (!transition->initWithDuration(t, scene, o)) {
        transition->release();
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

// How a flip turns: the zenith start and delta of each scene, the azimuth
// of the axis, and whether the scenes zoom.
struct Flip {
    float angleXIn;
    float angleXOut;
    bool zoom;
};

void runFlip(CCTransitionScene* t, CCScene* in, CCScene* out, float d, bool overFromRight, const Flip& flip) {
    const float inAngleZ = overFromRight ? 270 : 90;
    const float deltaZ = overFromRight ? 90 : -90;
    in->setVisible(false);
    if (flip.zoom) in->setScale(0.5f);
    CCFiniteTimeAction* turnIn = detail::OrbitTurn::create(d / 2, inAngleZ, deltaZ, flip.angleXIn, 0);
    CCFiniteTimeAction* turnOut = detail::OrbitTurn::create(d / 2, 0, deltaZ, flip.angleXOut, 0);
    if (flip.zoom) {
        turnIn = CCSpawn::create(turnIn, CCScaleTo::create(d / 2, 1), CCShow::create(), nullptr);
        turnOut = CCSpawn::create(turnOut, CCScaleTo::create(d / 2, 0.5f), nullptr);
    }
    in->runAction(CCSequence::create(CCDelayTime::create(d / 2), CCShow::create(), turnIn,
                                     CCCallFunc::create(t, callfunc_selector(CCTransitionScene::finish)), nullptr));
    out->runAction(CCSequence::create(turnOut, CCHide::create(), CCDelayTime::create(d / 2), nullptr));
}

// Tiles about square, 12 rows high.
CCSize tileGrid() {
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    const float aspect = s.height > 0 ? s.width / s.height : 1;
    const int columns = static_cast<int>(12 * aspect);
    return CCSize(static_cast<float>(columns > 0 ? columns : 1), 12);
}

}  // namespace

#define FLIP_TRANSITION(Name, RightOver, ...)                                                                        \
    Name* Name::create(float t, CCScene* s, tOrientation o) { return madeOriented<Name>(t, s, o); }                 \
    Name* Name::create(float t, CCScene* s) { return madeOriented<Name>(t, s, RightOver); }                         \
    void Name::onEnter() {                                                                                           \
        CCTransitionSceneOriented::onEnter();                                                                        \
        runFlip(this, m_pInScene, m_pOutScene, m_fDuration, m_eOrientation == RightOver, Flip{__VA_ARGS__});         \
    }

FLIP_TRANSITION(CCTransitionFlipX, kCCTransitionOrientationRightOver, 0, 0, false)
FLIP_TRANSITION(CCTransitionFlipY, kCCTransitionOrientationUpOver, 90, 90, false)
FLIP_TRANSITION(CCTransitionFlipAngular, kCCTransitionOrientationRightOver, -45, 45, false)
FLIP_TRANSITION(CCTransitionZoomFlipX, kCCTransitionOrientationRightOver, 0, 0, true)
FLIP_TRANSITION(CCTransitionZoomFlipY, kCCTransitionOrientationUpOver, 90, 90, true)
FLIP_TRANSITION(CCTransitionZoomFlipAngular, kCCTransitionOrientationRightOver, -45, 45, true)
#undef FLIP_TRANSITION

// ---- CCTransitionTurnOffTiles ----

CCTransitionTurnOffTiles* CCTransitionTurnOffTiles::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionTurnOffTiles>(t, scene);
}

void CCTransitionTurnOffTiles::sceneOrder() { m_bIsInSceneOnTop = false; }

CCActionInterval* CCTransitionTurnOffTiles::easeActionWithAction(CCActionInterval* action) { return action; }

void CCTransitionTurnOffTiles::onEnter() {
    CCTransitionScene::onEnter();
    CCActionInterval* action = easeActionWithAction(CCTurnOffTiles::create(m_fDuration, tileGrid()));
    m_pOutScene->runAction(CCSequence::create(
        action, CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)), CCStopGrid::create(), nullptr));
}

// ---- CCTransitionSplitCols, CCTransitionSplitRows ----

CCTransitionSplitCols* CCTransitionSplitCols::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionSplitCols>(t, scene);
}

CCTransitionSplitRows* CCTransitionSplitRows::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionSplitRows>(t, scene);
}

CCActionInterval* CCTransitionSplitCols::action() { return CCSplitCols::create(m_fDuration / 2, 3); }

CCActionInterval* CCTransitionSplitRows::action() { return CCSplitRows::create(m_fDuration / 2, 3); }

CCActionInterval* CCTransitionSplitCols::easeActionWithAction(CCActionInterval* action) {
    return CCEaseInOut::create(action, 3.0f);
}

void CCTransitionSplitCols::onEnter() {
    CCTransitionScene::onEnter();
    m_pInScene->setVisible(false);
    // The grid is the transition's own: both scenes go through it.
    CCActionInterval* split = action();
    CCActionInterval* both = CCSequence::create(
        split, CCCallFunc::create(this, callfunc_selector(CCTransitionScene::hideOutShowIn)), split->reverse(), nullptr);
    runAction(CCSequence::create(easeActionWithAction(both),
                                 CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)),
                                 CCStopGrid::create(), nullptr));
}

// ---- the tile fades ----

CCTransitionFadeTR* CCTransitionFadeTR::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionFadeTR>(t, scene);
}
CCTransitionFadeBL* CCTransitionFadeBL::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionFadeBL>(t, scene);
}
CCTransitionFadeUp* CCTransitionFadeUp::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionFadeUp>(t, scene);
}
CCTransitionFadeDown* CCTransitionFadeDown::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionFadeDown>(t, scene);
}

void CCTransitionFadeTR::sceneOrder() { m_bIsInSceneOnTop = false; }

CCActionInterval* CCTransitionFadeTR::actionWithSize(const CCSize& size) {
    return CCFadeOutTRTiles::create(m_fDuration, size);
}
CCActionInterval* CCTransitionFadeBL::actionWithSize(const CCSize& size) {
    return CCFadeOutBLTiles::create(m_fDuration, size);
}
CCActionInterval* CCTransitionFadeUp::actionWithSize(const CCSize& size) {
    return CCFadeOutUpTiles::create(m_fDuration, size);
}
CCActionInterval* CCTransitionFadeDown::actionWithSize(const CCSize& size) {
    return CCFadeOutDownTiles::create(m_fDuration, size);
}

CCActionInterval* CCTransitionFadeTR::easeActionWithAction(CCActionInterval* action) { return action; }

void CCTransitionFadeTR::onEnter() {
    CCTransitionScene::onEnter();
    CCActionInterval* action = actionWithSize(tileGrid());
    m_pOutScene->runAction(CCSequence::create(easeActionWithAction(action),
                                              CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)),
                                              CCStopGrid::create(), nullptr));
}

// ---- CCTransitionPageTurn ----

CCTransitionPageTurn* CCTransitionPageTurn::create(float t, CCScene* scene, bool backwards) {
    auto* transition = new CCTransitionPageTurn();
    if (!transition->initWithDuration(t, scene, backwards)) {
        transition->release();
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

bool CCTransitionPageTurn::initWithDuration(float t, CCScene* scene, bool backwards) {
    // Before the scene order is decided.
    m_bBack = backwards;
    return CCTransitionScene::initWithDuration(t, scene);
}

void CCTransitionPageTurn::sceneOrder() { m_bIsInSceneOnTop = m_bBack; }

CCActionInterval* CCTransitionPageTurn::actionWithSize(const CCSize& vector) {
    CCActionInterval* turn = CCPageTurn3D::create(m_fDuration, vector);
    return m_bBack ? turn->reverse() : turn;
}

void CCTransitionPageTurn::onEnter() {
    CCTransitionScene::onEnter();
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    const CCSize grid = s.width > s.height ? CCSize(16, 12) : CCSize(12, 16);
    CCActionInterval* action = actionWithSize(grid);
    CCCallFunc* finish = CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish));
    if (!m_bBack) {
        m_pOutScene->runAction(CCSequence::create(action, finish, CCStopGrid::create(), nullptr));
    } else {
        m_pInScene->setVisible(false);
        m_pInScene->runAction(
            CCSequence::create(CCShow::create(), action, finish, CCStopGrid::create(), nullptr));
    }
}

}  // namespace cocos2d
