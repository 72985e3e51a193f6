#include "engine/CCDirector.h"

#include <GLES2/gl2.h>

#include <chrono>
#include <cstdio>

#include "engine/CCAccelerometer.h"
#include "engine/CCActionManager.h"
#include "engine/CCAnimationCache.h"
#include "engine/CCApplication.h"
#include "engine/CCArray.h"
#include "engine/CCNode.h"
#include "engine/CCScene.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCEGLView.h"
#include "engine/CCFileUtils.h"
#include "engine/CCKeypadDispatcher.h"
#include "engine/CCLabelTTF.h"
#include "engine/CCScheduler.h"
#include "engine/CCShaderCache.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTextureCache.h"
#include "engine/CCTouchDispatcher.h"
#include "engine/CCTransition.h"
#include "engine/SimpleAudioEngine.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"
#include "engine/ccTypes.h"
#include "engine/kazmath_GL.h"

namespace cocos2d {

unsigned int g_uNumberOfDraws = 0;

namespace {
CCDisplayLinkDirector* s_sharedDirector = nullptr;

// Seconds of frame time between two refreshes of the statistics figures.
constexpr float kStatsInterval = 0.5f;

long long nowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

CCDirector* CCDirector::sharedDirector() {
    if (!s_sharedDirector) {
        s_sharedDirector = new CCDisplayLinkDirector();
        s_sharedDirector->init();
    }
    return s_sharedDirector;
}

CCDirector::CCDirector() = default;

CCDirector::~CCDirector() {
    releaseStatsLabels();
    CC_SAFE_RELEASE(m_pRunningScene);
    CC_SAFE_RELEASE(m_pobScenesStack);
    CC_SAFE_RELEASE(m_pNotificationNode);
    CC_SAFE_RELEASE(m_pTouchDispatcher);
    CC_SAFE_RELEASE(m_pKeypadDispatcher);
    CC_SAFE_RELEASE(m_pActionManager);
    CC_SAFE_RELEASE(m_pScheduler);
    if (s_sharedDirector == this) {
        s_sharedDirector = nullptr;
    }
}

bool CCDirector::init() {
    setDefaultValues();
    if (!m_pScheduler) {
        m_pScheduler = new CCScheduler();
    }
    if (!m_pActionManager) {
        m_pActionManager = new CCActionManager();
        m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);
    }
    if (!m_pTouchDispatcher) {
        m_pTouchDispatcher = new CCTouchDispatcher();
        m_pTouchDispatcher->init();
    }
    if (!m_pKeypadDispatcher) m_pKeypadDispatcher = new CCKeypadDispatcher();
    if (!m_pAccelerometer) m_pAccelerometer = std::make_unique<CCAccelerometer>();
    if (!m_pobScenesStack) {
        m_pobScenesStack = new CCArray();
    }
    m_bPaused = false;
    m_bInvalid = false;
    m_bPurged = false;
    m_uTotalFrames = 0;
    m_lastUpdateNanos = -1;
    releaseStatsLabels();
    m_bStatsLabelsDue = false;
    m_uFrames = 0;
    m_fAccumDt = 0;
    m_fFrameRate = 0;
    return true;
}

void CCDirector::setDefaultValues() {
    m_dAnimationInterval = 1.0 / 60;
    m_dOldAnimationInterval = m_dAnimationInterval;
    m_eProjection = kCCDirectorProjectionDefault;
    m_bDisplayStats = false;
}

void CCDirector::setScheduler(CCScheduler* pScheduler) {
    if (pScheduler == m_pScheduler) {
        return;
    }
    ccSetRetained(m_pScheduler, pScheduler);
}

void CCDirector::setActionManager(CCActionManager* pActionManager) {
    if (pActionManager == m_pActionManager) {
        return;
    }
    ccSetRetained(m_pActionManager, pActionManager);
}

void CCDirector::setTouchDispatcher(CCTouchDispatcher* pTouchDispatcher) {
    if (pTouchDispatcher == m_pTouchDispatcher) {
        return;
    }
    ccSetRetained(m_pTouchDispatcher, pTouchDispatcher);
    if (m_pobOpenGLView) {
        m_pobOpenGLView->setTouchDelegate(m_pTouchDispatcher);
    }
}

void CCDirector::setKeypadDispatcher(CCKeypadDispatcher* pKeypadDispatcher) {
    if (pKeypadDispatcher == m_pKeypadDispatcher) {
        return;
    }
    ccSetRetained(m_pKeypadDispatcher, pKeypadDispatcher);
}

void CCDirector::setOpenGLView(CCEGLView* pobOpenGLView) {
    if (pobOpenGLView == m_pobOpenGLView) {
        return;
    }
    m_pobOpenGLView = pobOpenGLView;
    m_bPurged = false;
    if (m_pobOpenGLView) {
        m_pobOpenGLView->setTouchDelegate(m_pTouchDispatcher);
        if (m_pTouchDispatcher) {
            m_pTouchDispatcher->setDispatchEvents(true);
        }
        m_obWinSizeInPoints = m_pobOpenGLView->getDesignResolutionSize();
        // Whatever drew before may have changed GL state behind the cache.
        if (m_pobOpenGLView->isOpenGLReady()) {
            ccGLInvalidateStateCache();
        }
        remakeStatsLabels();
        setGLDefaultValues();
    }
}

void CCDirector::setGLDefaultValues() {
    if (!m_pobOpenGLView || !m_pobOpenGLView->isOpenGLReady()) {
        return;
    }
    setAlphaBlending(true);
    setDepthTest(m_bDepthTest);
    setProjection(m_eProjection);
    glClearColor(m_clearColor[0], m_clearColor[1], m_clearColor[2], m_clearColor[3]);
}

void CCDirector::setClearColor(float r, float g, float b, float a) {
    m_clearColor[0] = r;
    m_clearColor[1] = g;
    m_clearColor[2] = b;
    m_clearColor[3] = a;
    if (m_pobOpenGLView && m_pobOpenGLView->isOpenGLReady()) {
        glClearColor(r, g, b, a);
    }
}

void CCDirector::setAlphaBlending(bool bOn) {
    if (!m_pobOpenGLView || !m_pobOpenGLView->isOpenGLReady()) {
        return;
    }
    if (bOn) {
        ccGLBlendFunc(CC_BLEND_SRC, CC_BLEND_DST);
    } else {
        ccGLBlendFunc(GL_ONE, GL_ZERO);
    }
}

void CCDirector::setDepthTest(bool bOn) {
    m_bDepthTest = bOn;
    if (!m_pobOpenGLView || !m_pobOpenGLView->isOpenGLReady()) {
        return;
    }
    if (bOn) {
        glClearDepthf(1.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void CCDirector::setProjection(ccDirectorProjection kProjection) {
    const CCSize size = getWinSize();
    setViewport();
    switch (kProjection) {
        case kCCDirectorProjection2D: {
            kmGLMatrixMode(KM_GL_PROJECTION);
            kmGLLoadIdentity();
            kmMat4 orthoMatrix;
            kmMat4OrthographicProjection(&orthoMatrix, 0, size.width, 0, size.height, -1024, 1024);
            kmGLMultMatrix(&orthoMatrix);
            kmGLMatrixMode(KM_GL_MODELVIEW);
            kmGLLoadIdentity();
            break;
        }
        case kCCDirectorProjection3D: {
            // The eye sits where a 60-degree view shows exactly the window at z 0.
            const float zeye = getZEye();
            kmGLMatrixMode(KM_GL_PROJECTION);
            kmGLLoadIdentity();
            kmMat4 matrixPerspective;
            kmMat4PerspectiveProjection(&matrixPerspective, 60, size.height > 0 ? size.width / size.height : 1, 0.1f,
                                        zeye * 2);
            kmGLMultMatrix(&matrixPerspective);
            kmGLMatrixMode(KM_GL_MODELVIEW);
            kmGLLoadIdentity();
            kmVec3 eye, center, up;
            kmVec3Fill(&eye, size.width / 2, size.height / 2, zeye);
            kmVec3Fill(&center, size.width / 2, size.height / 2, 0.0f);
            kmVec3Fill(&up, 0.0f, 1.0f, 0.0f);
            kmMat4 matrixLookup;
            kmMat4LookAt(&matrixLookup, &eye, &center, &up);
            kmGLMultMatrix(&matrixLookup);
            break;
        }
        case kCCDirectorProjectionCustom:
            if (m_pProjectionDelegate) {
                m_pProjectionDelegate->updateProjection();
            }
            break;
    }
    m_eProjection = kProjection;
}

void CCDirector::setViewport() {
    if (m_pobOpenGLView) {
        const CCSize size = getWinSize();
        m_pobOpenGLView->setViewPortInPoints(0, 0, size.width, size.height);
    }
}

CCSize CCDirector::getWinSize() {
    if (m_pobOpenGLView) {
        m_obWinSizeInPoints = m_pobOpenGLView->getDesignResolutionSize();
    }
    return m_obWinSizeInPoints;
}

CCSize CCDirector::getWinSizeInPixels() { return getWinSize() * m_fContentScaleFactor; }

CCSize CCDirector::getVisibleSize() { return m_pobOpenGLView ? m_pobOpenGLView->getVisibleSize() : getWinSize(); }

CCPoint CCDirector::getVisibleOrigin() { return m_pobOpenGLView ? m_pobOpenGLView->getVisibleOrigin() : CCPoint(0, 0); }

CCPoint CCDirector::convertToGL(const CCPoint& obPoint) { return CCPoint(obPoint.x, getWinSize().height - obPoint.y); }

CCPoint CCDirector::convertToUI(const CCPoint& obPoint) { return CCPoint(obPoint.x, getWinSize().height - obPoint.y); }

float CCDirector::getZEye() { return getWinSize().height / 1.1566f; }

void CCDirector::setContentScaleFactor(float scaleFactor) {
    if (scaleFactor > 0 && scaleFactor != m_fContentScaleFactor) {
        m_fContentScaleFactor = scaleFactor;
        // The labels' textures have the new number of pixels per point.
        if (m_pobOpenGLView) {
            remakeStatsLabels();
        }
    }
}

void CCDirector::end() { m_bPurgeDirecotorInNextLoop = true; }

void CCDirector::runWithScene(CCScene* pScene) {
    if (!pScene) {
        CCLog("cocos2d: runWithScene: the scene must not be null");
        return;
    }
    if (m_pRunningScene || m_pobScenesStack->count() > 0) {
        CCLog("cocos2d: runWithScene: a scene is already running; use replaceScene");
        return;
    }
    pushScene(pScene);
    startAnimation();
}

void CCDirector::pushScene(CCScene* pScene) {
    if (!pScene) {
        CCLog("cocos2d: pushScene: the scene must not be null");
        return;
    }
    m_bSendCleanupToScene = false;
    m_pobScenesStack->addObject(pScene);
    m_pNextScene = pScene;
}

void CCDirector::replaceScene(CCScene* pScene) {
    if (!pScene) {
        CCLog("cocos2d: replaceScene: the scene must not be null");
        return;
    }
    const unsigned int count = m_pobScenesStack->count();
    if (count == 0) {
        runWithScene(pScene);
        return;
    }
    m_bSendCleanupToScene = true;
    m_pobScenesStack->replaceObjectAtIndex(count - 1, pScene);
    m_pNextScene = pScene;
}

void CCDirector::popScene() {
    if (m_pobScenesStack->count() == 0) {
        return;
    }
    m_pobScenesStack->removeLastObject();
    const unsigned int count = m_pobScenesStack->count();
    if (count == 0) {
        m_pNextScene = nullptr;
        end();
    } else {
        m_bSendCleanupToScene = true;
        m_pNextScene = static_cast<CCScene*>(m_pobScenesStack->objectAtIndex(count - 1));
    }
}

void CCDirector::popToRootScene() { popToSceneStackLevel(1); }

void CCDirector::popToSceneStackLevel(int level) {
    if (!m_pRunningScene) {
        CCLog("cocos2d: popToSceneStackLevel: no running scene");
        return;
    }
    int count = static_cast<int>(m_pobScenesStack->count());
    if (level == 0) {
        end();
        return;
    }
    if (level >= count) {
        return;
    }
    // The scenes between leave at once; the running one at the next frame.
    while (count > level) {
        auto* current = static_cast<CCScene*>(m_pobScenesStack->lastObject());
        if (current != m_pRunningScene && current->isRunning()) {
            current->onExitTransitionDidStart();
            current->onExit();
        }
        if (current != m_pRunningScene) {
            current->cleanup();
        }
        m_pobScenesStack->removeLastObject();
        --count;
    }
    m_pNextScene = static_cast<CCScene*>(m_pobScenesStack->lastObject());
    m_bSendCleanupToScene = false;
}

void CCDirector::setNextScene() {
    CCScene* previous = m_pRunningScene;
    // A transition takes the outgoing scene's exit and the incoming scene's
    // enter upon itself, at its own start and end.
    const bool runningIsTransition = dynamic_cast<CCTransitionScene*>(previous) != nullptr;
    const bool nextIsTransition = dynamic_cast<CCTransitionScene*>(m_pNextScene) != nullptr;
    if (previous && !nextIsTransition) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        if (m_bSendCleanupToScene) {
            previous->cleanup();
        }
    }
    m_pRunningScene = m_pNextScene;
    m_pNextScene = nullptr;
    m_pRunningScene->retain();
    CC_SAFE_RELEASE(previous);
    if (!runningIsTransition) {
        m_pRunningScene->onEnter();
        m_pRunningScene->onEnterTransitionDidFinish();
    }
}

void CCDirector::setNotificationNode(CCNode* node) { ccSetRetained(m_pNotificationNode, node); }

void CCDirector::pause() {
    if (m_bPaused) {
        return;
    }
    m_dOldAnimationInterval = m_dAnimationInterval;
    // Paused, the loop turns slowly so it costs little.
    setAnimationInterval(1 / 4.0);
    m_bPaused = true;
}

void CCDirector::resume() {
    if (!m_bPaused) {
        return;
    }
    setAnimationInterval(m_dOldAnimationInterval);
    m_bPaused = false;
    m_fDeltaTime = 0;
    m_lastUpdateNanos = nowNanos();
}

void CCDirector::calculateDeltaTime() {
    const long long now = nowNanos();
    if (m_fFixedDeltaTime > 0) {
        m_fDeltaTime = m_bNextDeltaTimeZero ? 0 : m_fFixedDeltaTime;
        m_bNextDeltaTimeZero = false;
        m_lastUpdateNanos = now;
        return;
    }
    if (m_bNextDeltaTimeZero || m_lastUpdateNanos < 0) {
        m_fDeltaTime = 0;
        m_bNextDeltaTimeZero = false;
    } else {
        m_fDeltaTime = static_cast<float>(static_cast<double>(now - m_lastUpdateNanos) / 1e9);
        if (m_fDeltaTime < 0) {
            m_fDeltaTime = 0;
        }
    }
    m_lastUpdateNanos = now;
}

void CCDirector::drawScene() {
    calculateDeltaTime();
    if (!m_bPaused) {
        m_pScheduler->update(m_fDeltaTime);
    }
    // Sound goes on while the director is paused, as a device's would.
    CocosDenshion::advanceAudio(m_fDeltaTime);
    const bool gl = m_pobOpenGLView && m_pobOpenGLView->isOpenGLReady();
    if (gl) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    if (m_pNextScene) {
        setNextScene();
    }
    kmGLPushMatrix();
    if (m_pRunningScene) {
        m_pRunningScene->visit();
    }
    if (m_pNotificationNode) {
        m_pNotificationNode->visit();
    }
    if (m_fDeltaTime > 0) {
        m_fSecondsPerFrame = m_fDeltaTime;
    }
    if (m_bDisplayStats) {
        showStats();
    }
    kmGLPopMatrix();
    // The statistics display has read the count by now.
    g_uNumberOfDraws = 0;
    ++m_uTotalFrames;
    if (gl) {
        m_pobOpenGLView->swapBuffers();
    }
}

// ---- statistics ----

void CCDirector::releaseStatsLabels() {
    CC_SAFE_RELEASE_NULL(m_pFPSLabel);
    CC_SAFE_RELEASE_NULL(m_pSPFLabel);
    CC_SAFE_RELEASE_NULL(m_pDrawsLabel);
    CC_SAFE_RELEASE_NULL(m_pCustomLabel);
}

void CCDirector::remakeStatsLabels() {
    releaseStatsLabels();
    m_bStatsLabelsDue = true;
}

void CCDirector::ensureStatsLabels() {
    if (m_bStatsLabelsDue) {
        m_bStatsLabelsDue = false;
        createStatsLabel();
    }
}

CCLabelTTF* CCDirector::getCustomLabel() {
    ensureStatsLabels();
    return m_pCustomLabel;
}

void CCDirector::createStatsLabel() {
    releaseStatsLabels();
    // Laid out for a design 320 points high, scaled to the real one.
    const float factor = getWinSize().height / 320.0f;
    const CCPoint origin = getVisibleOrigin();
    auto makeLabel = [&](const char* text, float fontSize, float y) {
        auto* label = new CCLabelTTF();
        label->initWithString(text, "", fontSize);
        label->setPosition(origin + CCPoint(0, y));
        return label;
    };
    // The figures stand from their bottom-left corner, as atlas labels do.
    const float figureSize = 14 * factor;
    m_pFPSLabel = makeLabel("00.0", figureSize, 0);
    m_pSPFLabel = makeLabel("0.000", figureSize, 17 * factor);
    m_pDrawsLabel = makeLabel("000", figureSize, 34 * factor);
    for (CCLabelTTF* figure : {m_pFPSLabel, m_pSPFLabel, m_pDrawsLabel}) {
        figure->setAnchorPoint(CCPointZero);
    }
    m_pCustomLabel = makeLabel("", 48, 51 * factor);
}

void CCDirector::showStats() {
    ++m_uFrames;
    m_fAccumDt += m_fDeltaTime;
    ensureStatsLabels();
    if (!m_pFPSLabel || !m_pSPFLabel || !m_pDrawsLabel || !m_pCustomLabel) {
        return;
    }
    if (m_fAccumDt > kStatsInterval) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", static_cast<double>(m_fSecondsPerFrame));
        m_pSPFLabel->setString(text);
        m_fFrameRate = static_cast<float>(m_uFrames) / m_fAccumDt;
        m_uFrames = 0;
        m_fAccumDt = 0;
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(m_fFrameRate));
        m_pFPSLabel->setString(text);
        std::snprintf(text, sizeof text, "%4lu", static_cast<unsigned long>(g_uNumberOfDraws));
        m_pDrawsLabel->setString(text);
    }
    // The figures draw over the custom label.
    m_pCustomLabel->visit();
    m_pDrawsLabel->visit();
    m_pFPSLabel->visit();
    m_pSPFLabel->visit();
}

void CCDirector::purgeCachedData() {
    if (m_pobOpenGLView) {
        CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    }
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
}

void CCDirector::purgeDirector() {
    // The scene leaves as in a pop: its exit events, then cleanup.
    if (m_pRunningScene) {
        CCScene* scene = m_pRunningScene;
        m_pRunningScene = nullptr;
        scene->onExitTransitionDidStart();
        scene->onExit();
        scene->cleanup();
        scene->release();
    }
    m_pNextScene = nullptr;
    m_pobScenesStack->removeAllObjects();
    setNotificationNode(nullptr);
    // The dispatcher and the action manager stay, empty, for a director that
    // runs again.
    m_pTouchDispatcher->removeAllDelegates();
    if (m_pKeypadDispatcher) m_pKeypadDispatcher->removeAllDelegates();
    m_pAccelerometer->setDelegate(nullptr);
    stopAnimation();
    m_pScheduler->unscheduleAll();
    m_pActionManager->removeAllActions();
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);
    // GL objects go while their context is still current. A director that
    // runs again counts its statistics afresh, as a new one would.
    releaseStatsLabels();
    m_bStatsLabelsDue = false;
    m_uFrames = 0;
    m_fAccumDt = 0;
    m_fFrameRate = 0;
    CCAnimationCache::purgeSharedAnimationCache();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
    ccGLInvalidateStateCache();
    if (m_pobOpenGLView) {
        m_pobOpenGLView->end();
        m_pobOpenGLView = nullptr;
    }
    m_bPurged = true;
}

void CCDisplayLinkDirector::mainLoop() {
    if (m_bPurgeDirecotorInNextLoop) {
        m_bPurgeDirecotorInNextLoop = false;
        purgeDirector();
    } else if (!m_bInvalid) {
        drawScene();
        CCPoolManager::sharedPoolManager()->pop();
    }
}

void CCDisplayLinkDirector::setAnimationInterval(double dValue) {
    m_dAnimationInterval = dValue;
    if (!m_bInvalid) {
        stopAnimation();
        startAnimation();
    }
}

void CCDisplayLinkDirector::startAnimation() {
    m_lastUpdateNanos = nowNanos();
    m_bInvalid = false;
    if (CCApplication* app = CCApplication::sharedApplication()) {
        app->setAnimationInterval(m_dAnimationInterval);
    }
}

void CCDisplayLinkDirector::stopAnimation() { m_bInvalid = true; }

}  // namespace cocos2d
