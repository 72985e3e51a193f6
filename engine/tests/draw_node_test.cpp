// Draw nodes and clipping nodes drawn headless: polygon fills and borders
// (convex and not), dots, segments, translucent colours; content clipped
// inside and outside a stencil, inverted, nested, by an alpha threshold, and
// the GL stencil state as the clipper found it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/CCActionInterval.h"
#include "engine/CCClippingNode.h"
#include "engine/CCDrawNode.h"
#include "engine/CCImage.h"
#include "engine/CCLayer.h"
#include "engine/CCScene.h"
#include "engine/CCShaderCache.h"
#include "engine/CCGLProgram.h"
#include "engine/CCSprite.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "gl_test_support.h"

using namespace cocos2d;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;

namespace {

const Pixel kBlack{0, 0, 0, 255};
const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const ccColor4F kRedF{1, 0, 0, 1};
const ccColor4F kGreenF{0, 1, 0, 1};
const ccColor4F kBlueF{0, 0, 1, 1};

class DrawNodeTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
    }

    // Pixels (lower left corners) expected to show a colour.
    void expectPixels(const std::vector<std::pair<int, int>>& where, const Pixel& colour, const char* what) {
        SCOPED_TRACE(what);
        for (auto [x, y] : where) EXPECT_TRUE(near(colour, at(x, y))) << "at " << x << "," << y;
    }

    static CCDrawNode* rectangle(float x0, float y0, float x1, float y1, const ccColor4F& fill) {
        CCDrawNode* node = CCDrawNode::create();
        const CCPoint corners[] = {CCPoint(x0, y0), CCPoint(x1, y0), CCPoint(x1, y1), CCPoint(x0, y1)};
        node->drawPolygon(corners, 4, fill, 0, fill);
        return node;
    }

    CCScene* scene = nullptr;
};

TEST_F(DrawNodeTest, PolygonFillsItsCornersAndItsBorderLiesInside) {
    CCDrawNode* node = CCDrawNode::create();
    // Clockwise, with a blue border 3 wide.
    const CCPoint box[] = {CCPoint(8, 6), CCPoint(8, 30), CCPoint(40, 30), CCPoint(40, 6)};
    node->drawPolygon(box, 4, kRedF, 3, kBlueF);
    // Not convex, starting at a corner that does not see the notch
    // (x 52-60, y 12-28): a fan from it would fill the notch.
    const CCPoint ell[] = {CCPoint(60, 12), CCPoint(52, 12), CCPoint(52, 28),
                           CCPoint(44, 28), CCPoint(44, 4),  CCPoint(60, 4)};
    node->drawPolygon(ell, 6, kGreenF, 0, kBlueF);
    scene->addChild(node);
    drawFrame();
    expectPixels({{11, 18}, {24, 9}, {24, 26}, {36, 18}, {20, 20}}, kRed, "fill");
    expectPixels({{8, 18}, {10, 18}, {39, 18}, {24, 6}, {24, 29}, {8, 6}, {39, 29}}, kBlue, "border");
    expectPixels({{7, 18}, {40, 18}, {24, 5}, {24, 30}}, kBlack, "outside");
    expectPixels({{48, 20}, {56, 8}, {44, 4}, {59, 11}, {51, 27}}, kGreen, "ell");
    expectPixels({{54, 14}, {56, 20}, {59, 27}, {52, 12}}, kBlack, "notch");
}

TEST_F(DrawNodeTest, DotsAndSegmentsAreRound) {
    CCDrawNode* node = CCDrawNode::create();
    node->drawDot(CCPoint(20, 38), 5, kGreenF);
    node->drawSegment(CCPoint(30, 20), CCPoint(50, 20), 2, kRedF);
    node->drawSegment(CCPoint(10, 10), CCPoint(10, 10), 3, kBlueF);  // ends that meet: a dot
    scene->addChild(node);
    drawFrame();
    // Pixel centres within 5 of (20, 38): (24.5, 38.5) is 4.53 away, (25.5, 38.5) 5.52.
    expectPixels({{20, 38}, {24, 38}, {15, 38}, {20, 42}}, kGreen, "dot");
    expectPixels({{25, 38}, {14, 38}, {20, 43}, {23, 42}}, kBlack, "around the dot");
    expectPixels({{40, 20}, {40, 18}, {40, 21}, {28, 20}, {51, 20}}, kRed, "segment and its round ends");
    expectPixels({{40, 22}, {40, 17}, {27, 20}, {52, 20}, {29, 22}, {51, 22}}, kBlack, "around the segment");
    expectPixels({{10, 10}, {12, 10}}, kBlue, "dot of a segment");
    expectPixels({{13, 10}}, kBlack, "around it");
}

