#include "engine/CCTransition.h"

#include <typeinfo>

#include "engine/CCActionEase.h"
#include "engine/CCActionInstant.h"
#include "engine/CCActionInterval.h"
#include "engine/CCCamera.h"
#include "engine/CCDirector.h"
#include "engine/CCLayer.h"
#include "engine/CCScheduler.h"
#include "engine/CCSprite.h"
#include "engine/CCTouchDispatcher.h"
#include "engine/ccMacros.h"
#include "transitions/scene_snapshot.h"

namespace cocos2d {

namespace {

// Tag of the layer a fade (its colour) or a cross fade (its pictures) puts
// over the scenes.
constexpr int kSceneFade = 0x0FADEFAD;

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

CCSize winSize() { return CCDirector::sharedDirector()->getWinSize(); }

// A scene as it was before a transition moved it.
void putBack(CCScene* scene) {
    scene->setVisible(true);
    scene->setPosition(CCPointZero);
    scene->setScale(1.0f);
    scene->setRotation(0.0f);
    scene->getCamera()->restore();
}

}  // namespace

// ---- CCTransitionScene ----

CCTransitionScene::CCTransitionScene() = default;

CCTransitionScene::~CCTransitionScene() {
    CC_SAFE_RELEASE(m_pInScene);
    CC_SAFE_RELEASE(m_pOutScene);
}

CCTransitionScene* CCTransitionScene::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionScene>(t, scene);
}

bool CCTransitionScene::initWithDuration(float t, CCScene* scene) {
    if (!scene) {
        CCLog("cocos2d: transition: the incoming scene must not be null");
        return false;
    }
    CCScene* running = CCDirector::sharedDirector()->getRunningScene();
    if (scene == running) {
        CCLog("cocos2d: transition: the incoming scene is the running one");
        return false;
    }
    if (!CCScene::init()) return false;
    m_fDuration = t;
    ccSetRetained(m_pInScene, scene);
    if (running) {
        ccSetRetained(m_pOutScene, running);
    } else {
        CCScene* empty = CCScene::create();
        ccSetRetained(m_pOutScene, empty);
    }
    sceneOrder();
    return true;
}

void CCTransitionScene::sceneOrder() { m_bIsInSceneOnTop = true; }

void CCTransitionScene::draw() {
    CCScene::draw();
    if (m_bIsInSceneOnTop) {
        m_pOutScene->visit();
        m_pInScene->visit();
    } else {
        m_pInScene->visit();
        m_pOutScene->visit();
    }
}

void CCTransitionScene::onEnter() {
    CCScene::onEnter();
    CCDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(false);
    m_pOutScene->onExitTransitionDidStart();
    m_pInScene->onEnter();
    // A transition of no kind moves nothing; it still ends after its time
    // rather than holding the director on it for good.
    if (typeid(*this) == typeid(CCTransitionScene) || typeid(*this) == typeid(CCTransitionSceneOriented)) {
        runAction(CCSequence::create(CCDelayTime::create(m_fDuration),
                                     CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)), nullptr));
    }
}

void CCTransitionScene::onExit() {
    CCScene::onExit();
    CCDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(true);
    m_pOutScene->onExit();
    // The incoming scene entered when the transition started.
    m_pInScene->onEnterTransitionDidFinish();
}

void CCTransitionScene::cleanup() {
    CCScene::cleanup();
    if (m_bIsSendCleanupToScene) m_pOutScene->cleanup();
}

void CCTransitionScene::finish() {
    putBack(m_pInScene);
    putBack(m_pOutScene);
    schedule(schedule_selector(CCTransitionScene::setNewScene), 0);
}

void CCTransitionScene::setNewScene(float dt) {
    CC_UNUSED_PARAM(dt);
    unschedule(schedule_selector(CCTransitionScene::setNewScene));
    CCDirector* director = CCDirector::sharedDirector();
    // A push keeps the outgoing scene for the pop that comes back to it.
    m_bIsSendCleanupToScene = director->isSendCleanupToScene();
    director->replaceScene(m_pInScene);
    m_pOutScene->setVisible(true);
}

void CCTransitionScene::hideOutShowIn() {
    m_pInScene->setVisible(true);
    m_pOutScene->setVisible(false);
}

// ---- CCTransitionSceneOriented ----

CCTransitionSceneOriented* CCTransitionSceneOriented::create(float t, CCScene* scene, tOrientation orientation) {
    auto* transition = new CCTransitionSceneOriented();
    if (!transition->initWithDuration(t, scene, orientation)) {
        transition->release();
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

bool CCTransitionSceneOriented::initWithDuration(float t, CCScene* scene, tOrientation orientation) {
    m_eOrientation = orientation;
    return CCTransitionScene::initWithDuration(t, scene);
}

// ---- CCTransitionRotoZoom, CCTransitionJumpZoom, CCTransitionShrinkGrow ----

CCTransitionRotoZoom* CCTransitionRotoZoom::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionRotoZoom>(t, scene);
}

void CCTransitionRotoZoom::onEnter() {
    CCTransitionScene::onEnter();
    m_pInScene->setScale(0.001f);
    m_pOutScene->setScale(1.0f);
    m_pInScene->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_pOutScene->setAnchorPoint(CCPoint(0.5f, 0.5f));
    CCActionInterval* rotozoom = CCSequence::create(
        CCSpawn::create(CCScaleBy::create(m_fDuration / 2, 0.001f), CCRotateBy::create(m_fDuration / 2, 360 * 2),
                        nullptr),
        CCDelayTime::create(m_fDuration / 2), nullptr);
    m_pOutScene->runAction(rotozoom);
    m_pInScene->runAction(CCSequence::create(rotozoom->reverse(),
                                             CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)),
                                             nullptr));
}

