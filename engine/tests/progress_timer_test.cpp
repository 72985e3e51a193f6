// Progress timers: the fan and strips worked from the percentage, midpoint,
// change rate and direction; a radial timer at 25 % drawn; the progress
// actions.
#include <gtest/gtest.h>

#include <vector>

#include "engine/CCFileUtils.h"
#include "engine/CCProgressTimer.h"
#include "engine/CCScene.h"
#include "engine/CCSprite.h"
#include "engine/CCTextureCache.h"
#include "gl_test_support.h"
#include "temp_dir.h"

using namespace cocos2d;
using engine_testing::HeadlessGLTest;
using engine_testing::near;

namespace {

class ProgressTimerTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        ASSERT_TRUE(engine_testing::writePng(dir / "white.png", 16, 16, std::vector<unsigned char>(16 * 16 * 4, 255)));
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

TEST_F(ProgressTimerTest, VerticesFollowPercentageMidpointRateAndDirection) {
    struct Case {
        const char* what;
        CCProgressTimerType type;
        float percentage;
        CCPoint midpoint;
        CCPoint rate;
        bool reverse;
        std::vector<CCPoint> points;
    };
    const CCPoint mid(0.5f, 0.5f);
    const CCPoint top(0.5f, 1);
    const Case cases[] = {
        {"radial 0", kCCProgressTimerTypeRadial, 0, mid, CCPoint(1, 1), false, {}},
        {"radial 25",
         kCCProgressTimerTypeRadial,
         25,
         mid,
         CCPoint(1, 1),
         false,
         {mid, top, CCPoint(1, 1), CCPoint(1, 0.5f)}},
        {"radial 50",
         kCCProgressTimerTypeRadial,
         50,
         mid,
         CCPoint(1, 1),
         false,
         {mid, top, CCPoint(1, 1), CCPoint(1, 0), CCPoint(0.5f, 0)}},
        {"radial 25 reversed",
         kCCProgressTimerTypeRadial,
         25,
         mid,
         CCPoint(1, 1),
         true,
         {mid, top, CCPoint(0, 1), CCPoint(0, 0.5f)}},
        {"radial 100",
         kCCProgressTimerTypeRadial,
         100,
         mid,
         CCPoint(1, 1),
         false,
         {mid, top, CCPoint(1, 1), CCPoint(1, 0), CCPoint(0, 0), CCPoint(0, 1), top}},
        {"radial 25 off centre",
         kCCProgressTimerTypeRadial,
         25,
         CCPoint(0.25f, 0.5f),
         CCPoint(1, 1),
         false,
         {CCPoint(0.25f, 0.5f), CCPoint(0.25f, 1), CCPoint(1, 1), CCPoint(1, 0.5f)}},
        {"radial past 100 held",
         kCCProgressTimerTypeRadial,
         250,
         mid,
         CCPoint(1, 1),
         false,
         {mid, top, CCPoint(1, 1), CCPoint(1, 0), CCPoint(0, 0), CCPoint(0, 1), top}},
        {"bar from the left",
         kCCProgressTimerTypeBar,
         30,
         CCPoint(0, 0.5f),
         CCPoint(1, 0),
         false,
         {CCPoint(0, 0), CCPoint(0, 1), CCPoint(0.3f, 0), CCPoint(0.3f, 1)}},
        {"bar from the top",
         kCCProgressTimerTypeBar,
         40,
         CCPoint(0.5f, 1),
         CCPoint(0, 1),
         false,
         {CCPoint(0, 0.6f), CCPoint(0, 1), CCPoint(1, 0.6f), CCPoint(1, 1)}},
        {"bar from the centre both ways",
         kCCProgressTimerTypeBar,
         50,
         mid,
         CCPoint(1, 1),
         false,
         {CCPoint(0.25f, 0.25f), CCPoint(0.25f, 0.75f), CCPoint(0.75f, 0.25f), CCPoint(0.75f, 0.75f)}},
        {"bar reversed",
         kCCProgressTimerTypeBar,
         30,
         CCPoint(0, 0.5f),
         CCPoint(1, 0),
         true,
         {CCPoint(0, 0), CCPoint(0, 1), CCPoint(0, 0), CCPoint(0, 1), CCPoint(0.3f, 0), CCPoint(0.3f, 1), CCPoint(1, 0),
          CCPoint(1, 1)}},
        {"midpoint held inside",
         kCCProgressTimerTypeBar,
         100,
         CCPoint(-3, 9),
         CCPoint(1, 0),
         false,
         {CCPoint(0, 0), CCPoint(0, 1), CCPoint(1, 0), CCPoint(1, 1)}},
    };
    CCSprite* sprite = CCSprite::create("white.png");
    ASSERT_NE(nullptr, sprite);
    sprite->setTextureRect(CCRect(0, 0, 16, 8));
    sprite->setScaleX(3);  // the sprite's own transform is not the timer's
    CCProgressTimer* timer = CCProgressTimer::create(sprite);
    ASSERT_NE(nullptr, timer);
    EXPECT_EQ(CCSize(16, 8), timer->getContentSize());
    for (const Case& c : cases) {
        timer->setType(c.type);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setReverseDirection(c.reverse);
        timer->setPercentage(c.percentage);
        const std::vector<CCPoint>& points = timer->getAlphaPoints();
        ASSERT_EQ(c.points.size(), points.size()) << c.what;
        ASSERT_EQ(c.points.size(), timer->getVertexData().size()) << c.what;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(c.points[i].x, points[i].x, 1e-5) << c.what << " point " << i;
            EXPECT_NEAR(c.points[i].y, points[i].y, 1e-5) << c.what << " point " << i;
            // Placed in the sprite's 16 x 8 rectangle, textured alike.
            const ccV2F_C4B_T2F& v = timer->getVertexData()[i];
            EXPECT_NEAR(16 * points[i].x, v.vertices.x, 1e-4) << c.what << " vertex " << i;
            EXPECT_NEAR(8 * points[i].y, v.vertices.y, 1e-4) << c.what << " vertex " << i;
            EXPECT_NEAR(points[i].x, v.texCoords.u, 1e-5) << c.what << " vertex " << i;
            EXPECT_NEAR(0.5f * (1 - points[i].y), v.texCoords.v, 1e-5) << c.what << " vertex " << i;
        }
    }
    EXPECT_EQ(nullptr, CCProgressTimer::create(nullptr));
}

