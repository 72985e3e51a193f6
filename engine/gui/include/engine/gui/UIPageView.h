// A horizontal pager: full-size pages side by side that follow a drag and
// snap to the nearest page at release; dragged a quarter of the view's
// width or more, it turns to the next or previous page. A drag that begins
// on a touchable child is taken over once it travels far enough sideways
// (and, with limits, not too far on either axis). Motion runs on the
// scheduler's update.
//
// "turning" reaches the native listener, then the script as (name, view,
// "PageView", page index), when a page scroll ends.
#pragma once

#include <string>

#include "engine/gui/UILayout.h"
#include "engine/gui/UIScrollInterface.h"

namespace cocos2d {
namespace ui {

typedef enum : int {
    PAGEVIEW_EVENT_TURNING,
} PageViewEventType;

typedef void (CCObject::*SEL_PageViewEvent)(CCObject*, PageViewEventType);
#define pagevieweventselector(_SELECTOR) (::cocos2d::ui::SEL_PageViewEvent)(&_SELECTOR)

typedef enum : int {
    PAGEVIEW_TOUCHLEFT,
    PAGEVIEW_TOUCHRIGHT,
} PVTouchDir;

// Script names of the page view events, by PageViewEventType.
extern const char* const PageScriptEvent[1];

class PageView : public Layout, public UIScrollInterface {
public:
    PageView();
    ~PageView() override;
    CREATE_FUNC(PageView)
    bool init() override;

    // Adds the widget to the page of the index; with forceCreate, a missing
    // page is made (at the end).
    void addWidgetToPage(Widget* widget, int pageIdx, bool forceCreate);
    // A page is a layout; it takes the view's size. A page already in the
    // view is not added again.
    void addPage(Layout* page);
    void insertPage(Layout* page, int idx);
    void removePage(Layout* page);
    void removePageAtIndex(int index);
    void removeAllPages();
    // Scrolls to the page (nothing for an index out of range).
    void scrollToPage(int idx);
    int getCurPageIndex() const { return m_nCurPageIdx; }
    CCArray* getPages() { return m_pPages; }
    Layout* getPage(int index);
    void addEventListenerPageView(CCObject* target, SEL_PageViewEvent selector);

    // Horizontal travel before the view takes a child's touch over.
    void setChildFocusCancelOffset(int offset) { m_fChildFocusCancelOffset = static_cast<float>(offset); }
    // Per-axis upper limits of that travel; 0 on an axis is no limit.
    void setChildFocusCancelOffsetLimit(const CCPoint& limit) { m_childFocusCancelOffsetLimit = limit; }

    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child, int zOrder, int tag) override;
    void removeChild(CCNode* child) override;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    bool onTouchBegan(CCTouch* touch, CCEvent* event) override;
    // The pages follow the touch; a touch that leaves the view ends there.
    void onTouchMoved(CCTouch* touch, CCEvent* event) override;
    void onTouchEnded(CCTouch* touch, CCEvent* event) override;
    void onTouchCancelled(CCTouch* touch, CCEvent* event) override;
    void update(float dt) override;
    void onEnter() override;
    void checkChildInfo(int handleState, Widget* sender, const CCPoint& touchPoint) override;
    std::string getDescription() const override;

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;

    void handlePressLogic(const CCPoint& touchPoint) override;
    void handleMoveLogic(const CCPoint& touchPoint) override;
    void handleReleaseLogic(const CCPoint& touchPoint) override;
    void interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint) override;

    Layout* createPage();
    float getPositionXByIndex(int idx);
    void updateBoundaryPages();
    bool scrollPages(float touchOffset);
    void movePages(float offset);
    void updateChildrenSize();
    void updateChildrenPosition();
    // The raiser: native listener, then the script.
    void pageTurningEvent();

    int m_nCurPageIdx = 0;
    CCArray* m_pPages = nullptr;
    PVTouchDir m_eTouchMoveDir = PAGEVIEW_TOUCHLEFT;
    float m_fTouchStartLocation = 0;
    float m_fTouchMoveStartLocation = 0;
    CCPoint m_movePagePoint;
    Widget* m_pLeftChild = nullptr;
    Widget* m_pRightChild = nullptr;
    float m_fLeftBoundary = 0;
    float m_fRightBoundary = 0;
    bool m_bIsAutoScrolling = false;
    float m_fAutoScrollDistance = 0;
    float m_fAutoScrollSpeed = 0;
    int m_nAutoScrollDir = 0;
    float m_fChildFocusCancelOffset = 5;
    CCPoint m_childFocusCancelOffsetLimit;
    CCObject* m_pPageViewEventListener = nullptr;
    SEL_PageViewEvent m_pfnPageViewEventSelector = nullptr;
};

}  // namespace ui
}  // namespace cocos2d
