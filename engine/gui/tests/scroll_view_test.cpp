// Scroll and page views moving by themselves, stepped by the scheduler with
// a fixed dt: the events of an auto-scroll, culling when it comes to rest,
// page turns, and the views' child lists.
#include <gtest/gtest.h>

#include <string>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCScheduler.h"
#include "engine/gui/UIListView.h"
#include "engine/gui/UIPageView.h"
#include "engine/gui/UIScrollView.h"
#include "script_recorder.h"

using namespace cocos2d;
using namespace cocos2d::ui;
using gui_testing::ScopedScriptRecorder;

namespace {

constexpr float kStep = 1.0f / 30;

class ScrollViewTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (Widget* w : entered) w->onExit();
        entered.clear();
        CCPoolManager::sharedPoolManager()->pop();
    }
    // Runs the widget as if on screen: its update is scheduled.
    void enter(Widget* w) {
        w->onEnter();
        entered.push_back(w);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) CCDirector::sharedDirector()->getScheduler()->update(kStep);
    }
    // A vertical view 100 x 100 with an inner container 100 x 400.
    static ScrollView* tallView() {
        ScrollView* view = ScrollView::create();
        view->setSize(CCSize(100, 100));
        view->setInnerContainerSize(CCSize(100, 400));
        return view;
    }
    std::vector<Widget*> entered;
};

TEST_F(ScrollViewTest, TheInnerContainerStartsAtTheTopAndNeverSmallerThanTheView) {
    ScrollView* view = tallView();
    EXPECT_EQ(CCPoint(0, -300), view->getInnerContainer()->getPosition());
    view->setInnerContainerSize(CCSize(50, 50));
    EXPECT_EQ(CCSize(100, 100), view->getInnerContainerSize());
    EXPECT_EQ(CCPoint(0, 0), view->getInnerContainer()->getPosition());
}

// Percentages inside the view are of the view seen, not of the container
// that scrolls; a container taken out of its view uses its own size.
TEST_F(ScrollViewTest, ChildrenSizedByPercentFollowTheViewNotTheInnerContainer) {
    ScrollView* view = tallView();
    Widget* child = Widget::create();
    child->ignoreContentAdaptWithSize(false);
    child->setSizeType(SIZE_PERCENT);
    child->setSizePercent(CCPoint(0.5f, 0.5f));
    view->addChild(child);
    enter(view);
    EXPECT_EQ(CCSize(50, 50), child->getSize());
    Layout* inner = view->getInnerContainer();
    ASSERT_NE(nullptr, dynamic_cast<ScrollInnerContainer*>(inner));
    view->removeChild(inner, true);
    EXPECT_EQ(CCSize(100, 400), inner->getLayoutSize());
}

TEST_F(ScrollViewTest, ScrollToTopRaisesStopsAroundOneStepPerFrame) {
    ScopedScriptRecorder script;
    ScrollView* view = tallView();
    // Entering lays the view out again, from the top: jump afterwards.
    enter(view);
    view->jumpToBottom();
    view->registerScriptHandler(7);
    view->scrollToTop(0.5f, false);
    // At once: the stop of the auto-scroll the start replaces, where it was.
    ASSERT_EQ(1u, script->calls.size());
    EXPECT_EQ("scrolling <CCObject> ScrollView 0 0", script->calls[0].text());
    EXPECT_EQ(7, script->calls[0].handler);
    frames(40);
    // Then one "scrolling" a frame (before the step moves it), the edge at
    // arrival, and the stop where it arrived.
    const auto& calls = script->calls;
    ASSERT_GE(calls.size(), 4u);
    size_t steps = 0;
    float lastY = 1;
    for (size_t i = 1; i + 2 < calls.size(); ++i) {
        ASSERT_EQ(5u, calls[i].args.size()) << calls[i].text();
        EXPECT_EQ("scrolling", calls[i].args[0]);
        const float y = std::stof(calls[i].args[4]);
        EXPECT_LT(y, lastY);
        lastY = y;
        ++steps;
    }
    EXPECT_NEAR(15, static_cast<double>(steps), 1) << "300 points at 600 a second, 30 frames a second";
    EXPECT_EQ("scrollToTop <ScrollView>", calls[calls.size() - 2].text());
    EXPECT_EQ("scrolling <CCObject> ScrollView 0 -300", calls.back().text());
    EXPECT_EQ(CCPoint(0, -300), view->getInnerContainer()->getPosition());
    // Nothing more once it rests.
    const size_t count = calls.size();
    frames(5);
    EXPECT_EQ(count, calls.size());
}

