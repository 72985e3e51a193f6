// Labels drawn headless into a frame larger than the sprites' one, with ink
// boxes read back in GL coordinates (origin bottom left, y up).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/CCScene.h"
#include "gl_test_support.h"

namespace engine_testing {

// Inclusive pixel bounds, y up.
struct GLBox {
    int left = INT_MAX;
    int bottom = INT_MAX;
    int right = -1;
    int top = -1;
    bool empty() const { return right < 0; }
    int width() const { return empty() ? 0 : right - left + 1; }
    int height() const { return empty() ? 0 : top - bottom + 1; }
};

inline std::ostream& operator<<(std::ostream& os, const GLBox& b) {
    return os << "[" << b.left << ".." << b.right << "] x [" << b.bottom << ".." << b.top << "]";
}

template <int W, int H>
class LargeFrameTest : public HeadlessGLTest {
protected:
    static constexpr int kFrameWidth = W;
    static constexpr int kFrameHeight = H;

    void SetUp() override {
        HeadlessGLTest::SetUp();
        ASSERT_TRUE(view_->initHeadless(W, H));
        // The director's own view: its design size applies at once.
        view_->setDesignResolutionSize(W, H, cocos2d::kResolutionExactFit);
        scene = cocos2d::CCScene::create();
        cocos2d::CCDirector::sharedDirector()->runWithScene(scene);
    }

    void drawLarge() {
        cocos2d::CCDirector::sharedDirector()->drawScene();
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
        int w = 0;
        int h = 0;
        ASSERT_TRUE(view_->readPixels(&frame_, &w, &h));
        ASSERT_EQ(W, w);
        ASSERT_EQ(H, h);
    }

    Pixel pixel(int x, int y) const {
        const size_t row = static_cast<size_t>(H - 1 - y);
        const unsigned char* p = frame_.data() + (row * W + static_cast<size_t>(x)) * 4;
        return Pixel{p[0], p[1], p[2], p[3]};
    }

    // The pixels for which keep(pixel) holds.
    template <class Keep>
    GLBox boxWhere(Keep keep) const {
        GLBox box;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                if (keep(pixel(x, y))) {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.bottom = std::min(box.bottom, y);
                    box.top = std::max(box.top, y);
                }
            }
        }
        return box;
    }

    cocos2d::CCScene* scene = nullptr;
    std::vector<unsigned char> frame_;
};

}  // namespace engine_testing