CCTransitionJumpZoom* CCTransitionJumpZoom::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionJumpZoom>(t, scene);
}

void CCTransitionJumpZoom::onEnter() {
    CCTransitionScene::onEnter();
    const CCSize s = winSize();
    m_pInScene->setScale(0.5f);
    m_pInScene->setPosition(CCPoint(s.width, 0));
    m_pInScene->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_pOutScene->setAnchorPoint(CCPoint(0.5f, 0.5f));
    const float quarter = m_fDuration / 4;
    auto hop = [&] { return CCJumpBy::create(quarter, CCPoint(-s.width, 0), s.width / 4, 2); };
    m_pOutScene->runAction(CCSequence::create(CCScaleTo::create(quarter, 0.5f), hop(), nullptr));
    m_pInScene->runAction(CCSequence::create(CCDelayTime::create(m_fDuration / 2), hop(),
                                             CCScaleTo::create(quarter, 1.0f),
                                             CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)),
                                             nullptr));
}

CCTransitionShrinkGrow* CCTransitionShrinkGrow::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionShrinkGrow>(t, scene);
}

CCActionInterval* CCTransitionShrinkGrow::easeActionWithAction(CCActionInterval* action) {
    return CCEaseOut::create(action, 2.0f);
}

void CCTransitionShrinkGrow::onEnter() {
    CCTransitionScene::onEnter();
    m_pInScene->setScale(0.001f);
    m_pOutScene->setScale(1.0f);
    m_pInScene->setAnchorPoint(CCPoint(2 / 3.0f, 0.5f));
    m_pOutScene->setAnchorPoint(CCPoint(1 / 3.0f, 0.5f));
    m_pOutScene->runAction(easeActionWithAction(CCScaleTo::create(m_fDuration, 0.01f)));
    m_pInScene->runAction(CCSequence::create(easeActionWithAction(CCScaleTo::create(m_fDuration, 1.0f)),
                                             CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)),
                                             nullptr));
}

// ---- move in ----

CCTransitionMoveInL* CCTransitionMoveInL::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionMoveInL>(t, scene);
}
CCTransitionMoveInR* CCTransitionMoveInR::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionMoveInR>(t, scene);
}
CCTransitionMoveInT* CCTransitionMoveInT::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionMoveInT>(t, scene);
}
CCTransitionMoveInB* CCTransitionMoveInB::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionMoveInB>(t, scene);
}

void CCTransitionMoveInL::onEnter() {
    CCTransitionScene::onEnter();
    initScenes();
    m_pInScene->runAction(CCSequence::create(easeActionWithAction(action()),
                                             CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)),
                                             nullptr));
}

CCActionInterval* CCTransitionMoveInL::action() { return CCMoveTo::create(m_fDuration, CCPointZero); }

CCActionInterval* CCTransitionMoveInL::easeActionWithAction(CCActionInterval* action) {
    return CCEaseOut::create(action, 2.0f);
}

void CCTransitionMoveInL::initScenes() { m_pInScene->setPosition(CCPoint(-winSize().width, 0)); }
void CCTransitionMoveInR::initScenes() { m_pInScene->setPosition(CCPoint(winSize().width, 0)); }
void CCTransitionMoveInT::initScenes() { m_pInScene->setPosition(CCPoint(0, winSize().height)); }
void CCTransitionMoveInB::initScenes() { m_pInScene->setPosition(CCPoint(0, -winSize().height)); }

// ---- slide in ----

// Half a point of overlap, so no seam shows between the two scenes.
constexpr float kSlideOverlap = 0.5f;

CCTransitionSlideInL* CCTransitionSlideInL::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionSlideInL>(t, scene);
}
CCTransitionSlideInR* CCTransitionSlideInR::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionSlideInR>(t, scene);
}
CCTransitionSlideInB* CCTransitionSlideInB::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionSlideInB>(t, scene);
}
CCTransitionSlideInT* CCTransitionSlideInT::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionSlideInT>(t, scene);
}

void CCTransitionSlideInL::onEnter() {
    CCTransitionScene::onEnter();
    initScenes();
    m_pInScene->runAction(CCSequence::create(easeActionWithAction(action()),
                                             CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)),
                                             nullptr));
    m_pOutScene->runAction(easeActionWithAction(action()));
}

