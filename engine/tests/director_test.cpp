#include <gtest/gtest.h>

#include "engine/CCApplication.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCFileUtils.h"
#include "engine/CCScheduler.h"

using namespace cocos2d;

namespace {

class Counter : public CCObject {
public:
    void update(float) override { ++updates; }
    int updates = 0;
};

class Probe : public CCObject {
public:
    explicit Probe(int* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { ++*destroyed_; }

private:
    int* destroyed_;
};

// The director with its loop running: an earlier case may have ended it.
CCDirector* runningDirector() {
    CCDirector* director = CCDirector::sharedDirector();
    director->startAnimation();
    return director;
}

TEST(DirectorTest, FramesUpdateTheSchedulerAndDrainThePool) {
    CCDirector* director = runningDirector();
    Counter counter;
    director->getScheduler()->scheduleUpdateForTarget(&counter, 0, false);
    int destroyed = 0;
    (new Probe(&destroyed))->autorelease();
    const unsigned int frames = director->getTotalFrames();
    director->mainLoop();
    EXPECT_EQ(1, destroyed);
    EXPECT_EQ(1, counter.updates);
    EXPECT_EQ(frames + 1, director->getTotalFrames());
    director->getScheduler()->unscheduleAllForTarget(&counter);
}

TEST(DirectorTest, PauseStopsUpdatesAndSlowsTheLoop) {
    CCDirector* director = runningDirector();
    director->setAnimationInterval(1.0 / 30);
    Counter counter;
    director->getScheduler()->scheduleUpdateForTarget(&counter, 0, false);
    director->pause();
    EXPECT_TRUE(director->isPaused());
    EXPECT_DOUBLE_EQ(0.25, director->getAnimationInterval());
    director->pause();  // twice: the old interval is kept
    director->mainLoop();
    EXPECT_EQ(0, counter.updates);
    director->resume();
    EXPECT_DOUBLE_EQ(1.0 / 30, director->getAnimationInterval());
    director->mainLoop();
    EXPECT_EQ(1, counter.updates);
    director->getScheduler()->unscheduleAllForTarget(&counter);
}

TEST(DirectorTest, StoppedAnimationDrawsNothing) {
    CCDirector* director = runningDirector();
    Counter counter;
    director->getScheduler()->scheduleUpdateForTarget(&counter, 0, false);
    director->stopAnimation();
    EXPECT_FALSE(director->isAnimationRunning());
    director->mainLoop();
    EXPECT_EQ(0, counter.updates);
    director->startAnimation();
    director->mainLoop();
    EXPECT_EQ(1, counter.updates);
    director->getScheduler()->unscheduleAllForTarget(&counter);
}

TEST(DirectorTest, SettingsAndPurge) {
    CCDirector* director = CCDirector::sharedDirector();
    director->setContentScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(2.0f, director->getContentScaleFactor());
    director->setContentScaleFactor(0.0f);  // refused
    EXPECT_FLOAT_EQ(2.0f, director->getContentScaleFactor());
    director->setContentScaleFactor(1.0f);
    director->setDepthTest(false);
    EXPECT_FALSE(director->isDepthTest());
    director->purgeCachedData();
}

class App : public CCApplication {
public:
    bool applicationDidFinishLaunching() override {
        launched = true;
        // A fresh start: an earlier case may have ended the director.
        CCDirector::sharedDirector()->init();
        CCDirector::sharedDirector()->setAnimationInterval(1.0 / 240);
        CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(&counter, 0, false);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    bool launched = false;
    Counter counter;
};

TEST(DirectorTest, ApplicationRunsFramesUntilTheLimit) {
    App app;
    EXPECT_EQ(&app, CCApplication::sharedApplication());
    EXPECT_EQ(kTargetLinux, app.getTargetPlatform());
    app.setFrameLimit(5);
    EXPECT_EQ(0, app.run());
    EXPECT_TRUE(app.launched);
    EXPECT_DOUBLE_EQ(1.0 / 240, app.getAnimationInterval());
    EXPECT_EQ(5, app.counter.updates);
    CCDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(&app.counter);
}

TEST(DirectorTest, EndStopsTheApplication) {
    App app;
    app.setFrameLimit(1000);
    CCDirector::sharedDirector()->end();
    EXPECT_EQ(0, app.run());
    EXPECT_TRUE(CCDirector::sharedDirector()->isPurged());
    EXPECT_EQ(0, app.counter.updates);  // purging unscheduled everything
    // An ended director has run its course: the next case gets a new one.
    CCDirector::sharedDirector()->release();
}

TEST(DirectorTest, ResourceRootBecomesTheFileRoot) {
    App app;
    app.setResourceRootPath("/tmp/bundle");
    EXPECT_EQ("/tmp/bundle/", app.getResourceRootPath());
    EXPECT_EQ("/tmp/bundle/", CCFileUtils::sharedFileUtils()->getDefaultResourceRootPath());
}

}  // namespace
