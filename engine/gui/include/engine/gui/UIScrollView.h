// A scrolling container: a layout (clipping by default) whose children live
// in an inner container that drags with the touch, bounces back from its
// edges when bounce is on, slides on by inertia after a flick and scrolls
// by itself to edges and percentages. All motion runs on the scheduler's
// update: time is the frames' dt, never the clock.
//
// A drag that begins on a touchable child is taken over once it travels
// past the focus-cancel threshold: the child loses its focus and the view
// scrolls. With the direct-touch rule on, the first move decides whether a
// drag is this view's (vertical) or its parent's. Whenever scrolling comes
// to rest the children far outside the view are hidden.
//
// Events go to the native listener, then to the script handler: the edge
// and bounce events as (name, view), "scrolling" as (name, view,
// "ScrollView", x, y) with the inner container's position.
#pragma once

#include <string>

#include "engine/gui/UILayout.h"
#include "engine/gui/UIScrollInterface.h"

namespace cocos2d {
namespace ui {

typedef enum : int {
    SCROLLVIEW_DIR_NONE,
    SCROLLVIEW_DIR_VERTICAL,
    SCROLLVIEW_DIR_HORIZONTAL,
    SCROLLVIEW_DIR_BOTH,
} SCROLLVIEW_DIR;

typedef enum : int {
    SCROLLVIEW_EVENT_SCROLL_TO_TOP,
    SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM,
    SCROLLVIEW_EVENT_SCROLL_TO_LEFT,
    SCROLLVIEW_EVENT_SCROLL_TO_RIGHT,
    SCROLLVIEW_EVENT_SCROLLING,
    SCROLLVIEW_EVENT_BOUNCE_TOP,
    SCROLLVIEW_EVENT_BOUNCE_BOTTOM,
    SCROLLVIEW_EVENT_BOUNCE_LEFT,
    SCROLLVIEW_EVENT_BOUNCE_RIGHT,
} ScrollviewEventType;

typedef void (CCObject::*SEL_ScrollViewEvent)(CCObject*, ScrollviewEventType);
#define scrollvieweventselector(_SELECTOR) (::cocos2d::ui::SEL_ScrollViewEvent)(&_SELECTOR)

// Script names of the scroll view events, by ScrollviewEventType.
extern const char* const ScrollScriptEvent[9];

// The layout that holds a scroll view's children: they are sized and placed
// by percent against the view they are seen through, not against the
// container that scrolls them (its own size, once out of a view).
class ScrollInnerContainer : public Layout {
public:
    CREATE_FUNC(ScrollInnerContainer)
    const CCSize& getLayoutSize() override;
};

class ScrollView : public Layout, public UIScrollInterface {
public:
    ScrollView();
    ~ScrollView() override;
    CREATE_FUNC(ScrollView)
    bool init() override;

    virtual void setDirection(SCROLLVIEW_DIR dir);
    SCROLLVIEW_DIR getDirection() const { return m_eDirection; }
    Layout* getInnerContainer() { return m_pInnerContainer; }

    // Scrolling by itself to a destination in `time` seconds; attenuated
    // slows down to it, otherwise it moves at one speed.
    void scrollToBottom(float time, bool attenuated);
    void scrollToTop(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToTopLeft(float time, bool attenuated);
    void scrollToTopRight(float time, bool attenuated);
    void scrollToBottomLeft(float time, bool attenuated);
    void scrollToBottomRight(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void scrollToPercentBothDirection(const CCPoint& percent, float time, bool attenuated);
    // Moving there at once.
    void jumpToBottom();
    void jumpToTop();
    void jumpToLeft();
    void jumpToRight();
    void jumpToTopLeft();
    void jumpToTopRight();
    void jumpToBottomLeft();
    void jumpToBottomRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const CCPoint& percent);

    // Never smaller than the view.
    void setInnerContainerSize(const CCSize& size);
    const CCSize& getInnerContainerSize() const;
    void addEventListenerScrollView(CCObject* target, SEL_ScrollViewEvent selector);
    void setBounceEnabled(bool enabled) { m_bBounceEnabled = enabled; }
    bool isBounceEnabled() const { return m_bBounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { m_bInertiaScrollEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return m_bInertiaScrollEnabled; }

    // How far a child's touch travels before the view takes it over: a
    // distance, or per axis when the point is not (0, 0).
    void setChildFocusCancelOffset(int offset) { m_fChildFocusCancelOffset = static_cast<float>(offset); }
    void setChildFocusCancelOffsetPoint(const CCPoint& offset) { m_childFocusCancelOffsetPoint = offset; }
    // The direct-touch rule: the first move of a drag on the view decides
    // whether the view scrolls it (vertical, 45 to 135 degrees either way)
    // or leaves it to its parent.
    void setDirtectTouchDirection(bool enabled) { m_bDirectTouchDirection = enabled; }
    // Hides the children far outside the view, shows the others (only for a
    // clipping view).
    void checkChildrenVisibility();

    // ---- children live in the inner container ----
    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child, int zOrder, int tag) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeChild(CCNode* child) override;
    void removeChild(CCNode* child, bool cleanup) override;
    CCArray* getChildren() override;
    unsigned int getChildrenCount() const;
    Widget* getChildByName(const char* name) override;
    void addNode(CCNode* node) override;
    void addNode(CCNode* node, int zOrder) override;
    void addNode(CCNode* node, int zOrder, int tag) override;
    CCNode* getNodeByTag(int tag) override;
    CCArray* getNodes() override;
    void removeNode(CCNode* node) override;
    void removeNodeByTag(int tag) override;
    void removeAllNodes() override;
    void setLayoutType(LayoutType type) override;
    LayoutType getLayoutType() const;

    bool onTouchBegan(CCTouch* touch, CCEvent* event) override;
    void onTouchMoved(CCTouch* touch, CCEvent* event) override;
    void onTouchEnded(CCTouch* touch, CCEvent* event) override;
    void onTouchCancelled(CCTouch* touch, CCEvent* event) override;
    void update(float dt) override;
    void onEnter() override;
    void checkChildInfo(int handleState, Widget* sender, const CCPoint& touchPoint) override;
    std::string getDescription() const override;

protected:
    void initRenderer() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    void handlePressLogic(const CCPoint& touchPoint) override;
    void handleMoveLogic(const CCPoint& touchPoint) override;
    void handleReleaseLogic(const CCPoint& touchPoint) override;
    void interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint) override;

