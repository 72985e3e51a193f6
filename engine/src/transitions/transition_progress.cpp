#include "engine/CCActionInstant.h"
#include "engine/CCActionInterval.h"
#include "engine/CCProgressTimer.h"
#include "engine/CCSprite.h"
#include "engine/CCTransitionProgress.h"
#include "engine/ccMacros.h"
#include "transitions/scene_snapshot.h"

namespace cocos2d {

namespace {

// Tag of the progress timer over the scenes.
constexpr int kSceneRadial = 0xC001;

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

CCProgressTimer* radial(CCSprite* picture, bool reverse) {
    CCProgressTimer* timer = CCProgressTimer::create(picture);
    if (!timer) return nullptr;
    timer->setType(kCCProgressTimerTypeRadial);
    timer->setReverseDirection(reverse);
    return timer;
}

CCProgressTimer* bar(CCSprite* picture, const CCPoint& midpoint, const CCPoint& rate) {
    CCProgressTimer* timer = CCProgressTimer::create(picture);
    if (!timer) return nullptr;
    timer->setType(kCCProgressTimerTypeBar);
    timer->setMidpoint(midpoint);
    timer->setBarChangeRate(rate);
    return timer;
}

}  // namespace

CCTransitionProgress* CCTransitionProgress::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionProgress>(t, scene);
}

void CCTransitionProgress::sceneOrder() { m_bIsInSceneOnTop = false; }

void CCTransitionProgress::setupTransition() {
    m_pSceneToBeModified = m_pOutScene;
    m_fFrom = 100;
    m_fTo = 0;
}

CCProgressTimer* CCTransitionProgress::progressTimerNodeWithSprite(CCSprite* picture) {
    CC_UNUSED_PARAM(picture);
    return nullptr;
}

void CCTransitionProgress::onEnter() {
    CCTransitionScene::onEnter();
    setupTransition();
    // One of the two, whatever a subclass's setup left.
    if (m_pSceneToBeModified != m_pInScene) m_pSceneToBeModified = m_pOutScene;
    CCFiniteTimeAction* finished = CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish));
    // The scene is taken once, as it is now; the timer shows that picture.
    CCSprite* picture = detail::snapshotOf(m_pSceneToBeModified);
    CCProgressTimer* timer = picture ? progressTimerNodeWithSprite(picture) : nullptr;
    if (!timer) {
        runAction(CCSequence::create(CCDelayTime::create(m_fDuration), finished, nullptr));
        return;
    }
    detail::coverWindow(timer);
    // The first frame comes before the action's first step.
    timer->setPercentage(m_fFrom);
    addChild(timer, 2, kSceneRadial);
    timer->runAction(CCSequence::create(CCProgressFromTo::create(m_fDuration, m_fFrom, m_fTo), finished, nullptr));
}

void CCTransitionProgress::onExit() {
    removeChildByTag(kSceneRadial, true);
    CCTransitionScene::onExit();
}

void CCTransitionProgress::draw() {
    // The scene to be modified shows only as the timer's picture.
    (m_pSceneToBeModified == m_pInScene ? m_pOutScene : m_pInScene)->visit();
}

#define PROGRESS_CREATE(Name) \
    Name* Name::create(float t, CCScene* scene) { return madeTransition<Name>(t, scene); }
PROGRESS_CREATE(CCTransitionProgressRadialCCW)
PROGRESS_CREATE(CCTransitionProgressRadialCW)
PROGRESS_CREATE(CCTransitionProgressHorizontal)
PROGRESS_CREATE(CCTransitionProgressVertical)
PROGRESS_CREATE(CCTransitionProgressInOut)
PROGRESS_CREATE(CCTransitionProgressOutIn)
#undef PROGRESS_CREATE

void CCTransitionProgressInOut::sceneOrder() { m_bIsInSceneOnTop = true; }

void CCTransitionProgressInOut::setupTransition() {
    m_pSceneToBeModified = m_pInScene;
    m_fFrom = 0;
    m_fTo = 100;
}

// A radial timer sweeps clockwise from 12 o'clock: what is left of the
// outgoing scene shrinks back counter-clockwise.
CCProgressTimer* CCTransitionProgressRadialCCW::progressTimerNodeWithSprite(CCSprite* picture) {
    return radial(picture, false);
}

CCProgressTimer* CCTransitionProgressRadialCW::progressTimerNodeWithSprite(CCSprite* picture) {
    return radial(picture, true);
}

// A band at the right edge, the window's height.
CCProgressTimer* CCTransitionProgressHorizontal::progressTimerNodeWithSprite(CCSprite* picture) {
    return bar(picture, CCPoint(1, 0), CCPoint(1, 0));
}

// A band at the bottom edge, the window's width.
CCProgressTimer* CCTransitionProgressVertical::progressTimerNodeWithSprite(CCSprite* picture) {
    return bar(picture, CCPoint(0, 0), CCPoint(0, 1));
}

// A rectangle about the middle, the percentage of each side.
CCProgressTimer* CCTransitionProgressInOut::progressTimerNodeWithSprite(CCSprite* picture) {
    return bar(picture, CCPoint(0.5f, 0.5f), CCPoint(1, 1));
}

CCProgressTimer* CCTransitionProgressOutIn::progressTimerNodeWithSprite(CCSprite* picture) {
    return bar(picture, CCPoint(0.5f, 0.5f), CCPoint(1, 1));
}

}  // namespace cocos2d
