// The director's statistics display: the three figures and the custom label
// at their places, refreshed every half second of frame time, drawn in their
// order, and replaced or released with the labels.
#include <gtest/gtest.h>

#include <string>

#include "engine/CCDirector.h"
#include "engine/CCLabelTTF.h"
#include "engine/CCSprite.h"
#include "engine/text/text_engine.h"
#include "label_test_support.h"

using namespace cocos2d;
using engine_testing::near;
using engine_testing::Pixel;

namespace {

// Names the director's own statistics labels for the tests; never made.
struct StatsLabels : CCDirector {
    using Member = CCLabelTTF* CCDirector::*;
    static Member fps() { return &StatsLabels::m_pFPSLabel; }
    static Member spf() { return &StatsLabels::m_pSPFLabel; }
    static Member draws() { return &StatsLabels::m_pDrawsLabel; }
};

CCLabelTTF* label(StatsLabels::Member which) { return CCDirector::sharedDirector()->*which; }

class DirectorStatsTest : public engine_testing::LargeFrameTest<160, 320> {
protected:
    void TearDown() override {
        CCDirector::sharedDirector()->setDisplayStats(false);
        LargeFrameTest::TearDown();
    }

    // A white square standing from (x, y).
    CCSprite* square(float x, float y, float side) {
        CCSprite* sprite = CCSprite::create();
        sprite->setTextureRect(CCRect(0, 0, side, side));
        sprite->setAnchorPoint(CCPointZero);
        sprite->setPosition(x, y);
        return sprite;
    }

    std::string figures() {
        return std::string(label(StatsLabels::draws())->getString()) + "|" + label(StatsLabels::fps())->getString() +
               "|" + label(StatsLabels::spf())->getString();
    }
};

struct PlaceCase {
    float designWidth;
    float designHeight;
    ResolutionPolicy policy;
    float originX;  // the visible origin
    float factor;   // design height / 320
};

TEST_F(DirectorStatsTest, LabelsStandAtTheVisibleOriginScaledToTheDesignHeight) {
    const PlaceCase cases[] = {
        {160, 320, kResolutionExactFit, 0, 1},
        {80, 640, kResolutionExactFit, 0, 2},
        {160, 160, kResolutionShowAll, 0, 0.5f},
        // 200 points wide shown 160 wide: 20 points cut on either side.
        {200, 320, kResolutionNoBorder, 20, 1},
    };
    CCDirector* director = CCDirector::sharedDirector();
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.designWidth);
        view_->setDesignResolutionSize(c.designWidth, c.designHeight, c.policy);
        ASSERT_FLOAT_EQ(c.originX, director->getVisibleOrigin().x);
        CCLabelTTF* custom = director->getCustomLabel();
        ASSERT_NE(nullptr, custom);
        EXPECT_TRUE(custom->getPosition().equals(CCPoint(c.originX, 51 * c.factor)));
        EXPECT_TRUE(label(StatsLabels::draws())->getPosition().equals(CCPoint(c.originX, 34 * c.factor)));
        EXPECT_TRUE(label(StatsLabels::spf())->getPosition().equals(CCPoint(c.originX, 17 * c.factor)));
        EXPECT_TRUE(label(StatsLabels::fps())->getPosition().equals(CCPoint(c.originX, 0)));
        // An empty text in the default face at 48; the figures from their corner.
        EXPECT_STREQ("", custom->getString());
        EXPECT_STREQ("", custom->getFontName());
        EXPECT_FLOAT_EQ(48, custom->getFontSize());
        EXPECT_EQ("000|00.0|0.000", figures());
        EXPECT_TRUE(label(StatsLabels::fps())->getAnchorPoint().equals(CCPointZero));
    }
}

TEST_F(DirectorStatsTest, FiguresRefreshEveryHalfSecondOfFrameTime) {
    CCDirector* director = CCDirector::sharedDirector();
    director->setFixedDeltaTime(0.125f);
    for (int i = 0; i < 3; ++i) scene->addChild(square(100 + 10 * i, 200, 4));
    director->setDisplayStats(true);
    // 0.5 s is not yet more than half a second.
    for (int frame = 1; frame <= 4; ++frame) drawLarge();
    EXPECT_EQ("000|00.0|0.000", figures());
    drawLarge();
    // Three draws this frame, 5 frames in 0.625 s, 0.125 s each.
    EXPECT_EQ("   3|8.0|0.125", figures());
    // The draw count starts again every frame: still 3, not 15.
    scene->addChild(square(140, 200, 4));
    for (int frame = 1; frame <= 4; ++frame) drawLarge();
    EXPECT_EQ("   3|8.0|0.125", figures());
    drawLarge();
    EXPECT_EQ("   4|8.0|0.125", figures());

    // Hidden, nothing is counted; shown again, the next refresh comes after
    // another half second.
    director->setDisplayStats(false);
    director->setFixedDeltaTime(0.25f);
    for (int frame = 1; frame <= 10; ++frame) drawLarge();
    EXPECT_EQ("   4|8.0|0.125", figures());
    director->setDisplayStats(true);
    drawLarge();
    drawLarge();
    EXPECT_EQ("   4|8.0|0.125", figures());
    drawLarge();
    EXPECT_EQ("   4|4.0|0.250", figures());
}

