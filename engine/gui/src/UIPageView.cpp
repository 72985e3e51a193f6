#include "engine/gui/UIPageView.h"

#include <cmath>

#include "engine/CCFloat.h"
#include "engine/CCString.h"
#include "engine/CCTouch.h"
#include "widget_snapshot.h"

namespace cocos2d {
namespace ui {

const char* const PageScriptEvent[1] = {"turning"};

namespace {
// A page scroll takes this long, whatever the distance.
constexpr float kPageScrollTime = 0.2f;
}  // namespace

PageView::PageView() = default;

PageView::~PageView() { CC_SAFE_RELEASE(m_pPages); }

bool PageView::init() {
    if (!m_pPages) m_pPages = new CCArray();
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

std::string PageView::getDescription() const { return "PageView"; }

void PageView::onEnter() {
    Layout::onEnter();
    scheduleUpdate();
}

// ---- pages ----

Layout* PageView::createPage() {
    Layout* page = Layout::create();
    page->setSize(getSize());
    return page;
}

Layout* PageView::getPage(int index) {
    if (index < 0 || index >= static_cast<int>(m_pPages->count())) return nullptr;
    return static_cast<Layout*>(m_pPages->objectAtIndex(static_cast<unsigned>(index)));
}

void PageView::addWidgetToPage(Widget* widget, int pageIdx, bool forceCreate) {
    if (!widget || pageIdx < 0) return;
    if (Layout* page = getPage(pageIdx)) {
        page->addChild(widget);
        return;
    }
    if (!forceCreate) return;
    if (pageIdx > static_cast<int>(m_pPages->count())) {
        CCLog("cocos2d: PageView: page %d is added as page %u", pageIdx, m_pPages->count());
    }
    Layout* page = createPage();
    page->addChild(widget);
    addPage(page);
}

float PageView::getPositionXByIndex(int idx) { return getSize().width * static_cast<float>(idx - m_nCurPageIdx); }

void PageView::addPage(Layout* page) {
    if (!page || page->getWidgetType() != WidgetTypeContainer || m_pPages->containsObject(page)) return;
    if (page->getParent()) {
        CCLog("cocos2d: PageView: the page already has a parent");
        return;
    }
    if (!page->getSize().equals(getSize())) page->setSize(getSize());
    page->setPosition(CCPoint(getPositionXByIndex(static_cast<int>(m_pPages->count())), 0));
    m_pPages->addObject(page);
    Layout::addChild(page);
    updateBoundaryPages();
}

void PageView::insertPage(Layout* page, int idx) {
    if (idx < 0 || !page || page->getWidgetType() != WidgetTypeContainer || m_pPages->containsObject(page)) return;
    if (idx >= static_cast<int>(m_pPages->count())) {
        addPage(page);
        return;
    }
    if (page->getParent()) {
        CCLog("cocos2d: PageView: the page already has a parent");
        return;
    }
    m_pPages->insertObject(page, static_cast<unsigned>(idx));
    page->setPosition(CCPoint(getPositionXByIndex(idx), 0));
    Layout::addChild(page);
    if (!page->getSize().equals(getSize())) page->setSize(getSize());
    for (unsigned i = static_cast<unsigned>(idx) + 1; i < m_pPages->count(); ++i) {
        Widget* behind = static_cast<Widget*>(m_pPages->objectAtIndex(i));
        behind->setPosition(CCPoint(behind->getPositionX() + getSize().width, 0));
    }
    updateBoundaryPages();
}

void PageView::removePage(Layout* page) {
    if (!page || !m_pPages->containsObject(page)) return;
    removeChild(page);
}

void PageView::removePageAtIndex(int index) { removePage(getPage(index)); }

void PageView::removeAllPages() { removeAllChildren(); }

void PageView::updateBoundaryPages() {
    if (m_pPages->count() == 0) {
        m_pLeftChild = m_pRightChild = nullptr;
        return;
    }
    m_pLeftChild = static_cast<Widget*>(m_pPages->objectAtIndex(0));
    m_pRightChild = static_cast<Widget*>(m_pPages->lastObject());
}

void PageView::addChild(CCNode* child) { Layout::addChild(child); }
void PageView::addChild(CCNode* child, int zOrder) { Layout::addChild(child, zOrder); }
void PageView::addChild(CCNode* child, int zOrder, int tag) { Layout::addChild(child, zOrder, tag); }

void PageView::removeChild(CCNode* child) { removeChild(child, true); }

void PageView::removeChild(CCNode* child, bool cleanup) {
    if (child && m_pPages->containsObject(child)) {
        m_pPages->removeObject(child);
        Layout::removeChild(child, cleanup);
        updateChildrenPosition();
        updateBoundaryPages();
        return;
    }
    Layout::removeChild(child, cleanup);
}

void PageView::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void PageView::removeAllChildrenWithCleanup(bool cleanup) {
    m_pPages->removeAllObjects();
    Layout::removeAllChildrenWithCleanup(cleanup);
    updateChildrenPosition();
    updateBoundaryPages();
}

void PageView::onSizeChanged() {
    Layout::onSizeChanged();
    m_fRightBoundary = getSize().width;
    updateChildrenSize();
    updateChildrenPosition();
}

void PageView::updateChildrenSize() {
    if (!m_pPages) return;
    WidgetSnapshot pages(m_pPages);
    for (Widget* page : pages) page->setSize(getSize());
}

void PageView::updateChildrenPosition() {
    if (!m_pPages) return;
    const int count = static_cast<int>(m_pPages->count());
    if (count == 0) {
        m_nCurPageIdx = 0;
        return;
    }
    if (m_nCurPageIdx >= count) m_nCurPageIdx = count - 1;
    const float width = getSize().width;
    for (int i = 0; i < count; ++i) {
        static_cast<Widget*>(m_pPages->objectAtIndex(static_cast<unsigned>(i)))
            ->setPosition(CCPoint(static_cast<float>(i - m_nCurPageIdx) * width, 0));
    }
}

// ---- motion ----

void PageView::scrollToPage(int idx) {
    Layout* page = getPage(idx);
    if (!page) return;
    m_nCurPageIdx = idx;
    m_fAutoScrollDistance = -page->getPositionX();
    m_fAutoScrollSpeed = std::fabs(m_fAutoScrollDistance) / kPageScrollTime;
    m_nAutoScrollDir = m_fAutoScrollDistance > 0 ? 1 : 0;
    m_bIsAutoScrolling = true;
}

void PageView::update(float dt) {
    if (!m_bIsAutoScrolling) return;
    retain();
    float step = m_fAutoScrollSpeed * dt;
    if (m_nAutoScrollDir == 0) {
        // Leftwards: the distance is negative and grows to 0.
        if (m_fAutoScrollDistance + step >= 0) {
            step = -m_fAutoScrollDistance;
            m_fAutoScrollDistance = 0;
            m_bIsAutoScrolling = false;
        } else {
            m_fAutoScrollDistance += step;
        }
        scrollPages(-step);
    } else {
        if (m_fAutoScrollDistance - step <= 0) {
            step = m_fAutoScrollDistance;
            m_fAutoScrollDistance = 0;
            m_bIsAutoScrolling = false;
        } else {
            m_fAutoScrollDistance -= step;
        }
        scrollPages(step);
    }
    if (!m_bIsAutoScrolling) {
        // Arrived: the pages exactly in line, whatever the steps' rounding.
        updateChildrenPosition();
        pageTurningEvent();
    }
    release();
}

void PageView::movePages(float offset) {
    for (CCObject* object : m_pPages->objects()) {
        Widget* page = static_cast<Widget*>(object);
        page->setPosition(CCPoint(page->getPositionX() + offset, page->getPositionY()));
    }
}

bool PageView::scrollPages(float touchOffset) {
    if (m_pPages->count() == 0 || !m_pLeftChild || !m_pRightChild) return false;
    float realOffset = touchOffset;
    switch (m_eTouchMoveDir) {
        case PAGEVIEW_TOUCHLEFT:
            if (m_pRightChild->getRightInParent() + touchOffset <= m_fRightBoundary) {
                realOffset = m_fRightBoundary - m_pRightChild->getRightInParent();
                movePages(realOffset);
                return false;
            }
            break;
        case PAGEVIEW_TOUCHRIGHT:
            if (m_pLeftChild->getLeftInParent() + touchOffset >= m_fLeftBoundary) {
                realOffset = m_fLeftBoundary - m_pLeftChild->getLeftInParent();
                movePages(realOffset);
                return false;
            }
            break;
    }
    movePages(realOffset);
    return true;
}

// ---- touches ----

void PageView::handlePressLogic(const CCPoint& touchPoint) {
    const CCPoint nsp = convertToNodeSpace(touchPoint);
    m_fTouchMoveStartLocation = nsp.x;
    m_fTouchStartLocation = nsp.x;
}

void PageView::handleMoveLogic(const CCPoint& touchPoint) {
    const CCPoint nsp = convertToNodeSpace(touchPoint);
    const float offset = nsp.x - m_fTouchMoveStartLocation;
    m_fTouchMoveStartLocation = nsp.x;
    if (offset < 0) {
        m_eTouchMoveDir = PAGEVIEW_TOUCHLEFT;
    } else if (offset > 0) {
        m_eTouchMoveDir = PAGEVIEW_TOUCHRIGHT;
    }
    scrollPages(offset);
}

void PageView::handleReleaseLogic(const CCPoint& touchPoint) {
    CC_UNUSED_PARAM(touchPoint);
    Layout* page = getPage(m_nCurPageIdx);
    if (!page) return;
    const int count = static_cast<int>(m_pPages->count());
    const float x = page->getPositionX();
    // A quarter of the view's width turns the page.
    const float boundary = getSize().width / 4.0f;
    if (x <= -boundary) {
        if (m_nCurPageIdx >= count - 1) {
            scrollPages(-x);
        } else {
            scrollToPage(m_nCurPageIdx + 1);
        }
    } else if (x >= boundary) {
        if (m_nCurPageIdx <= 0) {
            scrollPages(-x);
        } else {
            scrollToPage(m_nCurPageIdx - 1);
        }
    } else {
        scrollToPage(m_nCurPageIdx);
    }
}

bool PageView::onTouchBegan(CCTouch* touch, CCEvent* event) {
    retain();
    const bool claimed = Layout::onTouchBegan(touch, event);
    if (m_bHitted) handlePressLogic(touch->getLocation());
    release();
    return claimed;
}

void PageView::onTouchMoved(CCTouch* touch, CCEvent* event) {
    retain();
    m_touchMovePos = touch->getLocation();
    handleMoveLogic(m_touchMovePos);
    if (Widget* parent = getWidgetParent()) parent->checkChildInfo(1, this, m_touchMovePos);
    moveEvent();
    if (!hitTest(m_touchMovePos)) {
        setFocused(false);
        onTouchEnded(touch, event);
    }
    release();
}

void PageView::onTouchEnded(CCTouch* touch, CCEvent* event) {
    retain();
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic(m_touchEndPos);
    release();
}

void PageView::onTouchCancelled(CCTouch* touch, CCEvent* event) {
    retain();
    Layout::onTouchCancelled(touch, event);
    handleReleaseLogic(touch->getLocation());
    release();
}

void PageView::checkChildInfo(int handleState, Widget* sender, const CCPoint& touchPoint) {
    interceptTouchEvent(handleState, sender, touchPoint);
}

void PageView::interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint) {
    retain();
    switch (handleState) {
        case 0:
            handlePressLogic(touchPoint);
            break;
        case 1: {
            const float dx = std::fabs(sender->getTouchStartPos().x - touchPoint.x);
            const float dy = std::fabs(sender->getTouchStartPos().y - touchPoint.y);
            const CCPoint& limit = m_childFocusCancelOffsetLimit;
            if (dx > m_fChildFocusCancelOffset && (limit.x == 0 || dx < limit.x) && (limit.y == 0 || dy < limit.y)) {
                sender->setFocused(false);
                handleMoveLogic(touchPoint);
            }
            break;
        }
        case 2:
            handleReleaseLogic(touchPoint);
            break;
        default:
            break;
    }
    release();
}

void PageView::addEventListenerPageView(CCObject* target, SEL_PageViewEvent selector) {
    m_pPageViewEventListener = target;
    m_pfnPageViewEventSelector = selector;
}

void PageView::pageTurningEvent() {
    retain();
    if (m_pPageViewEventListener && m_pfnPageViewEventSelector) {
        (m_pPageViewEventListener->*m_pfnPageViewEventSelector)(this, PAGEVIEW_EVENT_TURNING);
    }
    if (m_scriptHandler) {
        CCArray* args = CCArray::create();
        args->addObject(CCString::create(PageScriptEvent[PAGEVIEW_EVENT_TURNING]));
        args->addObject(this);
        args->addObject(CCString::create("PageView"));
        args->addObject(CCFloat::create(static_cast<float>(m_nCurPageIdx)));
        executeScriptEventWithArgs(args);
    }
    release();
}

// ---- cloning ----

Widget* PageView::createCloneInstance() { return PageView::create(); }

void PageView::copyClonedWidgetChildren(Widget* model) {
    PageView* pageView = dynamic_cast<PageView*>(model);
    if (!pageView) return;
    WidgetSnapshot pages(pageView->m_pPages);
    for (Widget* page : pages) {
        if (auto* copy = dynamic_cast<Layout*>(page->clone())) addPage(copy);
    }
}

void PageView::copySpecialProperties(Widget* model) { Layout::copySpecialProperties(model); }

}  // namespace ui
}  // namespace cocos2d
