#include "engine/gui/UIScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/CCFloat.h"
#include "engine/CCString.h"
#include "engine/CCTouch.h"
#include "engine/ccNumber.h"
#include "widget_snapshot.h"

namespace cocos2d {
namespace ui {

const char* const ScrollScriptEvent[9] = {"scrollToTop", "scrollToBottom", "scrollToLeft", "scrollToRight", "scrolling",
                                          "bounceTop",   "bounceBottom",   "bounceLeft",   "bounceRight"};

namespace {

constexpr float kAutoScrollMaxSpeed = 1000.0f;
constexpr float kAutoScrollAcceleration = -1000.0f;
// A flick shorter than this, in points, starts no inertial scroll.
constexpr int kInertiaMinDistance = 40;
const CCPoint kScrollUp(0, 1);
const CCPoint kScrollDown(0, -1);
const CCPoint kScrollLeft(-1, 0);
const CCPoint kScrollRight(1, 0);

}  // namespace

const CCSize& ScrollInnerContainer::getLayoutSize() {
    if (Widget* parent = getWidgetParent()) return parent->getSize();
    return m_size;
}

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() { CC_SAFE_RELEASE(m_pInnerContainer); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    setTouchEnabled(true);
    setClippingEnabled(true);
    m_pInnerContainer->setTouchEnabled(false);
    return true;
}

void ScrollView::initRenderer() {
    Layout::initRenderer();
    // Held by the view too: a script may remove it from the view, and every
    // scroll, child and size call still goes to it.
    m_pInnerContainer = ScrollInnerContainer::create();
    CC_SAFE_RETAIN(m_pInnerContainer);
    Layout::addChild(m_pInnerContainer, 1, 1);
}

std::string ScrollView::getDescription() const { return "ScrollView"; }

void ScrollView::onEnter() {
    Layout::onEnter();
    scheduleUpdate();
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    m_fTopBoundary = m_size.height;
    m_fRightBoundary = m_size.width;
    const float bounceX = m_size.width / 3.0f;
    const float bounceY = m_size.height / 3.0f;
    m_fBounceTopBoundary = m_size.height - bounceY;
    m_fBounceBottomBoundary = bounceY;
    m_fBounceLeftBoundary = bounceX;
    m_fBounceRightBoundary = m_size.width - bounceX;
    const CCSize innerSize = m_pInnerContainer->getSize();
    m_pInnerContainer->setSize(
        CCSize(std::max(innerSize.width, m_size.width), std::max(innerSize.height, m_size.height)));
    m_pInnerContainer->setPosition(CCPoint(0, m_size.height - m_pInnerContainer->getSize().height));
}

void ScrollView::setInnerContainerSize(const CCSize& size) {
    const CCSize original = m_pInnerContainer->getSize();
    // Never smaller than the view.
    const CCSize inner(std::max(size.width, m_size.width), std::max(size.height, m_size.height));
    m_pInnerContainer->setSize(inner);
    switch (m_eDirection) {
        case SCROLLVIEW_DIR_VERTICAL:
            scrollChildren(0, original.height - inner.height);
            break;
        case SCROLLVIEW_DIR_HORIZONTAL:
            if (m_pInnerContainer->getRightInParent() <= m_size.width) scrollChildren(original.width - inner.width, 0);
            break;
        case SCROLLVIEW_DIR_BOTH: {
            float offsetX = 0;
            if (m_pInnerContainer->getRightInParent() <= m_size.width) offsetX = original.width - inner.width;
            scrollChildren(offsetX, original.height - inner.height);
            break;
        }
        default:
            break;
    }
    // Back inside the view's edges.
    const CCPoint anchor = m_pInnerContainer->getAnchorPoint();
    if (m_pInnerContainer->getLeftInParent() > 0) {
        m_pInnerContainer->setPosition(CCPoint(anchor.x * inner.width, m_pInnerContainer->getPositionY()));
    }
    if (m_pInnerContainer->getRightInParent() < m_size.width) {
        m_pInnerContainer->setPosition(
            CCPoint(m_size.width - (1 - anchor.x) * inner.width, m_pInnerContainer->getPositionY()));
    }
    if (m_pInnerContainer->getPositionY() > 0) {
        m_pInnerContainer->setPosition(CCPoint(m_pInnerContainer->getPositionX(), anchor.y * inner.height));
    }
    if (m_pInnerContainer->getTopInParent() < m_size.height) {
        m_pInnerContainer->setPosition(
            CCPoint(m_pInnerContainer->getPositionX(), m_size.height - (1 - anchor.y) * inner.height));
    }
}

const CCSize& ScrollView::getInnerContainerSize() const { return m_pInnerContainer->getSize(); }

void ScrollView::setDirection(SCROLLVIEW_DIR dir) { m_eDirection = dir; }

void ScrollView::addEventListenerScrollView(CCObject* target, SEL_ScrollViewEvent selector) {
    m_pScrollViewEventListener = target;
    m_pfnScrollViewEventSelector = selector;
}

// ---- children ----

void ScrollView::addChild(CCNode* child) { m_pInnerContainer->addChild(child); }
void ScrollView::addChild(CCNode* child, int zOrder) { m_pInnerContainer->addChild(child, zOrder); }
void ScrollView::addChild(CCNode* child, int zOrder, int tag) { m_pInnerContainer->addChild(child, zOrder, tag); }
void ScrollView::removeAllChildren() { removeAllChildrenWithCleanup(true); }
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    m_pInnerContainer->removeAllChildrenWithCleanup(cleanup);
}
void ScrollView::removeChild(CCNode* child) { m_pInnerContainer->removeChild(child); }
void ScrollView::removeChild(CCNode* child, bool cleanup) {
    // The view's own renderers and inner container are its direct children.
    if (child && child->getParent() == this) {
        Layout::removeChild(child, cleanup);
        return;
    }
    m_pInnerContainer->removeChild(child, cleanup);
}
CCArray* ScrollView::getChildren() { return m_pInnerContainer->getChildren(); }
unsigned int ScrollView::getChildrenCount() const { return m_pInnerContainer->getChildrenCount(); }
Widget* ScrollView::getChildByName(const char* name) { return m_pInnerContainer->getChildByName(name); }
void ScrollView::addNode(CCNode* node) { m_pInnerContainer->addNode(node); }
void ScrollView::addNode(CCNode* node, int zOrder) { m_pInnerContainer->addNode(node, zOrder); }
void ScrollView::addNode(CCNode* node, int zOrder, int tag) { m_pInnerContainer->addNode(node, zOrder, tag); }
CCNode* ScrollView::getNodeByTag(int tag) { return m_pInnerContainer->getNodeByTag(tag); }
CCArray* ScrollView::getNodes() { return m_pInnerContainer->getNodes(); }
void ScrollView::removeNode(CCNode* node) { m_pInnerContainer->removeNode(node); }
void ScrollView::removeNodeByTag(int tag) { m_pInnerContainer->removeNodeByTag(tag); }
void ScrollView::removeAllNodes() { m_pInnerContainer->removeAllNodes(); }
void ScrollView::setLayoutType(LayoutType type) { m_pInnerContainer->setLayoutType(type); }
LayoutType ScrollView::getLayoutType() const { return m_pInnerContainer->getLayoutType(); }

// ---- moving the inner container ----

void ScrollView::moveChildren(float offsetX, float offsetY) {
    m_moveChildPoint = m_pInnerContainer->getPosition() + CCPoint(offsetX, offsetY);
    m_pInnerContainer->setPosition(m_moveChildPoint);
}

bool ScrollView::scrollChildren(float touchOffsetX, float touchOffsetY) {
    retain();
    scrollingEvent();
    bool enabled = true;
    const float top = m_bBounceEnabled ? m_fBounceTopBoundary : m_fTopBoundary;
    const float bottom = m_bBounceEnabled ? m_fBounceBottomBoundary : m_fBottomBoundary;
    const float left = m_bBounceEnabled ? m_fBounceLeftBoundary : m_fLeftBoundary;
    const float right = m_bBounceEnabled ? m_fBounceRightBoundary : m_fRightBoundary;
    float realX = touchOffsetX;
    float realY = touchOffsetY;
    // Each limit checked: the bottom edge may not rise above `bottom`, the
    // top edge not sink below `top`, and the same across.
    auto checkBottom = [&] {
        const float pos = m_pInnerContainer->getBottomInParent();
        if (pos + touchOffsetY >= bottom) {
            realY = bottom - pos;
            scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM);
            enabled = false;
        }
    };
    auto checkTop = [&] {
        const float pos = m_pInnerContainer->getTopInParent();
        if (pos + touchOffsetY <= top) {
            realY = top - pos;
            scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_TOP);
            enabled = false;
        }
    };
    auto checkLeft = [&] {
        const float pos = m_pInnerContainer->getLeftInParent();
        if (pos + touchOffsetX >= left) {
            realX = left - pos;
            scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_LEFT);
            enabled = false;
        }
    };
    auto checkRight = [&] {
        const float pos = m_pInnerContainer->getRightInParent();
        if (pos + touchOffsetX <= right) {
            realX = right - pos;
            scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_RIGHT);
            enabled = false;
        }
    };
    switch (m_eDirection) {
        case SCROLLVIEW_DIR_VERTICAL:
            checkBottom();
            checkTop();
            moveChildren(0, realY);
            break;
        case SCROLLVIEW_DIR_HORIZONTAL:
            checkRight();
            checkLeft();
            moveChildren(realX, 0);
            break;
        case SCROLLVIEW_DIR_BOTH:
            // Only the limits the move goes towards.
            if (touchOffsetX > 0) checkLeft();
            if (touchOffsetX < 0) checkRight();
            if (touchOffsetY > 0) checkBottom();
            if (touchOffsetY < 0) checkTop();
            moveChildren(realX, realY);
            break;
        default:
            break;
    }
    release();
    return enabled;
}

