// The gradient sprite: its corner colours computed from the colours, the
// opacities and the vector (with and without compressed interpolation), the
// overrides that recompute them, and a frame drawn headless.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/CCScene.h"
#include "gl_test_support.h"
#include "ui/CCGradientSprite.h"

using namespace cocos2d;
using engine_testing::near;
using engine_testing::Pixel;

namespace cocos2d {

std::ostream& operator<<(std::ostream& os, const ccColor4B& c) {
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

}  // namespace cocos2d

namespace {

::testing::AssertionResult same(const ccColor4B& expected, const ccColor4B& actual) {
    if (expected.r == actual.r && expected.g == actual.g && expected.b == actual.b && expected.a == actual.a) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

// The corners of the quad: top left, bottom left, top right, bottom right.
struct Corners {
    ccColor4B tl, bl, tr, br;
};

void expectCorners(const Corners& expected, const CCGradientSprite* sprite) {
    const ccV3F_C4B_T2F_Quad& q = sprite->getQuad();
    EXPECT_TRUE(same(expected.tl, q.tl.colors)) << "top left";
    EXPECT_TRUE(same(expected.bl, q.bl.colors)) << "bottom left";
    EXPECT_TRUE(same(expected.tr, q.tr.colors)) << "top right";
    EXPECT_TRUE(same(expected.br, q.br.colors)) << "bottom right";
}

class GradientSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        sprite = new CCGradientSprite();
        ASSERT_TRUE(sprite->init());
    }
    void TearDown() override { sprite->release(); }

