// Motion streaks (points kept, faded and dropped with the scheduler's
// steps; the ribbon's vertices) and parallax nodes (children placed by
// their ratios and offsets as the node and its parents move).
#include <gtest/gtest.h>

#include <vector>

#include "engine/CCFileUtils.h"
#include "engine/CCMotionStreak.h"
#include "engine/CCParallaxNode.h"
#include "engine/CCScene.h"
#include "engine/CCTextureCache.h"
#include "gl_test_support.h"
#include "temp_dir.h"

using namespace cocos2d;
using engine_testing::HeadlessGLTest;
using engine_testing::near;

namespace {

class StreakParallaxTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        ASSERT_TRUE(engine_testing::writePng(dir / "white.png", 4, 4, std::vector<unsigned char>(4 * 4 * 4, 255)));
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
    }
    void TearDown() override {
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        HeadlessGLTest::TearDown();
    }
    lumira_testing::TempDir dir;
    CCScene* scene = nullptr;
};

TEST_F(StreakParallaxTest, AStreakKeepsFadesAndDrawsItsPoints) {
    // Fades in 0.2 s (six frames of 1/30 s), segments of at least 2.
    CCMotionStreak* streak = CCMotionStreak::create(0.2f, 2, 6, ccc3(0, 255, 0), "white.png");
    ASSERT_NE(nullptr, streak);
    scene->addChild(streak);
    drawFrame();                             // the scene enters
    EXPECT_EQ(0u, streak->getPointCount());  // no position yet
    streak->setPosition(CCPoint(10, 24));
    drawFrame();
    EXPECT_EQ(1u, streak->getPointCount());
    streak->setPosition(CCPoint(11, 24));  // closer than the minimum segment
    drawFrame();
    EXPECT_EQ(1u, streak->getPointCount());
    streak->setPosition(CCPoint(30, 24));
    drawFrame();
    ASSERT_EQ(2u, streak->getPointCount());
    // A horizontal ribbon 6 high: the first point's two vertices at y 27 and
    // 21, older points fainter.
    const std::vector<ccV2F_C4B_T2F>& v = streak->getVertices();
    ASSERT_EQ(4u, v.size());
    EXPECT_FLOAT_EQ(10, v[0].vertices.x);
    EXPECT_FLOAT_EQ(27, v[0].vertices.y);
    EXPECT_FLOAT_EQ(21, v[1].vertices.y);
    EXPECT_FLOAT_EQ(30, v[2].vertices.x);
    EXPECT_LT(v[0].colors.a, v[2].colors.a);
    EXPECT_EQ(255, v[2].colors.a);
    EXPECT_EQ(255, v[2].colors.g);
    // The node itself stays where it was.
    EXPECT_EQ(CCPointZero, streak->getPosition());
    drawFrame();
    EXPECT_GT(at(29, 24).g, 0);
    // Without new points the oldest fades out first.
    for (int i = 0; i < 4; ++i) drawFrame();
    EXPECT_EQ(1u, streak->getPointCount());
    streak->reset();
    EXPECT_EQ(0u, streak->getPointCount());
    EXPECT_EQ(nullptr, CCMotionStreak::create(0, 2, 6, ccc3(0, 0, 0), "white.png"));
    EXPECT_EQ(nullptr, CCMotionStreak::create(1, 2, 6, ccc3(0, 0, 0), "missing.png"));
}

TEST_F(StreakParallaxTest, ParallaxChildrenMoveByTheirRatios) {
    CCNode* holder = CCNode::create();
    holder->setPosition(CCPoint(5, 0));
    CCParallaxNode* parallax = CCParallaxNode::create();
    holder->addChild(parallax);
    scene->addChild(holder);
    CCNode* far = CCNode::create();
    CCNode* near = CCNode::create();
    parallax->addChild(far, 0, CCPoint(0.5f, 0), CCPoint(1, 2));
    parallax->addChild(near, 1, CCPoint(2, 1), CCPointZero);
    parallax->addChild(CCNode::create());  // no ratio: refused
    EXPECT_EQ(2u, parallax->getChildrenCount());
    struct Step {
        CCPoint position;  // the parallax node's
        CCPoint far;       // children's positions, in the parallax node
        CCPoint near;
    };
    // absolute = parallax + holder; child = absolute x ratio + offset - absolute.
    const Step steps[] = {
        {CCPoint(0, 0), CCPoint(-1.5f, 2), CCPoint(5, 0)},
        {CCPoint(10, 4), CCPoint(-6.5f, -2), CCPoint(15, 0)},
        {CCPoint(-5, 0), CCPoint(1, 2), CCPoint(0, 0)},
    };
    for (const Step& step : steps) {
        parallax->setPosition(step.position);
        drawFrame();
        EXPECT_EQ(step.far, far->getPosition()) << step.position.x;
        EXPECT_EQ(step.near, near->getPosition()) << step.position.x;
    }
    parallax->removeChild(far, true);
    parallax->setPosition(CCPoint(1, 1));
    drawFrame();
    EXPECT_EQ(1u, parallax->getChildrenCount());
}

}  // namespace