bool ScrollView::bounceScrollChildren(float touchOffsetX, float touchOffsetY) {
    if (touchOffsetX == 0 && touchOffsetY == 0) return false;
    bool enabled = true;
    float realX = touchOffsetX;
    float realY = touchOffsetY;
    if (touchOffsetX > 0) {
        const float pos = m_pInnerContainer->getRightInParent();
        if (pos + touchOffsetX >= m_fRightBoundary) {
            realX = m_fRightBoundary - pos;
            scrollEvent(SCROLLVIEW_EVENT_BOUNCE_RIGHT);
            enabled = false;
        }
    } else if (touchOffsetX < 0) {
        const float pos = m_pInnerContainer->getLeftInParent();
        if (pos + touchOffsetX <= m_fLeftBoundary) {
            realX = m_fLeftBoundary - pos;
            scrollEvent(SCROLLVIEW_EVENT_BOUNCE_LEFT);
            enabled = false;
        }
    }
    if (touchOffsetY > 0) {
        const float pos = m_pInnerContainer->getTopInParent();
        if (pos + touchOffsetY >= m_fTopBoundary) {
            realY = m_fTopBoundary - pos;
            scrollEvent(SCROLLVIEW_EVENT_BOUNCE_TOP);
            enabled = false;
        }
    } else if (touchOffsetY < 0) {
        const float pos = m_pInnerContainer->getBottomInParent();
        if (pos + touchOffsetY <= m_fBottomBoundary) {
            realY = m_fBottomBoundary - pos;
            scrollEvent(SCROLLVIEW_EVENT_BOUNCE_BOTTOM);
            enabled = false;
        }
    }
    moveChildren(realX, realY);
    return enabled;
}