TEST_F(ProgressTimerTest, RadialAtAQuarterFillsTheTopRightQuarter) {
    CCProgressTimer* timer = CCProgressTimer::create(CCSprite::create("white.png"));
    ASSERT_NE(nullptr, timer);
    timer->setPercentage(25);
    timer->setPosition(CCPoint(20, 20));  // covers 12 to 28 each way
    scene->addChild(timer);
    drawFrame();
    EXPECT_TRUE(near({255, 255, 255, 255}, at(24, 24)));
    EXPECT_TRUE(near({255, 255, 255, 255}, at(27, 20)));
    EXPECT_TRUE(near({0, 0, 0, 255}, at(16, 24)));
    EXPECT_TRUE(near({0, 0, 0, 255}, at(16, 16)));
    EXPECT_TRUE(near({0, 0, 0, 255}, at(24, 16)));
    timer->setColor(ccc3(0, 200, 0));
    timer->setReverseDirection(true);
    drawFrame();
    EXPECT_TRUE(near({0, 200, 0, 255}, at(16, 24)));
    EXPECT_TRUE(near({0, 0, 0, 255}, at(24, 24)));
}

TEST_F(ProgressTimerTest, ProgressActionsMoveThePercentage) {
    CCProgressTimer* timer = CCProgressTimer::create(CCSprite::create("white.png"));
    ASSERT_NE(nullptr, timer);
    struct Case {
        const char* what;
        CCActionInterval* action;
        float start;
        float time;
        float expected;
    };
    const Case cases[] = {
        {"to, from where it stands", CCProgressTo::create(1, 80), 20, 0.5f, 50},
        {"to, from 0 when at 100", CCProgressTo::create(1, 60), 100, 0.5f, 30},
        {"from to", CCProgressFromTo::create(1, 10, 90), 50, 0.25f, 30},
        {"from to reversed", CCProgressFromTo::create(1, 10, 90)->reverse(), 50, 0.25f, 70},
        {"a copy", static_cast<CCActionInterval*>(CCProgressTo::create(2, 40)->copy()->autorelease()), 0, 1, 40},
    };
    for (const Case& c : cases) {
        timer->setPercentage(c.start);
        c.action->startWithTarget(timer);
        c.action->update(c.time);
        EXPECT_FLOAT_EQ(c.expected, timer->getPercentage()) << c.what;
    }
}

}  // namespace