TEST_F(ScrollViewTest, WithoutAHandlerOnlyTheNativeListenerHears) {
    struct Listener : CCObject {
        void onEvent(CCObject*, ScrollviewEventType type) { types.push_back(type); }
        std::vector<ScrollviewEventType> types;
    } listener;
    ScopedScriptRecorder script;
    ScrollView* view = tallView();
    enter(view);
    view->addEventListenerScrollView(&listener, scrollvieweventselector(Listener::onEvent));
    view->scrollToBottom(0.1f, true);
    frames(10);
    EXPECT_TRUE(script->calls.empty());
    ASSERT_FALSE(listener.types.empty());
    EXPECT_EQ(SCROLLVIEW_EVENT_SCROLLING, listener.types.front());
}

TEST_F(ScrollViewTest, CullingRunsWhenScrollingComesToRest) {
    ScrollView* view = tallView();
    enter(view);
    // 10 x 10 at the inner container's y 350: with the inner container at
    // -100 it is 150 above the view's top edge.
    Widget* far = Widget::create();
    far->ignoreContentAdaptWithSize(false);
    far->setSize(CCSize(10, 10));
    far->setAnchorPoint(CCPointZero);
    far->setPosition(CCPoint(0, 350));
    view->addChild(far);
    EXPECT_TRUE(far->isVisible());
    view->scrollToPercentVertical(200.0f / 3, 0.2f, false);
    EXPECT_TRUE(far->isVisible()) << "culled where it started: 50 above the bottom";
    frames(3);
    EXPECT_TRUE(far->isVisible()) << "no culling while it moves";
    frames(20);
    EXPECT_NEAR(-100, view->getInnerContainer()->getPositionY(), 1e-3);
    EXPECT_FALSE(far->isVisible());
    view->scrollToTop(0.2f, false);
    frames(20);
    EXPECT_TRUE(far->isVisible());
    // A jump moves without culling; a script can ask for it.
    view->jumpToPercentVertical(200.0f / 3);
    EXPECT_TRUE(far->isVisible());
    view->checkChildrenVisibility();
    EXPECT_FALSE(far->isVisible());
    // Without clipping nothing changes.
    view->setClippingEnabled(false);
    far->setVisible(true);
    view->scrollToTop(0.2f, false);
    frames(20);
    view->jumpToPercentVertical(200.0f / 3);
    view->checkChildrenVisibility();
    EXPECT_TRUE(far->isVisible());
}

TEST_F(ScrollViewTest, ChildrenLiveInTheInnerContainer) {
    ScrollView* view = tallView();
    Widget* child = Widget::create();
    child->setName("child");
    view->addChild(child);
    EXPECT_EQ(view->getInnerContainer(), child->getParent());
    EXPECT_EQ(1u, view->getChildrenCount());
    EXPECT_EQ(child, view->getChildByName("child"));
    ScrollView* copy = dynamic_cast<ScrollView*>(view->clone());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(CCSize(100, 400), copy->getInnerContainerSize());
    EXPECT_NE(nullptr, copy->getChildByName("child"));
    view->removeChild(child);
    EXPECT_EQ(0u, view->getChildrenCount());
}