CCActionInterval* CCTransitionSlideInL::easeActionWithAction(CCActionInterval* action) {
    return CCEaseOut::create(action, 2.0f);
}

void CCTransitionSlideInL::sceneOrder() { m_bIsInSceneOnTop = false; }
void CCTransitionSlideInR::sceneOrder() { m_bIsInSceneOnTop = true; }
void CCTransitionSlideInB::sceneOrder() { m_bIsInSceneOnTop = true; }
void CCTransitionSlideInT::sceneOrder() { m_bIsInSceneOnTop = false; }

void CCTransitionSlideInL::initScenes() {
    m_pInScene->setPosition(CCPoint(-(winSize().width - kSlideOverlap), 0));
}
void CCTransitionSlideInR::initScenes() { m_pInScene->setPosition(CCPoint(winSize().width - kSlideOverlap, 0)); }
void CCTransitionSlideInB::initScenes() {
    m_pInScene->setPosition(CCPoint(0, -(winSize().height - kSlideOverlap)));
}
void CCTransitionSlideInT::initScenes() { m_pInScene->setPosition(CCPoint(0, winSize().height - kSlideOverlap)); }

CCActionInterval* CCTransitionSlideInL::action() {
    return CCMoveBy::create(m_fDuration, CCPoint(winSize().width - kSlideOverlap, 0));
}
CCActionInterval* CCTransitionSlideInR::action() {
    return CCMoveBy::create(m_fDuration, CCPoint(-(winSize().width - kSlideOverlap), 0));
}
CCActionInterval* CCTransitionSlideInB::action() {
    return CCMoveBy::create(m_fDuration, CCPoint(0, winSize().height - kSlideOverlap));
}
CCActionInterval* CCTransitionSlideInT::action() {
    return CCMoveBy::create(m_fDuration, CCPoint(0, -(winSize().height - kSlideOverlap)));
}

// ---- CCTransitionFade ----

CCTransitionFade* CCTransitionFade::create(float duration, CCScene* scene, const ccColor3B& color) {
    auto* transition = new CCTransitionFade();
    if (!transition->initWithDuration(duration, scene, color)) {
        transition->release();
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

CCTransitionFade* CCTransitionFade::create(float duration, CCScene* scene) {
    return create(duration, scene, ccBLACK);
}

bool CCTransitionFade::initWithDuration(float t, CCScene* scene, const ccColor3B& color) {
    if (!CCTransitionScene::initWithDuration(t, scene)) return false;
    m_tColor = ccColor4B{color.r, color.g, color.b, 0};
    return true;
}

bool CCTransitionFade::initWithDuration(float t, CCScene* scene) { return initWithDuration(t, scene, ccBLACK); }

void CCTransitionFade::onEnter() {
    CCTransitionScene::onEnter();
    CCLayerColor* layer = CCLayerColor::create(m_tColor);
    m_pInScene->setVisible(false);
    addChild(layer, 2, kSceneFade);
    CCNode* f = getChildByTag(kSceneFade);
    f->runAction(CCSequence::create(
        CCFadeIn::create(m_fDuration / 2), CCCallFunc::create(this, callfunc_selector(CCTransitionScene::hideOutShowIn)),
        CCFadeOut::create(m_fDuration / 2), CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)),
        nullptr));
}

void CCTransitionFade::onExit() {
    CCTransitionScene::onExit();
    removeChildByTag(kSceneFade, false);
}

// ---- CCTransitionCrossFade ----

CCTransitionCrossFade::CCTransitionCrossFade() = default;

CCTransitionCrossFade::~CCTransitionCrossFade() = default;

CCTransitionCrossFade* CCTransitionCrossFade::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionCrossFade>(t, scene);
}

void CCTransitionCrossFade::onEnter() {
    CCTransitionScene::onEnter();
    CCFiniteTimeAction* finished = CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish));
    // Both scenes taken once, as they are now: the outgoing picture fades
    // off the incoming one.
    CCSprite* in = detail::snapshotOf(m_pInScene);
    CCSprite* out = in ? detail::snapshotOf(m_pOutScene) : nullptr;
    if (!out) {
        runAction(CCSequence::create(CCDelayTime::create(m_fDuration), finished, nullptr));
        return;
    }
    CCNode* layer = CCNode::create();
    for (CCSprite* picture : {in, out}) {
        detail::coverWindow(picture);
        layer->addChild(picture);
    }
    addChild(layer, 2, kSceneFade);
    out->runAction(CCSequence::create(CCFadeTo::create(m_fDuration, 0),
                                      CCCallFunc::create(this, callfunc_selector(CCTransitionScene::hideOutShowIn)),
                                      finished, nullptr));
}

void CCTransitionCrossFade::onExit() {
    removeChildByTag(kSceneFade, true);
    CCTransitionScene::onExit();
}

void CCTransitionCrossFade::draw() {
    // The pictures draw instead of the scenes; without them, the incoming one.
    if (!getChildByTag(kSceneFade)) m_pInScene->visit();
}

}  // namespace cocos2d