// ---- auto-scroll ----

void ScrollView::stopAutoScrollChildren() {
    m_bAutoScroll = false;
    m_fAutoScrollOriginalSpeed = 0;
    m_fAutoScrollAddUpTime = 0;
    retain();
    scrollingStoppedEvent();
    checkChildrenVisibility();
    release();
}

void ScrollView::startAutoScrollChildrenWithOriginalSpeed(const CCPoint& dir, float v, bool attenuated,
                                                          float acceleration) {
    stopAutoScrollChildren();
    m_autoScrollDir = dir;
    m_bIsAutoScrollSpeedAttenuated = attenuated;
    m_fAutoScrollOriginalSpeed = v;
    m_bAutoScroll = true;
    m_fAutoScrollAcceleration = acceleration;
}

void ScrollView::startAutoScrollChildrenWithDestination(const CCPoint& des, float time, bool attenuated) {
    m_bNeedCheckAutoScrollDestination = false;
    m_autoScrollDestination = des;
    const CCPoint distance = des - m_pInnerContainer->getPosition();
    const CCPoint dir = distance.normalize();
    const float length = distance.getLength();
    // A time of zero or less arrives in one step.
    const float t = time > 0 ? time : 1e-6f;
    float speed = 0;
    float acceleration = kAutoScrollAcceleration;
    if (attenuated) {
        acceleration = -(2 * length) / (t * t);
        speed = 2 * length / t;
    } else {
        m_bNeedCheckAutoScrollDestination = true;
        speed = length / t;
    }
    startAutoScrollChildrenWithOriginalSpeed(dir, speed, attenuated, acceleration);
}