    // One step of the inner container by the offset, cut at the limits
    // (the bounce limits with bounce on); false when it reached one.
    bool scrollChildren(float touchOffsetX, float touchOffsetY);
    bool bounceScrollChildren(float touchOffsetX, float touchOffsetY);
    void moveChildren(float offsetX, float offsetY);
    void autoScrollChildren(float dt);
    void bounceChildren(float dt);
    bool checkNeedBounce();
    void checkBounceBoundary();
    void startBounceChildren(float v);
    void stopBounceChildren();
    void startAutoScrollChildrenWithOriginalSpeed(const CCPoint& dir, float v, bool attenuated, float acceleration);
    void startAutoScrollChildrenWithDestination(const CCPoint& des, float time, bool attenuated);
    void jumpToDestination(const CCPoint& des);
    void stopAutoScrollChildren();
    bool checkCustomScrollDestination(float* touchOffsetX, float* touchOffsetY);
    void startRecordSlidAction();
    void endRecordSlidAction();
    void recordSlidedTime(float dt);

    // The raisers: native listener, then the script.
    void scrollEvent(ScrollviewEventType type);
    void scrollingEvent();
    // "scrolling" to the script alone, as an auto-scroll stops.
    void scrollingStoppedEvent();
    void executeScrollingScript();

    ScrollInnerContainer* m_pInnerContainer = nullptr;
    SCROLLVIEW_DIR m_eDirection = SCROLLVIEW_DIR_VERTICAL;
    CCPoint m_touchBeganPoint;
    CCPoint m_touchMovedPoint;
    CCPoint m_touchEndedPoint;
    CCPoint m_touchMovingPoint;
    CCPoint m_autoScrollDir;
    float m_fTopBoundary = 0;
    float m_fBottomBoundary = 0;
    float m_fLeftBoundary = 0;
    float m_fRightBoundary = 0;
    float m_fBounceTopBoundary = 0;
    float m_fBounceBottomBoundary = 0;
    float m_fBounceLeftBoundary = 0;
    float m_fBounceRightBoundary = 0;
    bool m_bAutoScroll = false;
    float m_fAutoScrollAddUpTime = 0;
    float m_fAutoScrollOriginalSpeed = 0;
    float m_fAutoScrollAcceleration = -1000;
    bool m_bIsAutoScrollSpeedAttenuated = false;
    bool m_bNeedCheckAutoScrollDestination = false;
    CCPoint m_autoScrollDestination;
    bool m_bBePressed = false;
    float m_fSlidTime = 0;
    CCPoint m_moveChildPoint;
    float m_fChildFocusCancelOffset = 15;
    bool m_bLeftBounceNeeded = false;
    bool m_bTopBounceNeeded = false;
    bool m_bRightBounceNeeded = false;
    bool m_bBottomBounceNeeded = false;
    bool m_bBounceEnabled = false;
    bool m_bBouncing = false;
    CCPoint m_bounceDir;
    float m_fBounceOriginalSpeed = 0;
    bool m_bInertiaScrollEnabled = true;
    CCObject* m_pScrollViewEventListener = nullptr;
    SEL_ScrollViewEvent m_pfnScrollViewEventSelector = nullptr;
    CCPoint m_childFocusCancelOffsetPoint;
    bool m_bDirectTouchDirection = false;
    bool m_bDirectionUndecided = false;
    bool m_bVerticalClaimed = false;
    // An event's listener or script runs: scrolling it starts (a
    // scrollToBottom from "scrolling") raises no events inside it.
    bool m_bInScrollEvent = false;
};

}  // namespace ui
}  // namespace cocos2d
