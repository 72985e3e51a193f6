// Headless drawing for the engine's tests: one frame of known size whose
// design size equals it, the director drawing into it with a fixed time
// step, pixels read back in GL coordinates (origin bottom left).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCImage.h"
#include "engine/CCScheduler.h"
#include "engine/ccGLStateCache.h"

namespace engine_testing {

struct Pixel {
    int r, g, b, a;
};

inline std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// Each channel within one step of the expected value.
inline ::testing::AssertionResult near(const Pixel& expected, const Pixel& actual) {
    const int d[] = {expected.r - actual.r, expected.g - actual.g, expected.b - actual.b, expected.a - actual.a};
    for (int v : d) {
        if (v < -1 || v > 1) {
            return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
        }
    }
    return ::testing::AssertionSuccess();
}

// Writes an RGBA PNG (rows from the top).
inline bool writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
    auto* image = new cocos2d::CCImage();
    const bool ok = image->initWithImageData(const_cast<unsigned char*>(rgba.data()), static_cast<int>(rgba.size()),
                                             cocos2d::CCImage::kFmtRawData, width, height, 8) &&
                    image->saveToFile(path.c_str(), false);
    image->release();
    return ok;
}

class HeadlessGLTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
    static constexpr float kStep = 1.0f / 30;

    void SetUp() override {
        view_ = cocos2d::CCEGLView::sharedOpenGLView();
        ASSERT_TRUE(view_->initHeadless(kWidth, kHeight)) << "Mesa's surfaceless EGL platform is not available";
        view_->setDesignResolutionSize(kWidth, kHeight, cocos2d::kResolutionExactFit);
        cocos2d::CCDirector* director = cocos2d::CCDirector::sharedDirector();
        director->setOpenGLView(view_);
        director->setFixedDeltaTime(kStep);
        director->setProjection(cocos2d::kCCDirectorProjection2D);
        director->setClearColor(0, 0, 0, 1);
        director->startAnimation();
    }

    void TearDown() override {
        cocos2d::CCDirector* director = cocos2d::CCDirector::sharedDirector();
        // Ending runs the scenes' exit and cleanup and drops the GL caches.
        director->end();
        director->mainLoop();
        director->setFixedDeltaTime(0);
        director->setProjection(cocos2d::kCCDirectorProjectionDefault);
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }

    // One frame: the scheduler by the fixed step, the scene drawn.
    void drawFrame() {
        cocos2d::CCDirector::sharedDirector()->drawScene();
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
        readBack();
    }

    void readBack() {
        int w = 0;
        int h = 0;
        ASSERT_TRUE(view_->readPixels(&pixels_, &w, &h));
        ASSERT_EQ(kWidth, w);
        ASSERT_EQ(kHeight, h);
    }

    // The pixel whose lower left corner is (x, y) in GL coordinates.
    Pixel at(int x, int y) const {
        const size_t row = static_cast<size_t>(kHeight - 1 - y);
        const unsigned char* p = pixels_.data() + (row * kWidth + static_cast<size_t>(x)) * 4;
        return Pixel{p[0], p[1], p[2], p[3]};
    }

    cocos2d::CCEGLView* view_ = nullptr;
    std::vector<unsigned char> pixels_;
};

}  // namespace engine_testing