bool ScrollView::checkCustomScrollDestination(float* touchOffsetX, float* touchOffsetY) {
    bool enabled = true;
    const float bottom = m_pInnerContainer->getBottomInParent();
    const float left = m_pInnerContainer->getLeftInParent();
    auto clampY = [&] {
        if (m_autoScrollDir.y > 0 ? bottom + *touchOffsetY >= m_autoScrollDestination.y
                                  : bottom + *touchOffsetY <= m_autoScrollDestination.y) {
            *touchOffsetY = m_autoScrollDestination.y - bottom;
            enabled = false;
        }
    };
    auto clampX = [&] {
        if (m_autoScrollDir.x > 0 ? left + *touchOffsetX >= m_autoScrollDestination.x
                                  : left + *touchOffsetX <= m_autoScrollDestination.x) {
            *touchOffsetX = m_autoScrollDestination.x - left;
            enabled = false;
        }
    };
    switch (m_eDirection) {
        case SCROLLVIEW_DIR_VERTICAL:
            clampY();
            break;
        case SCROLLVIEW_DIR_HORIZONTAL:
            clampX();
            break;
        case SCROLLVIEW_DIR_BOTH:
            if (*touchOffsetX != 0) clampX();
            if (*touchOffsetY != 0) clampY();
            break;
        default:
            break;
    }
    return enabled;
}

void ScrollView::autoScrollChildren(float dt) {
    const float lastTime = m_fAutoScrollAddUpTime;
    m_fAutoScrollAddUpTime += dt;
    if (m_bIsAutoScrollSpeedAttenuated) {
        const float nowSpeed = m_fAutoScrollOriginalSpeed + m_fAutoScrollAcceleration * m_fAutoScrollAddUpTime;
        if (nowSpeed <= 0) {
            stopAutoScrollChildren();
            checkNeedBounce();
            return;
        }
        const float timeParam = lastTime * 2 + dt;
        const float offset = (m_fAutoScrollOriginalSpeed + m_fAutoScrollAcceleration * timeParam * 0.5f) * dt;
        if (!scrollChildren(offset * m_autoScrollDir.x, offset * m_autoScrollDir.y)) {
            stopAutoScrollChildren();
            checkNeedBounce();
        }
        return;
    }
    float x = m_autoScrollDir.x * dt * m_fAutoScrollOriginalSpeed;
    float y = m_autoScrollDir.y * dt * m_fAutoScrollOriginalSpeed;
    if (m_bNeedCheckAutoScrollDestination) {
        const bool notDone = checkCustomScrollDestination(&x, &y);
        const bool scrolled = scrollChildren(x, y);
        if (!notDone || !scrolled) {
            stopAutoScrollChildren();
            checkNeedBounce();
        }
    } else if (!scrollChildren(x, y)) {
        stopAutoScrollChildren();
        checkNeedBounce();
    }
}

void ScrollView::jumpToDestination(const CCPoint& des) {
    float x = des.x;
    float y = des.y;
    const CCSize inner = m_pInnerContainer->getSize();
    switch (m_eDirection) {
        case SCROLLVIEW_DIR_VERTICAL:
            if (des.y <= 0) y = std::max(des.y, m_size.height - inner.height);
            break;
        case SCROLLVIEW_DIR_HORIZONTAL:
            if (des.x <= 0) x = std::max(des.x, m_size.width - inner.width);
            break;
        case SCROLLVIEW_DIR_BOTH:
            if (des.y <= 0) y = std::max(des.y, m_size.height - inner.height);
            if (des.x <= 0) x = std::max(des.x, m_size.width - inner.width);
            break;
        default:
            break;
    }
    m_pInnerContainer->setPosition(CCPoint(x, y));
}

void ScrollView::scrollToBottom(float time, bool attenuated) {
    startAutoScrollChildrenWithDestination(CCPoint(m_pInnerContainer->getPositionX(), 0), time, attenuated);
}

void ScrollView::scrollToTop(float time, bool attenuated) {
    startAutoScrollChildrenWithDestination(
        CCPoint(m_pInnerContainer->getPositionX(), m_size.height - m_pInnerContainer->getSize().height), time,
        attenuated);
}

void ScrollView::scrollToLeft(float time, bool attenuated) {
    startAutoScrollChildrenWithDestination(CCPoint(0, m_pInnerContainer->getPositionY()), time, attenuated);
}

void ScrollView::scrollToRight(float time, bool attenuated) {
    startAutoScrollChildrenWithDestination(
        CCPoint(m_size.width - m_pInnerContainer->getSize().width, m_pInnerContainer->getPositionY()), time,
        attenuated);
}

void ScrollView::scrollToTopLeft(float time, bool attenuated) {
    if (m_eDirection != SCROLLVIEW_DIR_BOTH) {
        CCLog("cocos2d: ScrollView: scrollToTopLeft needs both directions");
        return;
    }
    startAutoScrollChildrenWithDestination(CCPoint(0, m_size.height - m_pInnerContainer->getSize().height), time,
                                           attenuated);
}

