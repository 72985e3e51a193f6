// Frames drawn headless and read back: coloured layers (2-D and 3-D
// projections), blending over a known background, the draw order, a node's
// camera, and the draw-call counter.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/CCCamera.h"
#include "engine/CCLayer.h"
#include "engine/CCScene.h"
#include "engine/ccMacros.h"
#include "engine/kazmath_GL.h"
#include "gl_test_support.h"

using namespace cocos2d;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;

namespace {

class DrawTest : public HeadlessGLTest {
protected:
    // A scene of the frame's size, run from the next frame on.
    CCScene* runScene() {
        CCScene* scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        return scene;
    }

    // Pixels whose centres fall inside the rectangle (window points) show
    // `inside`; the rows and columns just outside its edges show `outside`.
    void expectRect(const CCRect& r, const Pixel& inside, const Pixel& outside) {
        const int x0 = static_cast<int>(std::ceil(r.getMinX() - 0.5f));
        const int x1 = static_cast<int>(std::ceil(r.getMaxX() - 0.5f)) - 1;  // last inside
        const int y0 = static_cast<int>(std::ceil(r.getMinY() - 0.5f));
        const int y1 = static_cast<int>(std::ceil(r.getMaxY() - 0.5f)) - 1;
        const int xm = (x0 + x1) / 2;
        const int ym = (y0 + y1) / 2;
        for (auto [x, y] : {std::pair{x0, y0}, {x1, y1}, {x0, y1}, {x1, y0}, {xm, ym}}) {
            EXPECT_TRUE(near(inside, at(x, y))) << "inside at " << x << "," << y;
        }
        for (auto [x, y] : {std::pair{x0 - 1, ym}, {x1 + 1, ym}, {xm, y0 - 1}, {xm, y1 + 1}}) {
            if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) {
                EXPECT_TRUE(near(outside, at(x, y))) << "outside at " << x << "," << y;
            }
        }
    }
};

TEST_F(DrawTest, ColouredLayersFillTheirRectangles) {
    CCScene* scene = runScene();
    CCLayerColor* red = CCLayerColor::create(ccc4(255, 0, 0, 255), 20, 10);
    red->setPosition(8, 6);
    scene->addChild(red);
    // Inside a parent moved and scaled by 2: (30, 20) + 2 x (3, 4, 5, 6).
    CCNode* parent = CCNode::create();
    parent->setPosition(30, 20);
    parent->setScale(2);
    CCLayerColor* green = CCLayerColor::create(ccc4(0, 255, 0, 255), 5, 6);
    green->setPosition(3, 4);
    parent->addChild(green);
    scene->addChild(parent);
    drawFrame();
    const Pixel black{0, 0, 0, 255};
    expectRect(CCRect(8, 6, 20, 10), {255, 0, 0, 255}, black);
    expectRect(CCRect(36, 28, 10, 12), {0, 255, 0, 255}, black);
    EXPECT_TRUE(near(black, at(0, 0)));
}

TEST_F(DrawTest, BlendingOverAKnownBackground) {
    CCDirector::sharedDirector()->setClearColor(1, 0, 0, 1);
    CCScene* scene = runScene();
    CCLayerColor* half = CCLayerColor::create(ccc4(0, 0, 255, 128), 32, 48);
    scene->addChild(half);
    // Over the half-blue layer, an opaque square, then one with opacity 64
    // set through the node (SRC_ALPHA, ONE_MINUS_SRC_ALPHA).
    CCLayerColor* top = CCLayerColor::create(ccc4(0, 255, 0, 255), 8, 8);
    top->setPosition(40, 4);
    top->setOpacity(64);
    scene->addChild(top, 1);
    drawFrame();
    const float a = 128 / 255.0f;
    const Pixel blended{static_cast<int>(std::lround(255 * (1 - a))), 0, static_cast<int>(std::lround(255 * a)),
                        static_cast<int>(std::lround(255 * (a * a + (1 - a))))};
    expectRect(CCRect(0, 0, 32, 48), blended, {255, 0, 0, 255});
    const float b = 64 / 255.0f;
    expectRect(CCRect(40, 4, 8, 8),
               {static_cast<int>(std::lround(255 * (1 - b))), static_cast<int>(std::lround(255 * b)), 0,
                static_cast<int>(std::lround(255 * (b * b + (1 - b))))},
               {255, 0, 0, 255});
}

