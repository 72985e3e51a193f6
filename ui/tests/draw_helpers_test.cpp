// The rectangular clipper (pixels inside and outside, inverted, resized),
// polygons from lists of numbers, and animation sizes, with the inputs that
// are not what they should be.
#include <gtest/gtest.h>

#include "engine/CCAnimation.h"
#include "engine/CCAnimationCache.h"
#include "engine/CCArray.h"
#include "engine/CCClippingNode.h"
#include "engine/CCDrawNode.h"
#include "engine/CCFloat.h"
#include "engine/CCInteger.h"
#include "engine/CCLayer.h"
#include "engine/CCSpriteFrame.h"
#include "shader_test_support.h"
#include "ui/DrawHelpers.h"

using namespace cocos2d;
using engine_testing::near;
using namespace ui_testing;

namespace {

// Fixture over ShaderSceneTest; its tests use the inherited scene, drawFrame, at and the kWidth by
// kHeight frame.
class DrawHelpersTest : public ShaderSceneTest {
protected:
    // Pixels within the rectangle show `inside`, the rows and columns just
    // around it `outside`.
    void expectBox(int x0, int y0, int x1, int y1, const engine_testing::Pixel& inside,
                   const engine_testing::Pixel& outside) {
        // The box is half-open, so the probes are the four pixels just inside its corners plus the
        // centre; for the box 10,14,40,34 that is (10,14), (39,33), (10,33), (39,14) and (25,24).
        for (auto [x, y] :
             {std::pair{x0, y0}, {x1 - 1, y1 - 1}, {x0, y1 - 1}, {x1 - 1, y0}, {(x0 + x1) / 2, (y0 + y1) / 2}}) {
            EXPECT_TRUE(near(inside, at(x, y))) << "inside at " << x << "," << y;
        }
        const int xm = (x0 + x1) / 2;
        const int ym = (y0 + y1) / 2;
        // One pixel past each edge, at the midpoint of that edge; a probe that falls off the frame
        // is skipped, so a box at 0,0 checks only its right and top neighbours.
        for (auto [x, y] : {std::pair{x0 - 1, ym}, {x1, ym}, {xm, y0 - 1}, {xm, y1}}) {
            if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) {
                EXPECT_TRUE(near(outside, at(x, y))) << "outside at " << x << "," << y;
            }
        }
    }

    // The red layer fills the whole frame, so exactly the pixels the stencil lets through turn red
    // and the rest keep the black background that expectBox checks against.
    CCClippingNode* redClipper(const CCSize& size, int x, int y) {
        CCClippingNode* clipper = createRectClipper(size, x, y);
        clipper->addChild(CCLayerColor::create(ccc4(255, 0, 0, 255), kWidth, kHeight));
        scene->addChild(clipper);
        return clipper;
    }
};

TEST_F(DrawHelpersTest, TheRectClipperStartsAtXAndIsCentredOnY) {
    // A 30 by 20 clipper at x 10, y 24 is expected to cover x 10 to 40 and y 24 - 10 = 14 to 34.
    CCClippingNode* clipper = redClipper(CCSize(30, 20), 10, 24);
    EXPECT_EQ(1.0f, clipper->getAlphaThreshold());
    ASSERT_NE(nullptr, dynamic_cast<CCDrawNode*>(clipper->getStencil()));
    drawFrame();
    expectBox(10, 14, 40, 34, kRed, kBlack);
    // Inverting swaps the colours inside and outside the box.
    clipper->setInverted(true);
    drawFrame();
    expectBox(10, 14, 40, 34, kBlack, kRed);
    // Turned back so that the resized clipper is checked with red inside.
    clipper->setInverted(false);

    // 10 by 10 centred on y 5 gives the box 0,0,10,10, whose probes at -1 are skipped.
    resizeRectClipper(clipper, CCSize(10, 10), 0, 5);
    drawFrame();
    expectBox(0, 0, 10, 10, kRed, kBlack);
}

TEST_F(DrawHelpersTest, ResizingSomethingThatIsNoRectClipperDoesNothing) {
    // A null clipper, a stencil that is no draw node and a clipper without stencil must each keep
    // their stencil as it was.
    resizeRectClipper(nullptr, CCSize(10, 10), 0, 0);
    CCLayerColor* layerStencil = CCLayerColor::create(ccc4(0, 255, 0, 255), 5, 5);
    CCClippingNode* clipper = CCClippingNode::create(layerStencil);
    resizeRectClipper(clipper, CCSize(10, 10), 0, 0);
    EXPECT_EQ(layerStencil, clipper->getStencil());
    CCClippingNode* bare = CCClippingNode::create();
    resizeRectClipper(bare, CCSize(10, 10), 0, 0);
    EXPECT_EQ(nullptr, bare->getStencil());
}