class PageViewTest : public ScrollViewTest {
protected:
    static PageView* threePages() {
        PageView* view = PageView::create();
        view->setSize(CCSize(100, 50));
        for (int i = 0; i < 3; ++i) view->addPage(Layout::create());
        return view;
    }
};

TEST_F(PageViewTest, PagesLineUpAndTurningReportsTheIndexWhenTheScrollEnds) {
    ScopedScriptRecorder script;
    PageView* view = threePages();
    enter(view);
    view->registerScriptHandler(3);
    for (unsigned i = 0; i < 3; ++i) {
        Layout* page = view->getPage(static_cast<int>(i));
        EXPECT_EQ(CCSize(100, 50), page->getSize());
        EXPECT_EQ(CCPoint(100.0f * static_cast<float>(i), 0), page->getPosition());
    }
    view->scrollToPage(2);
    EXPECT_EQ(2, view->getCurPageIndex());
    frames(5);
    EXPECT_TRUE(script->calls.empty()) << "0.2 s is about 6 frames";
    frames(2);
    ASSERT_EQ(1u, script->calls.size());
    EXPECT_EQ("turning <CCObject> PageView 2", script->calls[0].text());
    EXPECT_FLOAT_EQ(0, view->getPage(2)->getPositionX());
    EXPECT_FLOAT_EQ(-200, view->getPage(0)->getPositionX());
    view->scrollToPage(7);
    view->scrollToPage(-1);
    frames(10);
    EXPECT_EQ(1u, script->calls.size());
}

TEST_F(PageViewTest, APageViewWithoutPagesDoesNothing) {
    ScopedScriptRecorder script;
    PageView* view = PageView::create();
    view->setSize(CCSize(100, 50));
    enter(view);
    view->registerScriptHandler(3);
    view->scrollToPage(0);
    view->checkChildInfo(0, view, CCPoint(10, 10));
    view->checkChildInfo(1, view, CCPoint(90, 10));
    view->checkChildInfo(2, view, CCPoint(90, 10));
    frames(10);
    EXPECT_TRUE(script->calls.empty());
    EXPECT_EQ(0, view->getCurPageIndex());
}

TEST_F(PageViewTest, RemovingPagesKeepsThemInLine) {
    PageView* view = threePages();
    view->scrollToPage(2);
    frames(10);
    view->removePageAtIndex(2);
    EXPECT_EQ(1, view->getCurPageIndex());
    EXPECT_EQ(2u, view->getPages()->count());
    EXPECT_FLOAT_EQ(0, view->getPage(1)->getPositionX());
    // A page already in the view is not added again.
    view->addPage(view->getPage(0));
    EXPECT_EQ(2u, view->getPages()->count());
    view->removeAllPages();
    EXPECT_EQ(0u, view->getPages()->count());
    EXPECT_EQ(0, view->getCurPageIndex());
}

TEST_F(ScrollViewTest, AListLinesItsItemsUp) {
    ListView* list = ListView::create();
    list->setSize(CCSize(100, 100));
    list->setItemsMargin(5);
    list->setGravity(LISTVIEW_GRAVITY_RIGHT);
    for (int i = 0; i < 3; ++i) {
        Widget* item = Widget::create();
        item->ignoreContentAdaptWithSize(false);
        item->setSize(CCSize(40, 50));
        item->setAnchorPoint(CCPointZero);
        list->pushBackCustomItem(item);
    }
    list->refreshView();
    list->getInnerContainer()->doLayout();
    EXPECT_EQ(CCSize(100, 160), list->getInnerContainerSize());
    EXPECT_EQ(CCPoint(60, 110), list->getItem(0)->getPosition());
    EXPECT_EQ(CCPoint(60, 55), list->getItem(1)->getPosition());
    EXPECT_EQ(CCPoint(60, 0), list->getItem(2)->getPosition());
    list->removeItem(1);
    EXPECT_EQ(2u, list->getItems()->count());
    EXPECT_EQ(1u, list->getIndex(list->getItem(1)));
}

}  // namespace