// Start colour at the tail of the vector (0, -1), the top; end colour at the
// bottom; rows in between interpolated at their centres.
TEST_F(DrawTest, GradientLayerRunsFromStartToEnd) {
    CCScene* scene = runScene();
    scene->addChild(CCLayerGradient::create(ccc4(255, 0, 0, 255), ccc4(0, 0, 255, 255)));
    drawFrame();
    for (int y : {0, 11, 24, 47}) {
        const double t = (y + 0.5) / kHeight;  // share of the start colour
        const int r = static_cast<int>(std::lround(255 * t));
        EXPECT_TRUE(near({r, 0, 255 - r, 255}, at(5, y))) << "row " << y;
        EXPECT_TRUE(near({r, 0, 255 - r, 255}, at(60, y))) << "row " << y;
    }
}

// Each case set through the layer's setters: the share of the start colour
// at a pixel centre (X, Y in -1..1 over the layer) is
// (sqrt 2 - u.x X - u.y Y) / (2 sqrt 2), u the unit vector, scaled with
// compressed interpolation so that |u.x| + |u.y| = sqrt 2; colour and alpha
// interpolate alike and blend over the opaque black frame.
TEST_F(DrawTest, GradientLayerVectorsInterpolationAndOpacity) {
    CCScene* scene = runScene();
    CCLayerGradient* layer = CCLayerGradient::create(ccc4(0, 0, 0, 255), ccc4(0, 0, 0, 255));
    scene->addChild(layer);
    const struct {
        ccColor3B start, end;
        CCPoint vector;
        bool compressed;
        GLubyte startOpacity, endOpacity, opacity;
    } cases[] = {
        {{255, 0, 0}, {0, 0, 255}, {1, 0}, true, 255, 255, 255},
        {{255, 255, 0}, {0, 0, 0}, {1, 1}, true, 255, 255, 255},
        {{0, 255, 0}, {255, 0, 255}, {2, 1}, true, 255, 255, 255},
        {{0, 255, 0}, {255, 0, 255}, {2, 1}, false, 255, 255, 255},
        {{255, 255, 255}, {0, 255, 0}, {0, -1}, true, 255, 0, 128},
        {{200, 100, 50}, {10, 20, 30}, {-3, 4}, false, 60, 220, 200},
    };
    const float c = std::sqrt(2.0f);
    for (const auto& k : cases) {
        layer->setStartColor(k.start);
        layer->setEndColor(k.end);
        layer->setVector(k.vector);
        layer->setCompressedInterpolation(k.compressed);
        layer->setStartOpacity(k.startOpacity);
        layer->setEndOpacity(k.endOpacity);
        layer->setOpacity(k.opacity);
        drawFrame();
        const float h = std::sqrt(k.vector.x * k.vector.x + k.vector.y * k.vector.y);
        float ux = k.vector.x / h;
        float uy = k.vector.y / h;
        if (k.compressed) {
            const float scale = c / (std::fabs(ux) + std::fabs(uy));
            ux *= scale;
            uy *= scale;
        }
        const float o = k.opacity / 255.0f;
        for (auto [px, py] : {std::pair{0, 0}, {63, 47}, {0, 47}, {63, 0}, {32, 24}, {5, 40}, {60, 3}}) {
            const float X = (px + 0.5f) / kWidth * 2 - 1;
            const float Y = (py + 0.5f) / kHeight * 2 - 1;
            const float f = (c - ux * X - uy * Y) / (2 * c);
            auto mix = [f](float s, float e) { return e + (s - e) * f; };
            const float a = mix(k.startOpacity * o, k.endOpacity * o) / 255.0f;
            auto channel = [&](GLubyte s, GLubyte e) { return static_cast<int>(std::lround(mix(s, e) * a)); };
            const Pixel expected{channel(k.start.r, k.end.r), channel(k.start.g, k.end.g), channel(k.start.b, k.end.b),
                                 static_cast<int>(std::lround(255 * (a * a + (1 - a))))};
            EXPECT_TRUE(near(expected, at(px, py)))
                << "vector (" << k.vector.x << ", " << k.vector.y << ") at " << px << "," << py;
        }
    }
    EXPECT_EQ(60, layer->getStartOpacity());
    EXPECT_EQ(220, layer->getEndOpacity());
    EXPECT_FALSE(layer->isCompressedInterpolation());
}

