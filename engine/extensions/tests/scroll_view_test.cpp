// The extensions' scroll view: offsets and their bounds, animated offsets
// and zooms stepped by the scheduler's fixed dt, drags through the view's
// touch entry points with the deceleration worked frame by frame, bounces,
// directions and the clipping drawn headless.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/CCLayer.h"
#include "engine/extensions/CCScrollView.h"
#include "scroll_fixture.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

class Counter : public CCScrollViewDelegate {
public:
    void scrollViewDidScroll(CCScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(CCScrollView*) override { ++zooms; }
    int scrolls = 0;
    int zooms = 0;
};

class ScrollViewTest : public scroll_testing::SceneFixture {
protected:
    // A view of 100 x 100 at (50, 50) of the screen over a container of the
    // size, at offset (0, 0).
    CCScrollView* makeView(CCSize content) {
        CCScrollView* v = CCScrollView::create(CCSize(100, 100));
        v->setPosition(CCPoint(50, 50));
        v->setContentSize(content);
        v->setDelegate(&counter);
        scene->addChild(v);
        return v;
    }
    Counter counter;
};

void expectOffset(CCScrollView* v, float x, float y) {
    const CCPoint at = v->getContentOffset();
    EXPECT_NEAR(x, at.x, 1e-3) << "y " << at.y;
    EXPECT_NEAR(y, at.y, 1e-3) << "x " << at.x;
}

TEST_F(ScrollViewTest, CreatedWithTheEnginesDefaults) {
    CCScrollView* v = CCScrollView::create();
    EXPECT_EQ(200, v->getViewSize().width);
    EXPECT_EQ(kCCScrollViewDirectionBoth, v->getDirection());
    EXPECT_TRUE(v->isBounceable());
    EXPECT_TRUE(v->isClippingToBounds());
    EXPECT_TRUE(v->isTouchEnabled());
    ASSERT_NE(nullptr, v->getContainer());
    // Children go into the container; the content size is the container's.
    CCNode* child = CCNode::create();
    v->addChild(child);
    EXPECT_EQ(v->getContainer(), child->getParent());
    v->setContentSize(CCSize(30, 40));
    EXPECT_EQ(40, v->getContainer()->getContentSize().height);
    EXPECT_EQ(40, v->getContentSize().height);
    CCLayer* other = CCLayer::create();
    v->setContainer(other);
    EXPECT_EQ(other, v->getContainer());
    EXPECT_EQ(v, other->getParent());
    v->setContainer(nullptr);
    EXPECT_EQ(other, v->getContainer());
}

TEST_F(ScrollViewTest, OffsetsWithinTheBoundsUnlessBounceable) {
    struct Row {
        const char* what;
        CCSize content;
        bool bounceable;
        CCPoint asked, expected;
    } rows[] = {
        {"inside", {300, 200}, false, {-50, -20}, {-50, -20}},
        {"past the maximum", {300, 200}, false, {10, 5}, {0, 0}},
        {"past the minimum", {300, 200}, false, {-500, -500}, {-200, -100}},
        {"bouncing: as asked", {300, 200}, true, {-500, 30}, {-500, 30}},
        {"a container smaller than the view rests at the corner", {50, 40}, false, {20, -20}, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CCScrollView* v = makeView(row.content);
        v->setBounceable(row.bounceable);
        expectOffset(v, 0, 0);
        EXPECT_EQ(100 - row.content.width, v->minContainerOffset().x);
        EXPECT_EQ(100 - row.content.height, v->minContainerOffset().y);
        EXPECT_EQ(0, v->maxContainerOffset().x);
        counter.scrolls = 0;
        v->setContentOffset(row.asked);
        expectOffset(v, row.expected.x, row.expected.y);
        EXPECT_EQ(1, counter.scrolls);
        v->removeFromParent();
    }
}

TEST_F(ScrollViewTest, AnimatedOffsetsAndZoomsStepWithTheScheduler) {
    CCScrollView* v = makeView(CCSize(300, 200));
    // Over 0.15 s, linear from the start; the scheduler's timer starts on
    // the frame after it is set, so step n is frame n + 1.
    v->setContentOffset(CCPoint(-60, 0), true);
    expectOffset(v, 0, 0);
    frame(3);
    expectOffset(v, -60 * (2 * kStep / 0.15f), 0);
    frame(4);
    expectOffset(v, -60, 0);
    counter.scrolls = 0;
    frame(2);
    EXPECT_EQ(0, counter.scrolls) << "stopped once there";
    // A view that does not bounce slides only as far as its bounds.
    v->setBounceable(false);
    v->setContentOffset(CCPoint(-500, 0), true);
    frame(6);
    expectOffset(v, -200, 0);
    v->setBounceable(true);
    v->setContentOffset(CCPoint(-60, 0));

    v->setContentOffsetInDuration(CCPoint(-60, -90), 0.5f);
    frame(7);
    expectOffset(v, -60, -90 * (6 * kStep / 0.5f));
    frame(10);
    expectOffset(v, -60, -90);

    // Zoom about the view's centre: the container's point under it stays.
    v->setContentOffset(CCPoint(0, 0));
    counter.zooms = 0;
    v->setZoomScale(2);
    EXPECT_EQ(2, v->getZoomScale());
    expectOffset(v, -50, -50);
    EXPECT_EQ(1, counter.zooms);
    v->setMaxScale(1.5f);
    v->setMinScale(0.5f);
    v->setZoomScale(3);
    EXPECT_EQ(1.5f, v->getZoomScale());
    v->setZoomScale(0.1f);
    EXPECT_EQ(0.5f, v->getZoomScale());
    EXPECT_EQ(100 - 300 * 0.5f, v->minContainerOffset().x);
    v->setZoomScale(1.5f, true);
    frame(3);
    EXPECT_NEAR(0.5f + (2 * kStep / 0.15f), v->getZoomScale(), 1e-4);
    frame(4);
    EXPECT_EQ(1.5f, v->getZoomScale());
    v->setZoomScaleInDuration(1.0f, 0.5f);
    frame(16);
    EXPECT_EQ(1.0f, v->getZoomScale());
}

TEST_F(ScrollViewTest, ADragMovesAlongItsDirectionAndDecelerates) {
    CCScrollView* v = makeView(CCSize(100, 1000));
    v->setDirection(kCCScrollViewDirectionVertical);
    v->setContentOffset(CCPoint(0, -900));
    begin(100, 100);
    EXPECT_TRUE(v->isDragging());
    move(103, 104);
    EXPECT_FALSE(v->isTouchMoved()) << "under the threshold";
    move(100, 110);
    EXPECT_TRUE(v->isTouchMoved());
    expectOffset(v, 0, -900);  // no jump by the threshold
    move(130, 130);
    expectOffset(v, 0, -880);  // across is not the direction
    end(130, 130);
    EXPECT_FALSE(v->isDragging());
    EXPECT_FALSE(v->isTouchMoved());

    // Each frame moves by the last move's distance, 95% of it the next.
    float at = -880;
    float distance = 20;
    int frames = 0;
    while (std::fabs(distance) > 1) {
        at += distance;
        distance *= 0.95f;
        ++frames;
    }
    frame(frames);  // the first frame starts the timer
    EXPECT_LT(v->getContentOffset().y, at - 0.5f);
    frame(1);
    expectOffset(v, 0, at);
    frame(3);
    expectOffset(v, 0, at);  // stopped, within bounds
}

TEST_F(ScrollViewTest, BouncesBackOrStopsAtTheBounds) {
    struct Row {
        const char* what;
        bool bounceable;
        CCScrollViewDirection direction;
        CCPoint drag;        // the move after the threshold, from (110, 110)
        CCPoint whileHeld;   // the offset while the touch holds
    } rows[] = {
        {"bounceable: follows past the top, then back", true, kCCScrollViewDirectionBoth, {0, 15}, {0, 15}},
        {"not bounceable: held at the bound", false, kCCScrollViewDirectionBoth, {0, 15}, {0, 0}},
        {"no direction: never moves", true, kCCScrollViewDirectionNone, {-30, -30}, {0, 0}},
        {"horizontal: only across", true, kCCScrollViewDirectionHorizontal, {-30, -30}, {-30, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CCScrollView* v = makeView(CCSize(300, 300));
        v->setBounceable(row.bounceable);
        v->setDirection(row.direction);
        begin(100, 100);
        move(110, 110);
        move(110 + row.drag.x, 110 + row.drag.y);
        expectOffset(v, row.whileHeld.x, row.whileHeld.y);
        end(110 + row.drag.x, 110 + row.drag.y);
        frame(30);
        const CCPoint rest = v->getContentOffset();
        EXPECT_LE(rest.y, 0);
        EXPECT_GE(rest.y, -200);
        EXPECT_LE(rest.x, 0);
        EXPECT_GE(rest.x, -200);
        v->removeFromParent();
    }
}

TEST_F(ScrollViewTest, TwoTouchesPinchTheZoomAboutTheirMiddle) {
    CCScrollView* v = makeView(CCSize(300, 300));
    begin(80, 100, 0);
    begin(120, 100, 1);
    EXPECT_FALSE(v->isDragging());
    move(160, 100, 1);  // twice as far apart: twice the zoom about (100, 100)
    EXPECT_EQ(2, v->getZoomScale());
    expectOffset(v, -50, -50);
    EXPECT_EQ(1, counter.zooms);
    move(120, 100, 1);  // as far apart as at the start: back to 1
    EXPECT_EQ(1, v->getZoomScale());
    end(80, 100, 0);
    end(120, 100, 1);
    frame(10);
    EXPECT_EQ(1, v->getZoomScale());
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewAreNotClaimed) {
    CCScrollView* v = makeView(CCSize(300, 300));
    begin(40, 100);
    EXPECT_FALSE(v->isDragging());
    end(40, 100);
    v->setVisible(false);
    begin(100, 100);
    EXPECT_FALSE(v->isDragging());
    end(100, 100);
    v->setVisible(true);
    v->setTouchEnabled(false);
    begin(100, 100);
    EXPECT_FALSE(v->isDragging());
    end(100, 100);
}

TEST_F(ScrollViewTest, ClipsItsContainerToTheView) {
    CCScrollView* v = makeView(CCSize(300, 300));
    v->addChild(CCLayerColor::create(ccc4(255, 0, 0, 255), 300, 300));
    frame();
    const auto inside = pixel(100, 100);
    const auto right = pixel(170, 100);
    EXPECT_EQ(255, inside.r);
    EXPECT_EQ(0, right.r);
    EXPECT_EQ(0, pixel(100, 160).r);
    v->setClippingToBounds(false);
    frame();
    EXPECT_EQ(255, pixel(170, 100).r);
    EXPECT_EQ(0, pixel(40, 40).r);
}

}  // namespace
