// Widgets under a touch group in a running scene, headless, with touches
// injected through the view in GL points (origin bottom left), frames
// stepped with a fixed dt, and a script engine that records every script
// call with its argument count.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCLayer.h"
#include "engine/CCScene.h"
#include "engine/CCTouchDispatcher.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UITouchGroup.h"
#include "script_recorder.h"

namespace gui_testing {

// A touchable button of the size whose bottom left corner is at (x, y)
// of its parent, with a script handler.
inline cocos2d::ui::Button* button(const char* name, float x, float y, float w, float h, cocos2d::ui::Widget* parent) {
    cocos2d::ui::Button* b = cocos2d::ui::Button::create();
    b->setName(name);
    b->ignoreContentAdaptWithSize(false);
    b->setSize(cocos2d::CCSize(w, h));
    b->setAnchorPoint(cocos2d::CCPointZero);
    b->setPosition(cocos2d::CCPoint(x, y));
    b->registerScriptHandler(1);
    parent->addChild(b);
    return b;
}

class TouchFixture : public ::testing::Test {
protected:
    static constexpr int kSize = 400;
    static constexpr float kStep = 1.0f / 30;

    void SetUp() override {
        view = cocos2d::CCEGLView::sharedOpenGLView();
        ASSERT_TRUE(view->initHeadless(kSize, kSize)) << "Mesa's surfaceless EGL platform is not available";
        view->setDesignResolutionSize(kSize, kSize, cocos2d::kResolutionExactFit);
        director = cocos2d::CCDirector::sharedDirector();
        director->setOpenGLView(view);
        director->setFixedDeltaTime(kStep);
        director->setProjection(cocos2d::kCCDirectorProjection2D);
        director->startAnimation();
        cocos2d::CCScriptEngineManager::sharedManager()->setScriptEngine(script = new ScriptRecorder());
        scene = cocos2d::CCScene::create();
        group = cocos2d::ui::TouchGroup::create();
        scene->addChild(group);
        director->runWithScene(scene);
        frame();
    }

    void TearDown() override {
        for (int id = 0; id < 8; ++id) touch(&cocos2d::CCEGLViewProtocol::handleTouchesCancel, id, 0, 0);
        director->end();
        director->mainLoop();
        director->getTouchDispatcher()->removeAllDelegates();
        director->setFixedDeltaTime(0);
        director->setProjection(cocos2d::kCCDirectorProjectionDefault);
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
        cocos2d::CCScriptEngineManager::sharedManager()->removeScriptEngine();
    }

    // One frame: the scheduler by the fixed step, the scene visited.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            director->drawScene();
            cocos2d::CCPoolManager::sharedPoolManager()->pop();
        }
    }

    using Entry = void (cocos2d::CCEGLViewProtocol::*)(int, int[], float[], float[]);
    // GL points to the view's (y down).
    void touch(Entry entry, int id, float x, float y) {
        float vx = x;
        float vy = kSize - y;
        (view->*entry)(1, &id, &vx, &vy);
    }
    void begin(float x, float y) { touch(&cocos2d::CCEGLViewProtocol::handleTouchesBegin, 0, x, y); }
    void move(float x, float y) { touch(&cocos2d::CCEGLViewProtocol::handleTouchesMove, 0, x, y); }
    void end(float x, float y) { touch(&cocos2d::CCEGLViewProtocol::handleTouchesEnd, 0, x, y); }
    void cancel(float x, float y) { touch(&cocos2d::CCEGLViewProtocol::handleTouchesCancel, 0, x, y); }
    void tap(float x, float y) {
        begin(x, y);
        end(x, y);
    }

    std::vector<std::string> log() const { return script->briefs(); }
    void clearLog() { script->calls.clear(); }

    cocos2d::CCEGLView* view = nullptr;
    cocos2d::CCDirector* director = nullptr;
    ScriptRecorder* script = nullptr;  // owned by the script-engine manager
    cocos2d::CCScene* scene = nullptr;
    cocos2d::ui::TouchGroup* group = nullptr;
};

using Log = std::vector<std::string>;

// A layer behind the touch group that notes the touches nobody claimed.
class TouchProbe : public cocos2d::CCLayer {
public:
    static TouchProbe* create() {
        auto* probe = new TouchProbe();
        probe->init();
        probe->setTouchMode(cocos2d::kCCTouchesOneByOne);
        probe->setTouchPriority(1);
        probe->setTouchEnabled(true);
        probe->autorelease();
        return probe;
    }
    bool ccTouchBegan(cocos2d::CCTouch*, cocos2d::CCEvent*) override {
        ++began;
        return true;
    }
    int began = 0;
};

}  // namespace gui_testing