TEST_F(DrawTest, TheDefaultPerspectiveShowsTheWindow) {
    CCDirector* director = CCDirector::sharedDirector();
    director->setProjection(kCCDirectorProjection3D);
    kmMat4 projection, modelview, view;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    kmMat4Multiply(&view, &projection, &modelview);
    CCScene* scene = runScene();
    CCLayerColor* layer = CCLayerColor::create(ccc4(255, 255, 0, 255), 30, 20);
    layer->setPosition(10, 12);
    scene->addChild(layer);
    drawFrame();
    // The corners through the director's matrices to window pixels.
    auto toWindow = [&](float x, float y) {
        kmVec3 in{x, y, 0}, out;
        kmVec3TransformCoord(&out, &in, &view);
        return CCPoint((out.x + 1) / 2 * kWidth, (out.y + 1) / 2 * kHeight);
    };
    const CCPoint lo = toWindow(10, 12);
    const CCPoint hi = toWindow(40, 32);
    EXPECT_NEAR(10, lo.x, 0.1);  // 3-D and 2-D agree within a tenth of a pixel here
    expectRect(CCRect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y), {255, 255, 0, 255}, {0, 0, 0, 255});
}

TEST_F(DrawTest, DrawOrderAndCounter) {
    CCScene* scene = runScene();
    CCLayerColor* below = CCLayerColor::create(ccc4(255, 0, 0, 255), 20, 20);
    CCLayerColor* above = CCLayerColor::create(ccc4(0, 0, 255, 255), 20, 20);
    above->setPosition(10, 10);
    scene->addChild(above, 2);
    scene->addChild(below, 1);
    drawFrame();
    EXPECT_TRUE(near({0, 0, 255, 255}, at(15, 15)));
    above->setZOrder(0);
    drawFrame();
    EXPECT_TRUE(near({255, 0, 0, 255}, at(15, 15)));
    // A hidden layer draws nothing; the count is per visit.
    below->setVisible(false);
    g_uNumberOfDraws = 0;
    scene->visit();
    EXPECT_EQ(1u, g_uNumberOfDraws);
}

TEST_F(DrawTest, ACameraTurnedHalfWayMirrorsTheNode) {
    CCScene* scene = runScene();
    CCNode* card = CCNode::create();
    card->setContentSize(CCSize(40, 20));
    card->setAnchorPoint(CCPoint(0.5f, 0.5f));
    card->setPosition(32, 24);
    CCLayerColor* left = CCLayerColor::create(ccc4(255, 0, 0, 255), 15, 20);
    CCLayerColor* right = CCLayerColor::create(ccc4(0, 0, 255, 255), 15, 20);
    right->setPosition(25, 0);
    card->addChild(left);
    card->addChild(right);
    scene->addChild(card);
    // The default camera changes nothing.
    card->getCamera();
    drawFrame();
    expectRect(CCRect(12, 14, 15, 20), {255, 0, 0, 255}, {0, 0, 0, 255});
    expectRect(CCRect(37, 14, 15, 20), {0, 0, 255, 255}, {0, 0, 0, 255});
    // Seen from behind (eye on the other side of the plane, around the
    // anchor): left and right swap.
    const float z = CCCamera::getZEye();
    card->getCamera()->setEyeXYZ(std::sin(3.14159265f) * z, 0, std::cos(3.14159265f) * z);
    drawFrame();
    expectRect(CCRect(12, 14, 15, 20), {0, 0, 255, 255}, {0, 0, 0, 255});
    expectRect(CCRect(37, 14, 15, 20), {255, 0, 0, 255}, {0, 0, 0, 255});
}

}  // namespace