void ScrollView::scrollToTopRight(float time, bool attenuated) {
    if (m_eDirection != SCROLLVIEW_DIR_BOTH) {
        CCLog("cocos2d: ScrollView: scrollToTopRight needs both directions");
        return;
    }
    const CCSize inner = m_pInnerContainer->getSize();
    startAutoScrollChildrenWithDestination(CCPoint(m_size.width - inner.width, m_size.height - inner.height), time,
                                           attenuated);
}

void ScrollView::scrollToBottomLeft(float time, bool attenuated) {
    if (m_eDirection != SCROLLVIEW_DIR_BOTH) {
        CCLog("cocos2d: ScrollView: scrollToBottomLeft needs both directions");
        return;
    }
    startAutoScrollChildrenWithDestination(CCPointZero, time, attenuated);
}

void ScrollView::scrollToBottomRight(float time, bool attenuated) {
    if (m_eDirection != SCROLLVIEW_DIR_BOTH) {
        CCLog("cocos2d: ScrollView: scrollToBottomRight needs both directions");
        return;
    }
    startAutoScrollChildrenWithDestination(CCPoint(m_size.width - m_pInnerContainer->getSize().width, 0), time,
                                           attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    const float minY = m_size.height - m_pInnerContainer->getSize().height;
    const float h = -minY;
    startAutoScrollChildrenWithDestination(CCPoint(m_pInnerContainer->getPositionX(), minY + percent * h / 100.0f),
                                           time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    const float w = m_pInnerContainer->getSize().width - m_size.width;
    startAutoScrollChildrenWithDestination(CCPoint(-(percent * w / 100.0f), m_pInnerContainer->getPositionY()), time,
                                           attenuated);
}

void ScrollView::scrollToPercentBothDirection(const CCPoint& percent, float time, bool attenuated) {
    if (m_eDirection != SCROLLVIEW_DIR_BOTH) return;
    const float minY = m_size.height - m_pInnerContainer->getSize().height;
    const float h = -minY;
    const float w = m_pInnerContainer->getSize().width - m_size.width;
    startAutoScrollChildrenWithDestination(CCPoint(-(percent.x * w / 100.0f), minY + percent.y * h / 100.0f), time,
                                           attenuated);
}

void ScrollView::jumpToBottom() { jumpToDestination(CCPoint(m_pInnerContainer->getPositionX(), 0)); }

void ScrollView::jumpToTop() {
    jumpToDestination(CCPoint(m_pInnerContainer->getPositionX(), m_size.height - m_pInnerContainer->getSize().height));
}

void ScrollView::jumpToLeft() { jumpToDestination(CCPoint(0, m_pInnerContainer->getPositionY())); }

void ScrollView::jumpToRight() {
    jumpToDestination(CCPoint(m_size.width - m_pInnerContainer->getSize().width, m_pInnerContainer->getPositionY()));
}

void ScrollView::jumpToTopLeft() {
    if (m_eDirection != SCROLLVIEW_DIR_BOTH) {
        CCLog("cocos2d: ScrollView: jumpToTopLeft needs both directions");
        return;
    }
    jumpToDestination(CCPoint(0, m_size.height - m_pInnerContainer->getSize().height));
}

void ScrollView::jumpToTopRight() {
    if (m_eDirection != SCROLLVIEW_DIR_BOTH) {
        CCLog("cocos2d: ScrollView: jumpToTopRight needs both directions");
        return;
    }
    const CCSize inner = m_pInnerContainer->getSize();
    jumpToDestination(CCPoint(m_size.width - inner.width, m_size.height - inner.height));
}

void ScrollView::jumpToBottomLeft() {
    if (m_eDirection != SCROLLVIEW_DIR_BOTH) {
        CCLog("cocos2d: ScrollView: jumpToBottomLeft needs both directions");
        return;
    }
    jumpToDestination(CCPointZero);
}

void ScrollView::jumpToBottomRight() {
    if (m_eDirection != SCROLLVIEW_DIR_BOTH) {
        CCLog("cocos2d: ScrollView: jumpToBottomRight needs both directions");
        return;
    }
    jumpToDestination(CCPoint(m_size.width - m_pInnerContainer->getSize().width, 0));
}

void ScrollView::jumpToPercentVertical(float percent) {
    const float minY = m_size.height - m_pInnerContainer->getSize().height;
    const float h = -minY;
    jumpToDestination(CCPoint(m_pInnerContainer->getPositionX(), minY + percent * h / 100.0f));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    const float w = m_pInnerContainer->getSize().width - m_size.width;
    jumpToDestination(CCPoint(-(percent * w / 100.0f), m_pInnerContainer->getPositionY()));
}

void ScrollView::jumpToPercentBothDirection(const CCPoint& percent) {
    if (m_eDirection != SCROLLVIEW_DIR_BOTH) return;
    const float minY = m_size.height - m_pInnerContainer->getSize().height;
    const float h = -minY;
    const float w = m_pInnerContainer->getSize().width - m_size.width;
    jumpToDestination(CCPoint(-(percent.x * w / 100.0f), minY + percent.y * h / 100.0f));
}

// ---- bounce ----

bool ScrollView::checkNeedBounce() {
    if (!m_bBounceEnabled) return false;
    checkBounceBoundary();
    if (!(m_bTopBounceNeeded || m_bBottomBounceNeeded || m_bLeftBounceNeeded || m_bRightBounceNeeded)) return false;
    const float left = m_pInnerContainer->getLeftInParent();
    const float right = m_pInnerContainer->getRightInParent();
    const float top = m_pInnerContainer->getTopInParent();
    const float bottom = m_pInnerContainer->getBottomInParent();
    CCPoint vector;
    if (m_bTopBounceNeeded && m_bLeftBounceNeeded) {
        vector = CCPoint(0, m_size.height) - CCPoint(left, top);
    } else if (m_bTopBounceNeeded && m_bRightBounceNeeded) {
        vector = CCPoint(m_size.width, m_size.height) - CCPoint(right, top);
    } else if (m_bBottomBounceNeeded && m_bLeftBounceNeeded) {
        vector = CCPointZero - CCPoint(left, bottom);
    } else if (m_bBottomBounceNeeded && m_bRightBounceNeeded) {
        vector = CCPoint(m_size.width, 0) - CCPoint(right, bottom);
    } else if (m_bTopBounceNeeded) {
        vector = CCPoint(0, m_size.height) - CCPoint(0, top);
    } else if (m_bBottomBounceNeeded) {
        vector = CCPointZero - CCPoint(0, bottom);
    } else if (m_bLeftBounceNeeded) {
        vector = CCPointZero - CCPoint(left, 0);
    } else {
        vector = CCPoint(m_size.width, 0) - CCPoint(right, 0);
    }
    m_bounceDir = vector.normalize();
    startBounceChildren(vector.getLength() / 0.2f);
    return true;
}

void ScrollView::checkBounceBoundary() {
    m_bBottomBounceNeeded = m_pInnerContainer->getBottomInParent() > m_fBottomBoundary;
    if (m_bBottomBounceNeeded) scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM);
    m_bTopBounceNeeded = m_pInnerContainer->getTopInParent() < m_fTopBoundary;
    if (m_bTopBounceNeeded) scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_TOP);
    m_bRightBounceNeeded = m_pInnerContainer->getRightInParent() < m_fRightBoundary;
    if (m_bRightBounceNeeded) scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_RIGHT);
    m_bLeftBounceNeeded = m_pInnerContainer->getLeftInParent() > m_fLeftBoundary;
    if (m_bLeftBounceNeeded) scrollEvent(SCROLLVIEW_EVENT_SCROLL_TO_LEFT);
}