TEST_F(DrawHelpersTest, PolygonsFromListsOfNumbers) {
    // Each value goes into the list as a CCFloat, the only element type drawPolygon accepts.
    auto numbers = [](std::initializer_list<float> values) {
        CCArray* list = CCArray::create();
        for (float v : values) list->addObject(CCFloat::create(v));
        return list;
    };
    CCDrawNode* node = CCDrawNode::create();
    scene->addChild(node);
    // Seven numbers: the triangle of the first six.
    drawPolygon(node, numbers({4, 4, 28, 4, 4, 28, 99}), ccColor4F{0, 0, 1, 1}, 0, ccColor4F{0, 0, 0, 0});
    drawFrame();
    // The triangle's long edge is x + y = 32: (14,14) sums to 28 and is blue, (17,17) sums to 34
    // and stays black.
    EXPECT_TRUE(near(kBlue, at(6, 6)));
    EXPECT_TRUE(near(kBlue, at(14, 14)));
    EXPECT_TRUE(near(kBlack, at(17, 17)));
    EXPECT_TRUE(near(kBlack, at(40, 40)));
    // The count after the one triangle is the baseline that the rejected calls below must leave
    // alone.
    const unsigned int drawn = node->getVertexCount();
    EXPECT_EQ(3u, drawn);

    // Nothing for what is not a list of at least three corners of CCFloat.
    drawPolygon(node, numbers({1, 1, 5, 5, 9}), ccColor4F{1, 0, 0, 1}, 0, ccColor4F{0, 0, 0, 0});
    drawPolygon(node, nullptr, ccColor4F{1, 0, 0, 1}, 0, ccColor4F{0, 0, 0, 0});
    drawPolygon(nullptr, numbers({1, 1, 5, 1, 1, 5}), ccColor4F{1, 0, 0, 1}, 0, ccColor4F{0, 0, 0, 0});
    // Six entries would make three corners, but the last is a CCInteger.
    CCArray* mixed = numbers({1, 1, 5, 1, 1});
    mixed->addObject(CCInteger::create(5));
    drawPolygon(node, mixed, ccColor4F{1, 0, 0, 1}, 0, ccColor4F{0, 0, 0, 0});
    EXPECT_EQ(drawn, node->getVertexCount());
}

TEST_F(DrawHelpersTest, AnimationSizesKeepTheOriginAndTakeTheSize) {
    // A 16 by 16 sheet with two 8 by 8 frames at different origins.
    CCTexture2D* sheet = solid("sheet", 16, 16, {255, 255, 255, 255});
    CCArray* frames = CCArray::create();
    frames->addObject(CCSpriteFrame::createWithTexture(sheet, CCRect(0, 0, 8, 8)));
    frames->addObject(CCSpriteFrame::createWithTexture(sheet, CCRect(8, 4, 8, 8)));
    CCAnimation* animation = CCAnimation::createWithSpriteFrames(frames, 0.1f);
    CCAnimationCache::sharedAnimationCache()->addAnimation(animation, "walk");
    setAnimationSize("walk", CCSize(5, 6));
    // Reads the rects through the animation held here, so the checks see what setAnimationSize
    // changed after looking "walk" up in the cache.
    auto rectOf = [&](unsigned int i) {
        return static_cast<CCAnimationFrame*>(animation->getFrames()->objectAtIndex(i))->getSpriteFrame()->getRect();
    };
    EXPECT_TRUE(rectOf(0).equals(CCRect(0, 0, 5, 6)));
    EXPECT_TRUE(rectOf(1).equals(CCRect(8, 4, 5, 6)));
    // An unknown name and a null name leave the frames unchanged.
    setAnimationSize("no such animation", CCSize(1, 1));
    setAnimationSize(nullptr, CCSize(1, 1));
    EXPECT_TRUE(rectOf(1).equals(CCRect(8, 4, 5, 6)));
    // Removed from the shared cache so no later test finds "walk".
    CCAnimationCache::sharedAnimationCache()->removeAnimationByName("walk");
}

}  // namespace