TEST_F(DrawNodeTest, ColoursBlendByTheirAlphaAndClearDropsEverything) {
    CCDrawNode* node = rectangle(0, 0, 32, 48, ccColor4F{1, 1, 1, 0.5f});
    scene->addChild(node);
    EXPECT_EQ(GLenum(GL_ONE), node->getBlendFunc().src);
    EXPECT_EQ(GLenum(GL_ONE_MINUS_SRC_ALPHA), node->getBlendFunc().dst);
    drawFrame();
    EXPECT_TRUE(near({128, 128, 128, 255}, at(10, 10)));
    EXPECT_TRUE(near(kBlack, at(40, 10)));
    node->clear();
    EXPECT_EQ(0u, node->getVertexCount());
    drawFrame();
    EXPECT_TRUE(near(kBlack, at(10, 10)));
}

TEST_F(DrawNodeTest, ShapesThatAreNoShapesDrawNothing) {
    CCDrawNode* node = CCDrawNode::create();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const CCPoint line[] = {CCPoint(0, 0), CCPoint(10, 10), CCPoint(20, 20)};
    const CCPoint repeated[] = {CCPoint(5, 5), CCPoint(5, 5), CCPoint(9, 9), CCPoint(5, 5)};
    const CCPoint broken[] = {CCPoint(0, 0), CCPoint(nan, 10), CCPoint(20, 0)};
    node->drawPolygon(nullptr, 3, kRedF, 1, kRedF);
    node->drawPolygon(line, 2, kRedF, 1, kRedF);
    node->drawPolygon(line, 3, kRedF, 1, kRedF);
    node->drawPolygon(repeated, 4, kRedF, 1, kRedF);
    node->drawPolygon(broken, 3, kRedF, 1, kRedF);
    node->drawDot(CCPoint(1, 1), 0, kRedF);
    node->drawDot(CCPoint(1, 1), -2, kRedF);
    node->drawDot(CCPoint(nan, 1), 2, kRedF);
    node->drawSegment(CCPoint(1, 1), CCPoint(5, 5), nan, kRedF);
    EXPECT_EQ(0u, node->getVertexCount());
}

// ---- clipping ----

class ClippingNodeTest : public DrawNodeTest {
protected:
    // A clipper over the whole frame's red content with a rectangular stencil.
    CCClippingNode* clipRedTo(float x0, float y0, float x1, float y1) {
        CCClippingNode* clipper = CCClippingNode::create(rectangle(x0, y0, x1, y1, kGreenF));
        clipper->addChild(CCLayerColor::create(ccc4(255, 0, 0, 255), kWidth, kHeight));
        scene->addChild(clipper);
        return clipper;
    }
};

TEST_F(ClippingNodeTest, ContentShowsOnlyInsideTheStencilWhichNeverShows) {
    CCClippingNode* clipper = clipRedTo(10, 10, 40, 30);
    EXPECT_EQ(1.0f, clipper->getAlphaThreshold());
    EXPECT_FALSE(clipper->isInverted());
    // A sibling drawn afterwards is not clipped.
    CCLayerColor* after = CCLayerColor::create(ccc4(0, 0, 255, 255), 4, 4);
    after->setPosition(56, 40);
    scene->addChild(after, 1);
    drawFrame();
    expectPixels({{10, 10}, {39, 29}, {25, 20}, {10, 29}, {39, 10}}, kRed, "inside");
    expectPixels({{9, 20}, {40, 20}, {25, 9}, {25, 30}, {0, 0}, {63, 47}}, kBlack, "outside");
    expectPixels({{57, 41}}, kBlue, "sibling");
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    GLint writeMask = 0;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
    EXPECT_EQ(0xFF, writeMask & 0xFF);

    clipper->setInverted(true);
    drawFrame();
    expectPixels({{10, 10}, {39, 29}, {25, 20}}, kBlack, "inverted inside");
    expectPixels({{9, 20}, {40, 20}, {25, 9}, {25, 30}, {0, 0}, {63, 47}}, kRed, "inverted outside");
}