void ScrollView::startBounceChildren(float v) {
    m_fBounceOriginalSpeed = v;
    m_bBouncing = true;
}

void ScrollView::stopBounceChildren() {
    m_bBouncing = false;
    m_fBounceOriginalSpeed = 0;
    m_bLeftBounceNeeded = m_bRightBounceNeeded = m_bTopBounceNeeded = m_bBottomBounceNeeded = false;
    checkChildrenVisibility();
}

void ScrollView::bounceChildren(float dt) {
    if (m_fBounceOriginalSpeed <= 0) {
        stopBounceChildren();
        return;
    }
    if (!bounceScrollChildren(m_bounceDir.x * dt * m_fBounceOriginalSpeed,
                              m_bounceDir.y * dt * m_fBounceOriginalSpeed)) {
        stopBounceChildren();
    }
}

// ---- touches ----

void ScrollView::startRecordSlidAction() {
    if (m_bAutoScroll) stopAutoScrollChildren();
    if (m_bBouncing) stopBounceChildren();
    m_fSlidTime = 0;
}

void ScrollView::endRecordSlidAction() {
    if (checkNeedBounce() || !m_bInertiaScrollEnabled) return;
    if (m_fSlidTime <= 0.016f) return;
    float totalDistance = 0;
    CCPoint dir;
    switch (m_eDirection) {
        case SCROLLVIEW_DIR_VERTICAL:
            totalDistance = m_touchEndedPoint.y - m_touchBeganPoint.y;
            dir = totalDistance < 0 ? kScrollDown : kScrollUp;
            break;
        case SCROLLVIEW_DIR_HORIZONTAL:
            totalDistance = m_touchEndedPoint.x - m_touchBeganPoint.x;
            dir = totalDistance < 0 ? kScrollLeft : kScrollRight;
            break;
        case SCROLLVIEW_DIR_BOTH: {
            const CCPoint drag = m_touchEndedPoint - m_touchBeganPoint;
            totalDistance = drag.getLength();
            dir = drag.normalize();
            break;
        }
        default:
            break;
    }
    // Short drags, however fast, end where they are.
    if (std::abs(static_cast<long long>(luaNumberToInt(totalDistance))) >= kInertiaMinDistance) {
        const float speed = std::min(std::fabs(totalDistance) / m_fSlidTime, kAutoScrollMaxSpeed);
        startAutoScrollChildrenWithOriginalSpeed(dir, speed, true, kAutoScrollAcceleration);
    }
    m_fSlidTime = 0;
}

