// A running scene drawn headless on a 200 x 200 view whose design size
// equals it, frames stepped by the director's fixed dt, touches injected
// through the view in GL points (origin bottom left).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCScene.h"
#include "engine/CCTouchDispatcher.h"

namespace scroll_testing {

class SceneFixture : public ::testing::Test {
protected:
    static constexpr int kSize = 200;
    static constexpr float kStep = 1.0f / 30;

    void SetUp() override {
        view = cocos2d::CCEGLView::sharedOpenGLView();
        ASSERT_TRUE(view->initHeadless(kSize, kSize)) << "Mesa's surfaceless EGL platform is not available";
        view->setDesignResolutionSize(kSize, kSize, cocos2d::kResolutionExactFit);
        director = cocos2d::CCDirector::sharedDirector();
        director->setOpenGLView(view);
        director->setFixedDeltaTime(kStep);
        director->setProjection(cocos2d::kCCDirectorProjection2D);
        director->setClearColor(0, 0, 0, 1);
        director->startAnimation();
        scene = cocos2d::CCScene::create();
        director->runWithScene(scene);
        frame();
    }

    void TearDown() override {
        for (int id = 0; id < 2; ++id) touch(&cocos2d::CCEGLViewProtocol::handleTouchesCancel, id, 0, 0);
        director->end();
        director->mainLoop();
        director->getTouchDispatcher()->removeAllDelegates();
        director->setFixedDeltaTime(0);
        director->setProjection(cocos2d::kCCDirectorProjectionDefault);
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }

    // Frames: the scheduler by the fixed step, the scene drawn.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            director->drawScene();
            cocos2d::CCPoolManager::sharedPoolManager()->pop();
        }
    }

    using Entry = void (cocos2d::CCEGLViewProtocol::*)(int, int[], float[], float[]);
    void touch(Entry entry, int id, float x, float y) {
        float vx = x;
        float vy = kSize - y;
        (view->*entry)(1, &id, &vx, &vy);
    }
    void begin(float x, float y, int id = 0) { touch(&cocos2d::CCEGLViewProtocol::handleTouchesBegin, id, x, y); }
    void move(float x, float y, int id = 0) { touch(&cocos2d::CCEGLViewProtocol::handleTouchesMove, id, x, y); }
    void end(float x, float y, int id = 0) { touch(&cocos2d::CCEGLViewProtocol::handleTouchesEnd, id, x, y); }
    void cancel(float x, float y, int id = 0) { touch(&cocos2d::CCEGLViewProtocol::handleTouchesCancel, id, x, y); }

    // The pixel at (x, y), GL coordinates, of the frame drawn last.
    struct Pixel {
        int r, g, b;
    };
    Pixel pixel(int x, int y) {
        std::vector<unsigned char> rgba;
        int w = 0;
        int h = 0;
        EXPECT_TRUE(view->readPixels(&rgba, &w, &h));
        const unsigned char* p = rgba.data() + (static_cast<size_t>(h - 1 - y) * w + x) * 4;
        return Pixel{p[0], p[1], p[2]};
    }

    cocos2d::CCEGLView* view = nullptr;
    cocos2d::CCDirector* director = nullptr;
    cocos2d::CCScene* scene = nullptr;
};

}  // namespace scroll_testing
