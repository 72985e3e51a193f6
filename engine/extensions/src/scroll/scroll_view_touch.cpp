// The scroll view's touches: one drags the container, two pinch its zoom.
#include <algorithm>
#include <cmath>

#include "engine/CCDirector.h"
#include "engine/CCTouch.h"
#include "engine/CCTouchDispatcher.h"
#include "engine/extensions/CCScrollView.h"

namespace cocos2d {
namespace extension {

namespace {

// A touch moves the view once it has gone this far (points) along the
// allowed direction, so a tap that wobbles stays a tap.
constexpr float kMoveThreshold = 7.0f;

}  // namespace

void CCScrollView::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

bool CCScrollView::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) {
    CC_UNUSED_PARAM(pEvent);
    if (!isVisible() || !pTouch || !m_pContainer) return false;
    if (m_touches.size() >= 2 || m_bTouchMoved || !getViewRect().containsPoint(pTouch->getLocation())) return false;
    m_touches.push_back(pTouch);
    if (m_touches.size() == 1) {
        stopAnimation();
        m_tTouchPoint = convertTouchToNodeSpace(pTouch);
        m_bTouchMoved = false;
        m_bDragging = true;
        m_tScrollDistance = CCPointZero;
        m_fTouchLength = 0;
    } else {
        const CCPoint a = convertTouchToNodeSpace(m_touches[0]);
        const CCPoint b = convertTouchToNodeSpace(m_touches[1]);
        m_tTouchPoint = ccpMidpoint(a, b);
        m_fTouchLength = ccpDistance(a, b);
        m_fTouchZoom = getZoomScale();
        m_bDragging = false;
    }
    return true;
}

void CCScrollView::ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) {
    CC_UNUSED_PARAM(pEvent);
    if (std::find(m_touches.begin(), m_touches.end(), pTouch) == m_touches.end()) return;
    if (m_touches.size() == 1 && m_bDragging) {
        const CCPoint point = convertTouchToNodeSpace(pTouch);
        CCPoint distance = point - m_tTouchPoint;
        switch (m_eDirection) {
            case kCCScrollViewDirectionVertical:
                distance.x = 0;
                break;
            case kCCScrollViewDirectionHorizontal:
                distance.y = 0;
                break;
            case kCCScrollViewDirectionNone:
                distance = CCPointZero;
                break;
            default:
                break;
        }
        if (!m_bTouchMoved) {
            if (ccpLength(distance) < kMoveThreshold) return;
            // The view follows from here, without a jump by the threshold.
            distance = CCPointZero;
        }
        m_tTouchPoint = point;
        m_bTouchMoved = true;
        if (!getViewRect().containsPoint(pTouch->getLocation())) return;
        m_tScrollDistance = distance;
        setContentOffset(getContentOffset() + distance);
    } else if (m_touches.size() == 2 && !m_bDragging && m_fTouchLength > 0) {
        const CCPoint a = convertTouchToNodeSpace(m_touches[0]);
        const CCPoint b = convertTouchToNodeSpace(m_touches[1]);
        setZoomScaleAbout(m_fTouchZoom * ccpDistance(a, b) / m_fTouchLength, convertToWorldSpace(m_tTouchPoint));
    }
}

void CCScrollView::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) {
    CC_UNUSED_PARAM(pEvent);
    auto it = std::find(m_touches.begin(), m_touches.end(), pTouch);
    if (it == m_touches.end()) return;
    if (m_touches.size() == 1 && m_bTouchMoved) schedule(schedule_selector(CCScrollView::deaccelerateScrolling));
    m_touches.erase(it);
    if (m_touches.empty()) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

void CCScrollView::ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) {
    CC_UNUSED_PARAM(pEvent);
    auto it = std::find(m_touches.begin(), m_touches.end(), pTouch);
    if (it == m_touches.end()) return;
    m_touches.erase(it);
    if (m_touches.empty()) endTouches();
}

void CCScrollView::endTouches() {
    const bool moved = m_bDragging || m_bTouchMoved;
    m_touches.clear();
    m_bDragging = false;
    m_bTouchMoved = false;
    // A drag cut short leaves no view past its bounds.
    if (moved) relocateContainer(true);
}

}  // namespace extension
}  // namespace cocos2d