TEST_F(DirectorStatsTest, FiguresDrawOverTheCustomLabelInOrder) {
    CCDirector* director = CCDirector::sharedDirector();
    director->setFixedDeltaTime(0.01f);  // no refresh in this test's frames
    director->setDisplayStats(true);
    // The same "0" at the same place in each label, each in its own colour;
    // the one drawn last shows.
    struct Layer {
        CCLabelTTF* label;
        ccColor3B color;
    };
    const Layer layers[] = {
        {director->getCustomLabel(), ccc3(255, 255, 0)},
        {label(StatsLabels::draws()), ccc3(255, 0, 0)},
        {label(StatsLabels::fps()), ccc3(0, 255, 0)},
        {label(StatsLabels::spf()), ccc3(0, 0, 255)},
    };
    for (const Layer& layer : layers) {
        layer.label->setString("0");
        layer.label->setFontSize(40);
        layer.label->setAnchorPoint(CCPointZero);
        layer.label->setPosition(40, 100);
        layer.label->setColor(layer.color);
        layer.label->setVisible(false);
    }
    // The pixels the glyph covers whole.
    layers[0].label->setVisible(true);
    drawLarge();
    std::vector<std::pair<int, int>> whole;
    for (int y = 100; y < 160; ++y) {
        for (int x = 40; x < 80; ++x) {
            if (near(Pixel{255, 255, 0, 255}, pixel(x, y))) whole.emplace_back(x, y);
        }
    }
    ASSERT_GT(whole.size(), 20u);
    for (const Layer& layer : layers) layer.label->setVisible(true);
    for (int top = 3; top >= 0; --top) {
        SCOPED_TRACE(top);
        drawLarge();
        const ccColor3B c = layers[top].color;
        for (auto [x, y] : whole) {
            ASSERT_TRUE(near(Pixel{c.r, c.g, c.b, 255}, pixel(x, y))) << x << "," << y;
        }
        layers[top].label->setVisible(false);
    }
}

TEST_F(DirectorStatsTest, TheCustomLabelDrawsWhileEmpty) {
    CCDirector* director = CCDirector::sharedDirector();
    CCLabelTTF* custom = director->getCustomLabel();
    ASSERT_NE(nullptr, custom);
    // Its content is 0 x 0: the child stands at the label's position.
    custom->addChild(square(0, 0, 10));
    drawLarge();
    EXPECT_TRUE(near(Pixel{0, 0, 0, 255}, pixel(5, 56)));
    director->setDisplayStats(true);
    drawLarge();
    EXPECT_TRUE(near(Pixel{255, 255, 255, 255}, pixel(5, 56)));

    // A text set by a script shows there.
    custom->setString("custom");
    custom->setColor(ccc3(255, 0, 0));
    custom->setAnchorPoint(CCPointZero);
    custom->setPosition(0, 200);
    drawLarge();
    const engine_testing::GLBox ink = boxWhere([](const Pixel& p) { return p.r > 128 && p.g < 64; });
    EXPECT_GE(ink.bottom, 200);
    EXPECT_GT(ink.width(), 60);
}

TEST_F(DirectorStatsTest, LabelsAreMadeWhenFirstDrawnOrAskedFor) {
    CCDirector* director = CCDirector::sharedDirector();
    // Frames without the display make no label and start no text engine.
    view_->setDesignResolutionSize(160, 320, kResolutionExactFit);
    text::shutdownTextEngine();
    drawLarge();
    drawLarge();
    EXPECT_EQ(nullptr, label(StatsLabels::fps()));
    EXPECT_FALSE(text::textEngineStarted());

    // The first frame with the display makes all four, for the design size
    // of that moment.
    view_->setDesignResolutionSize(80, 640, kResolutionExactFit);
    director->setDisplayStats(true);
    drawLarge();
    ASSERT_NE(nullptr, label(StatsLabels::fps()));
    EXPECT_TRUE(label(StatsLabels::draws())->getPosition().equals(CCPoint(0, 68)));
    CCLabelTTF* custom = director->getCustomLabel();
    ASSERT_NE(nullptr, custom);
    EXPECT_TRUE(custom->getPosition().equals(CCPoint(0, 102)));
    // Asking again, or drawing again, keeps them.
    drawLarge();
    EXPECT_EQ(custom, director->getCustomLabel());
}

TEST_F(DirectorStatsTest, LabelsAreReplacedAndReleased) {
    CCDirector* director = CCDirector::sharedDirector();
    // Each new design size or content scale factor makes the labels again.
    CCLabelTTF* first = director->getCustomLabel();
    first->retain();
    view_->setDesignResolutionSize(160, 640, kResolutionExactFit);
    CCLabelTTF* second = director->getCustomLabel();
    EXPECT_NE(first, second);
    EXPECT_EQ(1u, first->retainCount());
    first->release();
    second->retain();
    director->setContentScaleFactor(2);
    director->setContentScaleFactor(1);
    EXPECT_NE(second, director->getCustomLabel());
    EXPECT_EQ(1u, second->retainCount());
    second->release();

    // Ending the director releases them.
    CCLabelTTF* last = director->getCustomLabel();
    last->retain();
    director->end();
    director->mainLoop();
    EXPECT_EQ(nullptr, director->getCustomLabel());
    EXPECT_EQ(1u, last->retainCount());
    last->release();

    // So does a director's destruction.
    auto* other = new CCDisplayLinkDirector();
    other->init();
    EXPECT_EQ(nullptr, other->getCustomLabel());
    other->setOpenGLView(view_);
    CCLabelTTF* owned = other->getCustomLabel();
    ASSERT_NE(nullptr, owned);
    owned->retain();
    other->release();
    EXPECT_EQ(1u, owned->retainCount());
    owned->release();
}

}  // namespace