void ScrollView::handlePressLogic(const CCPoint& touchPoint) {
    m_touchBeganPoint = convertToNodeSpace(touchPoint);
    m_touchMovingPoint = m_touchBeganPoint;
    startRecordSlidAction();
    m_bBePressed = true;
    m_bDirectionUndecided = true;
}

void ScrollView::handleMoveLogic(const CCPoint& touchPoint) {
    m_touchMovedPoint = convertToNodeSpace(touchPoint);
    const CCPoint delta = m_touchMovedPoint - m_touchMovingPoint;
    m_touchMovingPoint = m_touchMovedPoint;
    switch (m_eDirection) {
        case SCROLLVIEW_DIR_VERTICAL:
            scrollChildren(0, delta.y);
            break;
        case SCROLLVIEW_DIR_HORIZONTAL:
            scrollChildren(delta.x, 0);
            break;
        case SCROLLVIEW_DIR_BOTH:
            scrollChildren(delta.x, delta.y);
            break;
        default:
            break;
    }
}

void ScrollView::handleReleaseLogic(const CCPoint& touchPoint) {
    m_touchEndedPoint = convertToNodeSpace(touchPoint);
    endRecordSlidAction();
    m_bBePressed = false;
    m_bDirectionUndecided = false;
}

void ScrollView::recordSlidedTime(float dt) {
    if (m_bBePressed) m_fSlidTime += dt;
}

bool ScrollView::onTouchBegan(CCTouch* touch, CCEvent* event) {
    retain();
    const bool claimed = Layout::onTouchBegan(touch, event);
    if (m_bHitted) handlePressLogic(m_touchStartPos);
    release();
    return claimed;
}

void ScrollView::onTouchMoved(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    retain();
    m_touchMovePos = touch->getLocation();
    setFocused(hitTest(m_touchMovePos));
    Widget* parent = getWidgetParent();
    if (!m_bDirectTouchDirection) {
        if (parent) parent->checkChildInfo(1, this, m_touchMovePos);
        moveEvent();
        handleMoveLogic(m_touchMovePos);
    } else {
        if (m_bDirectionUndecided) {
            // The first move decides: 45 to 135 degrees up or down is the
            // view's own drag; anything flatter is its parent's.
            const CCPoint v = (m_touchMovePos - m_touchStartPos).normalize();
            const float angle = std::atan2(v.y, v.x) * 57.29578f;
            m_bDirectionUndecided = false;
            m_bVerticalClaimed = (angle >= -135 && angle <= -45) || (angle >= 45 && angle <= 135);
        }
        if (m_bVerticalClaimed) {
            moveEvent();
            handleMoveLogic(m_touchMovePos);
        } else {
            if (parent) parent->checkChildInfo(1, this, m_touchMovePos);
            moveEvent();
        }
    }
    release();
}

void ScrollView::onTouchEnded(CCTouch* touch, CCEvent* event) {
    retain();
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic(m_touchEndPos);
    release();
}

void ScrollView::onTouchCancelled(CCTouch* touch, CCEvent* event) {
    retain();
    Layout::onTouchCancelled(touch, event);
    handleReleaseLogic(touch->getLocation());
    release();
}

void ScrollView::checkChildInfo(int handleState, Widget* sender, const CCPoint& touchPoint) {
    interceptTouchEvent(handleState, sender, touchPoint);
}

