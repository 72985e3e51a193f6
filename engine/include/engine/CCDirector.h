// The director runs the main loop: each frame it advances the scheduler,
// clears and draws, swaps the view's buffers and drains the autorelease pool.
//
// With the statistics display on, four labels draw over the scene at the
// visible origin's left edge: the custom label that scripts fill, above the
// draw calls, the seconds per frame and the frames per second. The figures
// refresh every half second of frame time.
#pragma once

#include <memory>

#include "engine/CCGeometry.h"
#include "engine/CCObject.h"

namespace cocos2d {

class CCEGLView;
class CCScheduler;
class CCActionManager;
class CCTouchDispatcher;
class CCKeypadDispatcher;
class CCAccelerometer;
class CCScene;
class CCNode;
class CCArray;
class CCLabelTTF;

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
    // The frame time of the last frame, in seconds.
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
    // Ticked by the scheduler before any other update, with the frame's dt.
    CCActionManager* getActionManager() { return m_pActionManager; }
    void setActionManager(CCActionManager* pActionManager);
    // The view's touches go here.
    CCTouchDispatcher* getTouchDispatcher() { return m_pTouchDispatcher; }
    void setTouchDispatcher(CCTouchDispatcher* pTouchDispatcher);
    // The window's back and menu keys go here.
    CCKeypadDispatcher* getKeypadDispatcher() { return m_pKeypadDispatcher; }
    void setKeypadDispatcher(CCKeypadDispatcher* pKeypadDispatcher);
    // Owned by the director; fed only through its update().
    CCAccelerometer* getAccelerometer() { return m_pAccelerometer.get(); }

    // True once end() has run its course.
    bool isPurged() const { return m_bPurged; }

    // The statistics display's text label for scripts; null until the view
    // is set. It is replaced whenever the statistics labels are made again
    // (a new view, design size or content scale factor). The last of the
    // director's virtual operations.
    virtual CCLabelTTF* getCustomLabel();

protected:
    void purgeDirector();
    void setNextScene();
    void calculateDeltaTime();
    // Counts the frame; with the display on, refreshes the figures every
    // half second and draws the four labels.
    void showStats();
    // Releases the statistics labels; they are made again, for the view and
    // design size of that moment, when next drawn or asked for, so that a
    // launch that never shows them never starts the text engine.
    void remakeStatsLabels();
    void ensureStatsLabels();
    // Makes the statistics labels again, releasing the old ones.
    void createStatsLabel();
    void releaseStatsLabels();

    friend class CCEGLViewProtocol;

    CCScheduler* m_pScheduler = nullptr;
    CCActionManager* m_pActionManager = nullptr;
    CCTouchDispatcher* m_pTouchDispatcher = nullptr;
    CCKeypadDispatcher* m_pKeypadDispatcher = nullptr;
    std::unique_ptr<CCAccelerometer> m_pAccelerometer;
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

    // Statistics: frames and frame time since the last refresh.
    unsigned int m_uFrames = 0;
    float m_fAccumDt = 0;
    float m_fFrameRate = 0;
    // The figures stand in CCLabelTTFs rather than the engine's bitmap-font
    // atlas; all four are retained.
    CCLabelTTF* m_pFPSLabel = nullptr;
    CCLabelTTF* m_pSPFLabel = nullptr;
    CCLabelTTF* m_pDrawsLabel = nullptr;
    CCLabelTTF* m_pCustomLabel = nullptr;
    bool m_bStatsLabelsDue = false;  // to be made when next needed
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
