// Scroll and page views driven by touches through the view and by the
// scheduler's fixed dt: when a drag on a child is taken over (at and just
// past each threshold), the direct-touch rule at 45 and 135 degrees, the
// inertia threshold, page turns at a quarter of the width, and the views'
// events with their argument counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/UIPageView.h"
#include "engine/gui/UIScrollView.h"
#include "touch_fixture.h"

using namespace cocos2d;
using namespace cocos2d::ui;
using gui_testing::button;
using gui_testing::Log;

namespace {

class ScrollTouchTest : public gui_testing::TouchFixture {
protected:
    // A vertical view 100 x 100 at (50, 50) over an inner container
    // 100 x 300 (at -200: its top shows); the child "c" 100 x 30 at the
    // inner container's y 250, so on screen y 100..130.
    ScrollView* scrollWithChild() {
        ScrollView* view = ScrollView::create();
        view->setName("sv");
        view->setSize(CCSize(100, 100));
        view->setPosition(CCPoint(50, 50));
        view->setInnerContainerSize(CCSize(100, 300));
        view->registerScriptHandler(1);
        group->addWidget(view);
        button("c", 0, 250, 100, 30, view);
        frame();
        clearLog();
        return view;
    }
    // A page view 200 x 100 at (0, 0) of two pages; page 0 holds the child
    // "c" 100 x 90 at (50, 5).
    PageView* pagesWithChild() {
        PageView* view = PageView::create();
        view->setName("pv");
        view->setSize(CCSize(200, 100));
        view->registerScriptHandler(1);
        for (int i = 0; i < 2; ++i) view->addPage(Layout::create());
        button("c", 50, 5, 100, 90, view->getPage(0));
        group->addWidget(view);
        frame();
        clearLog();
        return view;
    }
};

TEST_F(ScrollTouchTest, AChildDragIsTakenOverPastTheThreshold) {
    struct Row {
        const char* what;
        int offset;           // setChildFocusCancelOffset, -1 to keep 15
        CCPoint offsetPoint;  // setChildFocusCancelOffsetPoint
        CCPoint by;           // the move from the press at (100, 110)
        bool takenOver;
    } rows[] = {
        {"a drag of 15 keeps the child", -1, {0, 0}, {0, 15}, false},
        {"15.1 takes it over", -1, {0, 0}, {0, 15.1f}, true},
        {"the distance counts, not an axis", -1, {0, 0}, {-11, 11}, true},
        {"offset 0: any move takes it over", 0, {0, 0}, {0, 0.5f}, true},
        {"offset 0: a move that stays does not", 0, {0, 0}, {0, 0}, false},
        {"point (20, 0): a purely horizontal drag never", -1, {20, 0}, {40, 0}, false},
        {"point (20, 0): past 20 across and any way up", -1, {20, 0}, {21, 0.5f}, true},
        {"point (20, 0): exactly 20 across does not", -1, {20, 0}, {-20, 5}, false},
        {"point (0, 10): both axes must pass", -1, {0, 10}, {0.5f, 10.5f}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        group->clear();
        ScrollView* view = scrollWithChild();
        if (row.offset >= 0) view->setChildFocusCancelOffset(row.offset);
        view->setChildFocusCancelOffsetPoint(row.offsetPoint);
        const CCPoint start(100, 110);
        const CCPoint to = start + row.by;
        begin(start.x, start.y);
        move(to.x, to.y);
        end(to.x, to.y);
        Log expected = {"sv pushDown/2/Widget", "c pushDown/2/Widget"};
        if (row.takenOver) {
            // The view scrolls (its "scrolling" first), then says "move".
            expected.insert(expected.end(), {"sv scrolling/5", "sv move/2/Widget"});
        }
        expected.insert(expected.end(), {"c move/2/Widget", "sv releaseUp/2/Widget",
                                         row.takenOver ? "c cancelUp/2/Widget" : "c releaseUp/2/Widget"});
        EXPECT_EQ(expected, log());
        EXPECT_FLOAT_EQ(row.takenOver ? -200 + row.by.y : -200, view->getInnerContainer()->getPositionY());
    }
}

TEST_F(ScrollTouchTest, ATakenOverChildIsTakenOverAgainOnEachMove) {
    ScrollView* view = scrollWithChild();
    begin(100, 110);
    move(100, 130);  // past 15: taken over, the view scrolls 20 (c now 120..150)
    move(100, 124);  // over c and within 15 of the start: the child's own again
    EXPECT_FLOAT_EQ(-180, view->getInnerContainer()->getPositionY());
    EXPECT_TRUE(group->getWidgetByName("c")->isFocused());
    end(100, 124);
    EXPECT_EQ((Log{"sv pushDown/2/Widget", "c pushDown/2/Widget", "sv scrolling/5", "sv move/2/Widget",
                   "c move/2/Widget", "c move/2/Widget", "sv releaseUp/2/Widget", "c releaseUp/2/Widget"}),
              log());
}

TEST_F(ScrollTouchTest, APageViewTakesOverBelowItsLimits) {
    PageView* view = pagesWithChild();
    view->setChildFocusCancelOffsetLimit(CCPoint(0, 30));
    Layout* page = view->getPage(0);
    begin(100, 50);
    move(90, 79);  // dx 10 > 5, dy 29 < 30: the pages follow
    EXPECT_FLOAT_EQ(-10, page->getPositionX());
    move(80, 80);  // dy 30: not below the limit, nothing moves
    EXPECT_FLOAT_EQ(-10, page->getPositionX());
    EXPECT_TRUE(group->getWidgetByName("c")->isFocused());
    move(70, 60);  // dy back below 30: they follow again, by the move since the last
    EXPECT_FLOAT_EQ(-30, page->getPositionX());
    EXPECT_FALSE(group->getWidgetByName("c")->isFocused());
    end(70, 60);
    // The page view says nothing of its own for a child's touch.
    EXPECT_EQ(
        (Log{"c pushDown/2/Widget", "c move/2/Widget", "c move/2/Widget", "c move/2/Widget", "c cancelUp/2/Widget"}),
        log());
    // The limit on x caps the travel too.
    view->setChildFocusCancelOffsetLimit(CCPoint(40, 0));
    frame(10);
    begin(100, 50);
    move(61, 50);  // dx 39: follows
    EXPECT_FLOAT_EQ(-39, page->getPositionX());
    move(55, 50);  // dx 45: past the limit
    EXPECT_FLOAT_EQ(-39, page->getPositionX());
    end(55, 50);
}

class DirectTouchTest : public ScrollTouchTest {
protected:
    // An outer page view 200 x 200 of two pages; page 0 holds a vertical
    // scroll view filling it, over an inner container 200 x 400, with the
    // direct-touch rule on.
    void SetUp() override {
        ScrollTouchTest::SetUp();
        pages = PageView::create();
        pages->setName("pv");
        pages->setSize(CCSize(200, 200));
        pages->registerScriptHandler(1);
        pages->addPage(Layout::create());
        pages->addPage(Layout::create());
        inner = ScrollView::create();
        inner->setName("sv");
        inner->setSize(CCSize(200, 200));
        inner->setInnerContainerSize(CCSize(200, 400));
        inner->setDirtectTouchDirection(true);
        pages->getPage(0)->addChild(inner);
        group->addWidget(pages);
        frame();
    }
    float innerY() { return inner->getInnerContainer()->getPositionY(); }
    float pageX() { return pages->getPage(0)->getPositionX(); }

    PageView* pages = nullptr;
    ScrollView* inner = nullptr;
};

TEST_F(DirectTouchTest, TheFirstMoveDecidesWhoseDragItIs) {
    struct Row {
        const char* what;
        CCPoint first;  // the first move from (100, 100)
        bool vertical;
    } rows[] = {
        {"45 degrees: this view's", {10, 10}, true},
        {"135 degrees: this view's", {-10, 10}, true},
        {"-45 degrees: this view's", {10, -10}, true},
        {"-135 degrees: this view's", {-10, -10}, true},
        {"straight up", {0, 10}, true},
        {"just under 45 degrees: the parent's", {10, 9.9f}, false},
        {"straight left: the parent's", {-10, 0}, false},
        {"a move of no length counts as horizontal", {0, 0}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        pages->scrollToPage(0);
        frame(10);
        inner->jumpToPercentVertical(50);
        const float startY = innerY();
        begin(100, 100);
        move(100 + row.first.x, 100 + row.first.y);
        // A second move, straight down by 20, keeps the first move's verdict.
        move(100 + row.first.x, 80 + row.first.y);
        if (row.vertical) {
            EXPECT_FLOAT_EQ(startY + row.first.y - 20, innerY());
            EXPECT_FLOAT_EQ(0, pageX());
        } else {
            EXPECT_FLOAT_EQ(startY, innerY());
            EXPECT_FLOAT_EQ(row.first.x < -5 ? row.first.x : 0, pageX());
        }
        end(100 + row.first.x, 80 + row.first.y);
    }
}

TEST_F(DirectTouchTest, AHorizontalDragTurnsTheOuterPages) {
    const float startY = innerY();
    begin(150, 100);
    move(90, 100);  // straight left by 60: the page view's
    EXPECT_FLOAT_EQ(startY, innerY());
    EXPECT_FLOAT_EQ(-60, pageX());
    end(90, 100);
    clearLog();
    frame(10);
    EXPECT_EQ(1, pages->getCurPageIndex());
    EXPECT_EQ((Log{"pv turning/4"}), log());
    EXPECT_EQ("turning <CCObject> PageView 1", script->calls.back().text());
}

TEST_F(ScrollTouchTest, InertiaStartsFromAFlickOf40Points) {
    for (float distance : {39.9f, 40.0f}) {
        SCOPED_TRACE(distance);
        group->clear();
        ScrollView* view = ScrollView::create();
        view->setSize(CCSize(100, 100));
        view->setPosition(CCPoint(50, 50));
        view->setInnerContainerSize(CCSize(100, 1000));
        group->addWidget(view);
        frame();
        begin(100, 100);
        frame();  // a press longer than 0.016 s
        move(100, 100 + distance);
        end(100, 100 + distance);
        const float released = view->getInnerContainer()->getPositionY();
        EXPECT_FLOAT_EQ(-900 + distance, released);
        frame(3);
        if (distance < 40) {
            EXPECT_FLOAT_EQ(released, view->getInnerContainer()->getPositionY()) << "no inertia";
        } else {
            EXPECT_GT(view->getInnerContainer()->getPositionY(), released) << "it slides on";
        }
    }
}

TEST_F(ScrollTouchTest, InertiaNeedsAPressLongerThanAFrameOf60) {
    ScrollView* view = ScrollView::create();
    view->setSize(CCSize(100, 100));
    view->setInnerContainerSize(CCSize(100, 1000));
    group->addWidget(view);
    frame();
    begin(50, 50);
    move(50, 150);
    end(50, 150);  // no frame passed while pressed
    const float released = view->getInnerContainer()->getPositionY();
    frame(3);
    EXPECT_FLOAT_EQ(released, view->getInnerContainer()->getPositionY());
}

TEST_F(ScrollTouchTest, PagesTurnFromAQuarterOfTheWidth) {
    struct Row {
        const char* what;
        int startPage;
        float shift;  // the pages moved by this before the touch
        float from;   // the touch's x (at y 50), beside the child
        float drag;
        int endPage;
        Log events;  // after the release, over the next frames
    } rows[] = {
        {"a quarter to the left turns to the next page", 0, 0, 175, -50, 1, {"pv turning/4"}},
        {"just short of a quarter comes back, turning unchanged", 0, 0, 175, -49, 0, {"pv turning/4"}},
        {"a quarter to the right turns to the previous page", 1, 0, 110, 50, 0, {"pv turning/4"}},
        {"a tap turns to its own page on the next frame", 0, 0, 175, 0, 0, {"pv turning/4"}},
        // The last page cannot be dragged past the view's edge, nor the first.
        {"dragged past its end, the last page stays", 1, 0, 175, -60, 1, {"pv turning/4"}},
        {"a last page standing a quarter out snaps back at once", 1, -60, 30, 0, 1, {}},
        {"a first page standing a quarter out snaps back at once", 0, 60, 30, 0, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        group->clear();
        PageView* view = pagesWithChild();
        view->scrollToPage(row.startPage);
        frame(10);
        for (CCObject* page : view->getPages()->objects()) {
            Widget* w = static_cast<Widget*>(page);
            w->setPositionX(w->getPositionX() + row.shift);
        }
        clearLog();
        begin(row.from, 50);
        if (row.drag != 0) move(row.from + row.drag, 50);
        end(row.from + row.drag, 50);
        Log touchEvents = {"pv pushDown/2/Widget"};
        if (row.drag != 0) touchEvents.push_back("pv move/2/Widget");
        touchEvents.push_back("pv releaseUp/2/Widget");
        EXPECT_EQ(touchEvents, log());
        if (row.events.empty()) {
            EXPECT_NEAR(0, view->getPage(row.endPage)->getPositionX(), 1e-3) << "at once";
        }
        clearLog();
        if (row.drag == 0 && row.shift == 0) {
            frame();
            EXPECT_EQ(row.events, log()) << "on the next frame";
        }
        frame(10);
        EXPECT_EQ(row.events, log());
        EXPECT_EQ(row.endPage, view->getCurPageIndex());
        EXPECT_NEAR(0, view->getPage(row.endPage)->getPositionX(), 1e-3);
        if (!row.events.empty()) {
            EXPECT_EQ("turning <CCObject> PageView " + std::to_string(row.endPage), script->calls.back().text());
        }
    }
}

TEST_F(ScrollTouchTest, ADragOnTheViewScrollsAndBouncesBack) {
    ScrollView* view = scrollWithChild();
    view->setBounceEnabled(true);
    // Down past the top: the inner container follows, then bounces back.
    begin(100, 80);
    move(100, 60);
    end(100, 60);
    EXPECT_FLOAT_EQ(-220, view->getInnerContainer()->getPositionY());
    frame(20);
    EXPECT_FLOAT_EQ(-200, view->getInnerContainer()->getPositionY());
    // Its own drag: "move" before the step; the edge found at release, the
    // bounce's end when it is back.
    EXPECT_EQ((Log{"sv pushDown/2/Widget", "sv move/2/Widget", "sv scrolling/5", "sv releaseUp/2/Widget",
                   "sv scrollToTop/2/ScrollView", "sv bounceTop/2/ScrollView"}),
              log());
}

}  // namespace