void ScrollView::interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint) {
    retain();
    switch (handleState) {
        case 0:
            handlePressLogic(touchPoint);
            pushDownEvent();
            break;
        case 1: {
            const CCPoint d = sender->getTouchStartPos() - touchPoint;
            bool takeOver;
            if (m_childFocusCancelOffsetPoint.x != 0 || m_childFocusCancelOffsetPoint.y != 0) {
                takeOver = std::fabs(d.x) > m_childFocusCancelOffsetPoint.x &&
                           std::fabs(d.y) > m_childFocusCancelOffsetPoint.y;
            } else {
                takeOver = d.getLength() > m_fChildFocusCancelOffset;
            }
            if (takeOver) {
                sender->setFocused(false);
                handleMoveLogic(touchPoint);
                moveEvent();
            }
            break;
        }
        case 2:
        case 3:
            handleReleaseLogic(touchPoint);
            releaseUpEvent();
            break;
        default:
            break;
    }
    release();
}

void ScrollView::update(float dt) {
    retain();
    if (m_bAutoScroll) autoScrollChildren(dt);
    if (m_bBouncing) bounceChildren(dt);
    recordSlidedTime(dt);
    release();
}

// ---- culling ----

void ScrollView::checkChildrenVisibility() {
    if (!isClippingEnabled()) return;
    const CCRect viewRect(-m_size.width, -m_size.height, 3 * m_size.width, 3 * m_size.height);
    // Inner container space to world to the view's anchor-relative space,
    // as one transform for all the children.
    const CCAffineTransform toView =
        CCAffineTransformConcat(m_pInnerContainer->nodeToWorldTransform(), worldToNodeTransform());
    const CCPoint& anchor = getAnchorPointInPoints();
    for (CCObject* object : m_pInnerContainer->getChildren()->objects()) {
        Widget* child = static_cast<Widget*>(object);
        const CCPoint local = CCPointApplyAffineTransform(child->getPosition(), toView) - anchor;
        const CCSize& size = child->getSize();
        const bool visible = CCRect(local.x, local.y, size.width, size.height).intersectsRect(viewRect);
        if (child->isVisible() != visible) child->setVisible(visible);
    }
}

// ---- events ----

void ScrollView::scrollEvent(ScrollviewEventType type) {
    if (m_bInScrollEvent) return;
    retain();
    m_bInScrollEvent = true;
    if (m_pScrollViewEventListener && m_pfnScrollViewEventSelector) {
        (m_pScrollViewEventListener->*m_pfnScrollViewEventSelector)(this, type);
    }
    executeScriptEvent(ScrollScriptEvent[type], "ScrollView");
    m_bInScrollEvent = false;
    release();
}

void ScrollView::scrollingEvent() {
    if (m_bInScrollEvent) return;
    retain();
    m_bInScrollEvent = true;
    if (m_pScrollViewEventListener && m_pfnScrollViewEventSelector) {
        (m_pScrollViewEventListener->*m_pfnScrollViewEventSelector)(this, SCROLLVIEW_EVENT_SCROLLING);
    }
    executeScrollingScript();
    m_bInScrollEvent = false;
    release();
}

void ScrollView::scrollingStoppedEvent() {
    if (m_bInScrollEvent) return;
    retain();
    m_bInScrollEvent = true;
    executeScrollingScript();
    m_bInScrollEvent = false;
    release();
}

void ScrollView::executeScrollingScript() {
    if (!m_scriptHandler) return;
    CCArray* args = CCArray::create();
    args->addObject(CCString::create(ScrollScriptEvent[SCROLLVIEW_EVENT_SCROLLING]));
    args->addObject(this);
    args->addObject(CCString::create("ScrollView"));
    args->addObject(CCFloat::create(m_pInnerContainer->getPositionX()));
    args->addObject(CCFloat::create(m_pInnerContainer->getPositionY()));
    executeScriptEventWithArgs(args);
}

// ---- cloning ----

Widget* ScrollView::createCloneInstance() { return ScrollView::create(); }

void ScrollView::copySpecialProperties(Widget* widget) {
    Layout::copySpecialProperties(widget);
    ScrollView* model = dynamic_cast<ScrollView*>(widget);
    if (!model) return;
    setInnerContainerSize(model->getInnerContainerSize());
    setDirection(model->m_eDirection);
    setBounceEnabled(model->m_bBounceEnabled);
    setInertiaScrollEnabled(model->m_bInertiaScrollEnabled);
    setLayoutType(model->getLayoutType());
}

}  // namespace ui
}  // namespace cocos2d