TEST_F(ClippingNodeTest, TheClipperMovesWithItsStencilAndNestedClippersIntersect) {
    CCClippingNode* outer = clipRedTo(0, 0, 30, 30);
    outer->setPosition(10, 10);  // the stencil covers 10-40 in the frame
    CCClippingNode* inner = CCClippingNode::create(rectangle(20, 20, 50, 40, kGreenF));
    CCLayerColor* blue = CCLayerColor::create(ccc4(0, 0, 255, 255), kWidth, kHeight);
    blue->setPosition(-10, -10);
    inner->addChild(blue);
    outer->addChild(inner, 1);  // in the outer clipper's space: 30-60 x, 30-50 y in the frame
    drawFrame();
    expectPixels({{12, 12}, {39, 29}, {29, 35}}, kRed, "outer only");
    expectPixels({{30, 30}, {39, 39}}, kBlue, "both");
    expectPixels({{41, 35}, {50, 45}, {9, 9}, {35, 41}}, kBlack, "outside the outer one");
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
}

TEST_F(ClippingNodeTest, AnAlphaThresholdKeepsOnlyTexelsAboveIt) {
    // A 4 x 1 texture: transparent, a quarter, three quarters, opaque.
    const unsigned char texels[] = {255, 255, 255, 0, 255, 255, 255, 64, 255, 255, 255, 192, 255, 255, 255, 255};
    CCImage* image = new CCImage();
    ASSERT_TRUE(
        image->initWithImageData(const_cast<unsigned char*>(texels), sizeof texels, CCImage::kFmtRawData, 4, 1));
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addUIImage(image, "alpha-steps");
    image->release();
    ASSERT_NE(nullptr, texture);
    texture->setAliasTexParameters();
    CCSprite* stencil = CCSprite::createWithTexture(texture);
    stencil->setAnchorPoint(CCPointZero);
    stencil->setScaleX(10);
    stencil->setScaleY(20);  // columns 0-9, 10-19, 20-29, 30-39; rows 0-19
    CCClippingNode* clipper = CCClippingNode::create(stencil);
    clipper->addChild(CCLayerColor::create(ccc4(255, 0, 0, 255), kWidth, kHeight));
    scene->addChild(clipper);
    drawFrame();
    expectPixels({{5, 10}, {15, 10}, {25, 10}, {35, 10}}, kRed, "threshold 1: every drawn pixel");
    expectPixels({{45, 10}, {5, 25}}, kBlack, "beyond the stencil");
    clipper->setAlphaThreshold(0.5f);
    drawFrame();
    expectPixels({{25, 10}, {35, 10}}, kRed, "threshold 0.5: above it");
    expectPixels({{5, 10}, {15, 10}, {45, 10}}, kBlack, "threshold 0.5: at or below it");
    // The stencil keeps its own program.
    EXPECT_EQ(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor),
              stencil->getShaderProgram());
    CCTextureCache::sharedTextureCache()->removeTextureForKey("alpha-steps");
}

TEST_F(ClippingNodeTest, WithoutAVisibleStencilNothingOrAllShows) {
    CCClippingNode* clipper = clipRedTo(10, 10, 40, 30);
    clipper->getStencil()->setVisible(false);
    drawFrame();
    expectPixels({{25, 20}, {0, 0}}, kBlack, "no visible stencil");
    clipper->setInverted(true);
    drawFrame();
    expectPixels({{25, 20}, {0, 0}}, kRed, "no visible stencil, inverted");
    clipper->setStencil(nullptr);
    EXPECT_EQ(nullptr, clipper->getStencil());
    drawFrame();
    expectPixels({{25, 20}, {0, 0}}, kRed, "no stencil, inverted");
    clipper->setInverted(false);
    drawFrame();
    expectPixels({{25, 20}, {0, 0}}, kBlack, "no stencil");
}

TEST_F(ClippingNodeTest, TheStencilEntersAndLeavesWithTheClipper) {
    CCClippingNode* clipper = clipRedTo(10, 10, 40, 30);
    CCNode* stencil = clipper->getStencil();
    stencil->retain();
    EXPECT_FALSE(stencil->isRunning());
    drawFrame();  // the scene enters
    EXPECT_TRUE(stencil->isRunning());
    CCNode* other = rectangle(0, 0, 5, 5, kGreenF);
    other->retain();
    clipper->setStencil(other);
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_TRUE(other->isRunning());
    // A stencil that moves: its action stops when the clipper is cleaned up.
    other->runAction(CCMoveBy::create(10, CCPoint(5, 0)));
    EXPECT_EQ(1u, other->numberOfRunningActions());
    clipper->removeFromParent();
    EXPECT_FALSE(other->isRunning());
    EXPECT_EQ(0u, other->numberOfRunningActions());
    other->release();
    stencil->release();
}

}  // namespace