    CCGradientSprite* sprite = nullptr;
};

const ccColor4B kRed = ccc4(255, 0, 0, 255);
const ccColor4B kBlue = ccc4(0, 0, 255, 255);
const ccColor4B kWhite = ccc4(255, 255, 255, 255);

TEST_F(GradientSpriteTest, ANewSpriteHasNoGradient) {
    EXPECT_TRUE(sprite->getVector().equals(CCPointZero));
    EXPECT_TRUE(sprite->getCompressedInterpolation());
    EXPECT_EQ(255, sprite->getStartOpacity());
    EXPECT_EQ(0, sprite->getEndOpacity());
    expectCorners({kWhite, kWhite, kWhite, kWhite}, sprite);
    // Only a vector brings in the end colour and its opacity 0.
    sprite->setVector(ccp(0, -1));
    const ccColor4B clear = ccc4(255, 255, 255, 0);
    expectCorners({kWhite, clear, kWhite, clear}, sprite);
}

struct VectorCase {
    const char* name;
    CCPoint vector;
    bool compressed;
    Corners expected;
};

TEST_F(GradientSpriteTest, CornersFollowTheVector) {
    // Without compression a vertical vector leaves the top corners
    // (sqrt 2 + 1) / 2 sqrt 2 = 0.854 of the start colour.
    const ccColor4B mixTop = ccc4(217, 0, 37, 255);
    const ccColor4B mixBottom = ccc4(37, 0, 217, 255);
    const ccColor4B middle = ccc4(127, 0, 127, 255);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const VectorCase cases[] = {
        {"down, compressed", ccp(0, -1), true, {kRed, kBlue, kRed, kBlue}},
        {"down, not compressed", ccp(0, -1), false, {mixTop, mixBottom, mixTop, mixBottom}},
        {"up", ccp(0, 5), true, {kBlue, kRed, kBlue, kRed}},
        {"right", ccp(3, 0), true, {kRed, kRed, kBlue, kBlue}},
        {"diagonal", ccp(1, 1), true, {middle, kRed, kBlue, middle}},
        {"too long to square", ccp(3e30f, 3e30f), true, {middle, kRed, kBlue, middle}},
        {"too short to square", ccp(-1e-30f, -1e-30f), true, {middle, kBlue, kRed, middle}},
        // not finite: no gradient, the start colour everywhere
        {"infinite", ccp(inf, 0), true, {kRed, kRed, kRed, kRed}},
        {"not a number", ccp(nan, 1), true, {kRed, kRed, kRed, kRed}},
        {"none", ccp(0, 0), true, {kRed, kRed, kRed, kRed}},
    };
    for (const VectorCase& c : cases) {
        SCOPED_TRACE(c.name);
        sprite->setCompressedInterpolation(c.compressed);
        sprite->setColor(kRed, kBlue, c.vector);
        expectCorners(c.expected, sprite);
    }
}

TEST_F(GradientSpriteTest, OpacitiesAndTheNodeOpacity) {
    sprite->setColor(kRed, kBlue, ccp(0, -1));
    sprite->setOpacity(128);
    // The opacity scales both ends; the colours are not premultiplied.
    expectCorners({ccc4(255, 0, 0, 128), ccc4(0, 0, 255, 128), ccc4(255, 0, 0, 128), ccc4(0, 0, 255, 128)}, sprite);
    sprite->setOpacity(255);
    sprite->setStartOpacity(51);
    sprite->setEndOpacity(204);
    // Truncated: 51 / 255 x 255 in floats lands just under 51.
    expectCorners({ccc4(255, 0, 0, 50), ccc4(0, 0, 255, 204), ccc4(255, 0, 0, 50), ccc4(0, 0, 255, 204)}, sprite);
    // A parent's opacity arrives through updateDisplayedOpacity.
    sprite->updateDisplayedOpacity(102);
    EXPECT_EQ(20, sprite->getQuad().tl.colors.a);  // 51 x 0.4
    EXPECT_EQ(81, sprite->getQuad().bl.colors.a);  // 204 x 0.4
}

TEST_F(GradientSpriteTest, SettersRecomputeTheCorners) {
    sprite->setColor(kRed, kBlue, ccp(0, -1));
    sprite->setStartColor(ccc3(0, 255, 0));
    EXPECT_TRUE(ccc3BEqual(ccc3(0, 255, 0), sprite->getStartColor()));
    EXPECT_TRUE(ccc3BEqual(ccc3(0, 255, 0), sprite->getColor()));
    EXPECT_TRUE(same(ccc4(0, 255, 0, 255), sprite->getQuad().tl.colors));
    sprite->setEndColor(ccc3(0, 0, 0));
    EXPECT_TRUE(ccc3BEqual(ccc3(0, 0, 0), sprite->getEndColor()));
    EXPECT_TRUE(same(ccc4(0, 0, 0, 255), sprite->getQuad().br.colors));
    sprite->setVector(ccp(1, 0));
    EXPECT_TRUE(same(ccc4(0, 255, 0, 255), sprite->getQuad().bl.colors));
    EXPECT_TRUE(same(ccc4(0, 0, 0, 255), sprite->getQuad().tr.colors));
    // The parent's colour tints the start colour.
    sprite->updateDisplayedColor(ccc3(255, 0, 255));
    EXPECT_TRUE(same(ccc4(0, 0, 0, 255), sprite->getQuad().bl.colors));
    sprite->updateDisplayedColor(ccc3(255, 255, 255));
    // Switching opacity-modifies-RGB recomputes too: the plain sprite part is
    // premultiplied, the gradient over it is not.
    sprite->setVector(CCPointZero);
    sprite->setOpacity(128);
    sprite->setOpacityModifyRGB(true);
    EXPECT_TRUE(same(ccc4(0, 128, 0, 128), sprite->getQuad().tl.colors));
    sprite->setVector(ccp(1, 0));
    EXPECT_TRUE(same(ccc4(0, 255, 0, 128), sprite->getQuad().bl.colors));
    sprite->setOpacityModifyRGB(false);
    EXPECT_FALSE(sprite->isOpacityModifyRGB());
    EXPECT_TRUE(same(ccc4(0, 255, 0, 128), sprite->getQuad().bl.colors));
}

class GradientSpriteDrawTest : public engine_testing::HeadlessGLTest {};

TEST_F(GradientSpriteDrawTest, RowsRunFromTheStartToTheEndColour) {
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    CCGradientSprite* sprite = CCGradientSprite::create();
    ASSERT_NE(nullptr, sprite);
    // The white texture over the whole frame.
    sprite->setTextureRect(CCRect(0, 0, kWidth, kHeight));
    sprite->setAnchorPoint(CCPointZero);
    sprite->setColor(kRed, kBlue, ccp(0, -1));
    scene->addChild(sprite);
    drawFrame();
    for (int y : {0, 11, 24, 47}) {
        const double t = (y + 0.5) / kHeight;  // share of the start colour
        const int r = static_cast<int>(std::lround(255 * t));
        EXPECT_TRUE(near({r, 0, 255 - r, 255}, at(3, y))) << "row " << y;
        EXPECT_TRUE(near({r, 0, 255 - r, 255}, at(60, y))) << "row " << y;
    }
}

}  // namespace
