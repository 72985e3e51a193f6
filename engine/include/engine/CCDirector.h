// The director runs the main loop: each frame it advances the scheduler,
// clears and draws, swaps the view's buffers and drains the autorelease pool.
#pragma once

#include "engine/CCGeometry.h"
#include "engine/CCObject.h"

namespace cocos2d {

class CCEGLView;
class CCScheduler;
class CCScene;
class CCNode;
class CCArray;

// Sets the projection of kCCDirectorProjectionCustom.
class CCDirectorDelegate {
public:
    virtual ~CCDirectorDelegate() = default;
    virtual void updateProjection() = 0;
};

enum ccDirectorProjection {
    kCCDirectorProjection2D,
    kCCDirectorProjection3D,
    kCCDirectorProjectionCustom,
    kCCDirectorProjectionDefault = kCCDirectorProjection3D,
};

class CCDirector : public CCObject {
public:
    static CCDirector* sharedDirector();

    CCDirector();
    ~CCDirector() override;
    virtual bool init();

    double getAnimationInterval() const { return m_dAnimationInterval; }
    virtual void setAnimationInterval(double dValue) = 0;

    bool isDisplayStats() const { return m_bDisplayStats; }
    void setDisplayStats(bool bDisplayStats) { m_bDisplayStats = bDisplayStats; }
    float getSecondsPerFrame() const { return m_fSecondsPerFrame; }

    CCEGLView* getOpenGLView() { return m_pobOpenGLView; }
    // The view is not owned; setting it applies the GL defaults.
    void setOpenGLView(CCEGLView* pobOpenGLView);

    bool isNextDeltaTimeZero() const { return m_bNextDeltaTimeZero; }
    void setNextDeltaTimeZero(bool bNextDeltaTimeZero) { m_bNextDeltaTimeZero = bNextDeltaTimeZero; }
    bool isPaused() const { return m_bPaused; }
    unsigned int getTotalFrames() const { return m_uTotalFrames; }
    // The time between the last two frames, in seconds.
    float getDeltaTime() const { return m_fDeltaTime; }
    // Each frame advances time by this step instead of by the clock (0, the
    // default, uses the clock): headless runs and tests repeat exactly.
    void setFixedDeltaTime(float seconds) { m_fFixedDeltaTime = seconds > 0 ? seconds : 0; }
    float getFixedDeltaTime() const { return m_fFixedDeltaTime; }

    ccDirectorProjection getProjection() const { return m_eProjection; }
    // 2D: orthographic over the window, z from -1024 to 1024. 3D: a
    // 60-degree perspective from getZEye() above the window's centre that
    // shows the window at z 0. The model-view matrix starts over.
    void setProjection(ccDirectorProjection kProjection);
    CCDirectorDelegate* getDelegate() const { return m_pProjectionDelegate; }
    void setDelegate(CCDirectorDelegate* pDelegate) { m_pProjectionDelegate = pDelegate; }
    void setViewport();

    // The design size in points (the view's), or the frame size without one.
    CCSize getWinSize();
    CCSize getWinSizeInPixels();
    CCSize getVisibleSize();
    CCPoint getVisibleOrigin();
    // Between the view's coordinates (y down) and GL points (y up).
    CCPoint convertToGL(const CCPoint& obPoint);
    CCPoint convertToUI(const CCPoint& obPoint);
    float getZEye();

    // ---- scenes ----
    // The scene drawn; it changes at the start of the next frame after a
    // run, replace, push or pop.
    CCScene* getRunningScene() { return m_pRunningScene; }
    // The first scene (refused while one runs); starts the loop.
    void runWithScene(CCScene* pScene);
    // Suspends the running scene (its exit events run, without cleanup) and
    // runs this one on top of it.
    void pushScene(CCScene* pScene);
    // The running scene leaves (exit and cleanup) and this one takes its
    // place in the stack.
    void replaceScene(CCScene* pScene);
    // The running scene leaves (exit and cleanup) and the one below runs
    // again; popping the last scene ends the director.
    void popScene();
    void popToRootScene();
    // Pops down to the level (1: the root); 0 ends the director.
    void popToSceneStackLevel(int level);
    bool isSendCleanupToScene() const { return m_bSendCleanupToScene; }
    // Drawn after the running scene, whatever scene runs. Retained.
    CCNode* getNotificationNode() { return m_pNotificationNode; }
    void setNotificationNode(CCNode* node);

    // Stops the loop: the next main-loop turn purges the director.
    void end();
    // Stops scheduled updates and slows the loop to 4 frames per second.
    void pause();
    void resume();
    // Stop and start drawing frames (the loop keeps turning).
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
    bool isAnimationRunning() const { return !m_bInvalid; }

    // One frame: scheduler (unless paused), clear, the next scene if one is
    // due, the running scene and the notification node visited, swap.
    void drawScene();
    // Drops cached data: the file utilities' path cache among them.
    void purgeCachedData();
    void setDefaultValues();
    void setGLDefaultValues();
    void setAlphaBlending(bool bOn);
    void setDepthTest(bool bOn);
    bool isDepthTest() const { return m_bDepthTest; }
    void setClearColor(float r, float g, float b, float a);

    virtual void mainLoop() = 0;

    void setContentScaleFactor(float scaleFactor);
    float getContentScaleFactor() const { return m_fContentScaleFactor; }

    CCScheduler* getScheduler() { return m_pScheduler; }
    void setScheduler(CCScheduler* pScheduler);

    // True once end() has run its course.
    bool isPurged() const { return m_bPurged; }

protected:
    void purgeDirector();
    void setNextScene();
    void calculateDeltaTime();

    CCScheduler* m_pScheduler = nullptr;
    CCEGLView* m_pobOpenGLView = nullptr;
    double m_dAnimationInterval = 1.0 / 60;
    double m_dOldAnimationInterval = 1.0 / 60;
    bool m_bInvalid = false;
    bool m_bPurgeDirecotorInNextLoop = false;
    bool m_bPurged = false;
    bool m_bDisplayStats = false;
    bool m_bPaused = false;
    bool m_bNextDeltaTimeZero = false;
    bool m_bDepthTest = false;
    unsigned int m_uTotalFrames = 0;
    float m_fSecondsPerFrame = 0;
    float m_fDeltaTime = 0;
    float m_fFixedDeltaTime = 0;
    float m_fContentScaleFactor = 1.0f;
    ccDirectorProjection m_eProjection = kCCDirectorProjectionDefault;
    CCDirectorDelegate* m_pProjectionDelegate = nullptr;
    CCScene* m_pRunningScene = nullptr;  // retained
    CCScene* m_pNextScene = nullptr;     // held by the stack
    CCArray* m_pobScenesStack = nullptr;
    bool m_bSendCleanupToScene = false;
    CCNode* m_pNotificationNode = nullptr;
    CCSize m_obWinSizeInPoints;
    float m_clearColor[4] = {0, 0, 0, 1};
    long long m_lastUpdateNanos = -1;
};

// The director driven by the application's frame loop.
class CCDisplayLinkDirector : public CCDirector {
public:
    CCDisplayLinkDirector() = default;
    void mainLoop() override;
    void setAnimationInterval(double dValue) override;
    void startAnimation() override;
    void stopAnimation() override;
};

}  // namespace cocos2d
