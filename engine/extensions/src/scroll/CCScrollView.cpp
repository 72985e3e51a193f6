#include "engine/extensions/CCScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/CCArray.h"
#include "engine/CCDirector.h"
#include "engine/CCScriptSupport.h"
#include "engine/scissor_clip.h"

namespace cocos2d {
namespace extension {

namespace {

// An animated offset or zoom takes this long.
constexpr float kBounceDuration = 0.15f;
// How far past its bounds a bouncing view may coast, as a share of the view.
constexpr float kInsetRatio = 0.2f;

}  // namespace

CCScrollView::CCScrollView() = default;

CCScrollView::~CCScrollView() { CC_SAFE_RELEASE(m_pContainer); }

CCScrollView* CCScrollView::create() {
    auto* view = new CCScrollView();
    if (view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

CCScrollView* CCScrollView::create(CCSize size, CCNode* container) {
    auto* view = new CCScrollView();
    if (view->initWithViewSize(size, container)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool CCScrollView::init() { return initWithViewSize(CCSize(200, 200), nullptr); }

bool CCScrollView::initWithViewSize(CCSize size, CCNode* container) {
    if (!CCLayer::init()) return false;
    if (!container) {
        container = CCLayer::create();
        container->ignoreAnchorPointForPosition(false);
        container->setAnchorPoint(CCPoint(0, 0));
        container->setContentSize(CCSizeZero);
    }
    m_pContainer = container;
    m_pContainer->retain();
    m_pContainer->setPosition(CCPoint(0, 0));
    setViewSize(size);
    setTouchEnabled(true);
    CCNode::addChild(m_pContainer, 0, 0);
    return true;
}

// ---- offset ----

CCPoint CCScrollView::minContainerOffset() {
    if (!m_pContainer) return CCPointZero;
    const CCSize& size = m_pContainer->getContentSize();
    return CCPoint(m_tViewSize.width - size.width * m_pContainer->getScaleX(),
                   m_tViewSize.height - size.height * m_pContainer->getScaleY());
}

CCPoint CCScrollView::maxContainerOffset() { return CCPointZero; }

CCPoint CCScrollView::clampedOffset(CCPoint offset) {
    const CCPoint lo = minContainerOffset();
    const CCPoint hi = maxContainerOffset();
    // A container smaller than the view rests at its bottom left.
    offset.x = std::max(std::min(offset.x, hi.x), std::min(lo.x, hi.x));
    offset.y = std::max(std::min(offset.y, hi.y), std::min(lo.y, hi.y));
    return offset;
}

void CCScrollView::setContentOffset(CCPoint offset, bool animated) {
    if (!m_pContainer) return;
    if (!m_bBounceable) offset = clampedOffset(offset);
    if (animated) {
        startAnimation(&offset, nullptr, kBounceDuration);
        return;
    }
    m_pContainer->setPosition(offset);
    notifyScroll();
}

CCPoint CCScrollView::getContentOffset() { return m_pContainer ? m_pContainer->getPosition() : CCPointZero; }

void CCScrollView::setContentOffsetInDuration(CCPoint offset, float dt) { startAnimation(&offset, nullptr, dt); }

void CCScrollView::relocateContainer(bool animated) {
    if (!m_pContainer) return;
    const CCPoint old = getContentOffset();
    CCPoint target = clampedOffset(old);
    if (m_eDirection == kCCScrollViewDirectionVertical) target.x = old.x;
    if (m_eDirection == kCCScrollViewDirectionHorizontal) target.y = old.y;
    if (target.x != old.x || target.y != old.y) setContentOffset(target, animated);
}

// ---- zoom ----

void CCScrollView::setZoomScaleAbout(float s, const CCPoint& center) {
    if (!m_pContainer || !std::isfinite(s)) return;
    if (m_fMaxScale > 0) s = std::min(s, m_fMaxScale);
    if (m_fMinScale > 0) s = std::max(s, m_fMinScale);
    const float old = m_pContainer->getScale();
    if (s == old) return;
    // The container's point under the centre stays under it.
    const CCPoint before = m_pContainer->convertToNodeSpace(center);
    m_pContainer->setScale(s);
    const CCPoint after = m_pContainer->convertToWorldSpace(before);
    const CCPoint shift = convertToNodeSpace(center) - convertToNodeSpace(after);
    notifyZoom();
    setContentOffset(getContentOffset() + shift);
}

void CCScrollView::setZoomScale(float s) {
    const CCPoint center = convertToWorldSpace(CCPoint(m_tViewSize.width / 2, m_tViewSize.height / 2));
    setZoomScaleAbout(s, center);
}

void CCScrollView::setZoomScale(float s, bool animated) {
    if (animated) {
        startAnimation(nullptr, &s, kBounceDuration);
    } else {
        setZoomScale(s);
    }
}

float CCScrollView::getZoomScale() { return m_pContainer ? m_pContainer->getScale() : 1.0f; }

void CCScrollView::setZoomScaleInDuration(float s, float dt) { startAnimation(nullptr, &s, dt); }

// ---- animations ----

void CCScrollView::startAnimation(const CCPoint* offset, const float* zoom, float duration) {
    if (!m_pContainer) return;
    if (!std::isfinite(duration) || duration <= 0) {
        stopAnimation();
        if (zoom) setZoomScale(*zoom);
        if (offset) setContentOffset(*offset);
        return;
    }
    Animation a;
    if (offset) {
        a.offset = true;
        a.fromOffset = getContentOffset();
        a.toOffset = *offset;
    }
    if (zoom) {
        a.zoom = true;
        a.fromZoom = getZoomScale();
        a.toZoom = *zoom;
    }
    a.duration = duration;
    m_animation = a;
    if (!m_bAnimating) {
        m_bAnimating = true;
        schedule(schedule_selector(CCScrollView::performAnimation));
    }
}

void CCScrollView::performAnimation(float dt) {
    Animation& a = m_animation;
    a.elapsed += dt;
    const float t = std::min(a.elapsed / a.duration, 1.0f);
    const bool done = t >= 1.0f;
    // Copied: the handlers told below may start another animation.
    const Animation step = a;
    if (done) stopAnimation();
    if (step.zoom) setZoomScale(step.fromZoom + (step.toZoom - step.fromZoom) * t);
    if (step.offset) {
        const CCPoint at = step.fromOffset + (step.toOffset - step.fromOffset) * t;
        // An animated offset lands where it was asked, past the bounds too.
        const bool bounceable = m_bBounceable;
        m_bBounceable = true;
        setContentOffset(at);
        m_bBounceable = bounceable;
    }
}

void CCScrollView::stopAnimation() {
    if (!m_bAnimating) return;
    m_bAnimating = false;
    unschedule(schedule_selector(CCScrollView::performAnimation));
}

void CCScrollView::deaccelerateScrolling(float dt) {
    CC_UNUSED_PARAM(dt);
    if (m_bDragging || !m_pContainer) {
        unschedule(schedule_selector(CCScrollView::deaccelerateScrolling));
        return;
    }
    CCPoint next = getContentOffset() + m_tScrollDistance;
    if (!m_bBounceable) {
        const CCPoint clamped = clampedOffset(next);
        // A bound reached stops the motion along its axis.
        if (clamped.x != next.x) m_tScrollDistance.x = 0;
        if (clamped.y != next.y) m_tScrollDistance.y = 0;
        next = clamped;
    }
    m_tScrollDistance = m_tScrollDistance * 0.95f;
    setContentOffset(next);

    const CCPoint lo = minContainerOffset();
    const CCPoint hi = maxContainerOffset();
    const float insetX = m_tViewSize.width * kInsetRatio;
    const float insetY = m_tViewSize.height * kInsetRatio;
    const bool slow = std::fabs(m_tScrollDistance.x) <= 1 && std::fabs(m_tScrollDistance.y) <= 1;
    const bool farOut = next.x > hi.x + insetX || next.x < std::min(lo.x, hi.x) - insetX ||
                        next.y > hi.y + insetY || next.y < std::min(lo.y, hi.y) - insetY;
    if (slow || farOut) {
        unschedule(schedule_selector(CCScrollView::deaccelerateScrolling));
        relocateContainer(true);
    }
}

// ---- notifications ----

void CCScrollView::notifyScroll() {
    // A handler may drop the last reference to the view.
    retain();
    if (m_pDelegate) m_pDelegate->scrollViewDidScroll(this);
    if (const CCScriptHandlerRef* handler = scriptHandlerRef(kScrollViewScroll)) {
        CCArray* args = CCArray::createWithObject(this);
        handler->executeEventWithArgs(args);
    }
    release();
}

void CCScrollView::notifyZoom() {
    retain();
    if (m_pDelegate) m_pDelegate->scrollViewDidZoom(this);
    if (const CCScriptHandlerRef* handler = scriptHandlerRef(kScrollViewZoom)) {
        CCArray* args = CCArray::createWithObject(this);
        handler->executeEventWithArgs(args);
    }
    release();
}

void CCScrollView::registerScriptHandler(int nFunID, int nScriptEventType) {
    if (nFunID == 0) {
        m_scriptHandlers.erase(nScriptEventType);
        return;
    }
    m_scriptHandlers[nScriptEventType].reset(nFunID);
}

void CCScrollView::unregisterScriptHandler(int nScriptEventType) { m_scriptHandlers.erase(nScriptEventType); }

int CCScrollView::getScriptHandler(int nScriptEventType) {
    const CCScriptHandlerRef* handler = scriptHandlerRef(nScriptEventType);
    return handler ? handler->get() : 0;
}

const CCScriptHandlerRef* CCScrollView::scriptHandlerRef(int nScriptEventType) const {
    auto it = m_scriptHandlers.find(nScriptEventType);
    return it != m_scriptHandlers.end() && it->second ? &it->second : nullptr;
}

// ---- settings ----

bool CCScrollView::isNodeVisible(CCNode* node) {
    if (!node) return false;
    const CCRect view = getViewRect();
    CCRect box = node->boundingBox();
    if (CCNode* parent = node->getParent()) box = CCRectApplyAffineTransform(box, parent->nodeToWorldTransform());
    return view.intersectsRect(box);
}

void CCScrollView::pause(CCObject* sender) {
    CC_UNUSED_PARAM(sender);
    if (!m_pContainer) return;
    m_pContainer->pauseSchedulerAndActions();
    CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pContainer->getChildren(), child) { static_cast<CCNode*>(child)->pauseSchedulerAndActions(); }
}

void CCScrollView::resume(CCObject* sender) {
    CC_UNUSED_PARAM(sender);
    if (!m_pContainer) return;
    CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pContainer->getChildren(), child) { static_cast<CCNode*>(child)->resumeSchedulerAndActions(); }
    m_pContainer->resumeSchedulerAndActions();
}

void CCScrollView::setViewSize(CCSize size) {
    m_tViewSize = size;
    CCNode::setContentSize(size);
}

void CCScrollView::setContainer(CCNode* pContainer) {
    if (!pContainer || pContainer == m_pContainer) return;
    pContainer->retain();
    if (m_pContainer) {
        CCNode::removeChild(m_pContainer, true);
        m_pContainer->release();
    }
    m_pContainer = pContainer;
    m_pContainer->ignoreAnchorPointForPosition(false);
    m_pContainer->setAnchorPoint(CCPoint(0, 0));
    CCNode::addChild(m_pContainer, 0, 0);
    setViewSize(m_tViewSize);
}

void CCScrollView::setDirection(CCScrollViewDirection eDirection) {
    if (eDirection < kCCScrollViewDirectionNone || eDirection > kCCScrollViewDirectionBoth) return;
    m_eDirection = eDirection;
}

CCRect CCScrollView::getViewRect() {
    const CCPoint origin = convertToWorldSpace(CCPointZero);
    const CCPoint corner = convertToWorldSpace(CCPoint(m_tViewSize.width, m_tViewSize.height));
    return CCRect(std::min(origin.x, corner.x), std::min(origin.y, corner.y), std::fabs(corner.x - origin.x),
                  std::fabs(corner.y - origin.y));
}

// ---- the node ----

void CCScrollView::setContentSize(const CCSize& size) {
    if (m_pContainer) {
        m_pContainer->setContentSize(size);
    } else {
        CCNode::setContentSize(size);
    }
}

const CCSize& CCScrollView::getContentSize() const {
    return m_pContainer ? m_pContainer->getContentSize() : CCNode::getContentSize();
}

void CCScrollView::addChild(CCNode* child, int zOrder, int tag) {
    if (!child) return;
    if (m_pContainer && child != m_pContainer) {
        child->ignoreAnchorPointForPosition(false);
        child->setAnchorPoint(CCPoint(0, 0));
        m_pContainer->addChild(child, zOrder, tag);
    } else {
        CCNode::addChild(child, zOrder, tag);
    }
}

void CCScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    if (m_pContainer) m_pContainer->removeAllChildrenWithCleanup(cleanup);
}

void CCScrollView::visitUnclipped(CCNode* node) { static_cast<CCScrollView*>(node)->CCLayer::visit(); }

void CCScrollView::visit() {
    if (!isVisible()) return;
    if (!m_bClippingToBounds) {
        CCLayer::visit();
        return;
    }
    visitScissorClipped(this, getViewRect(), visitUnclipped);
}

void CCScrollView::onEnter() { CCLayer::onEnter(); }

void CCScrollView::onExit() {
    // Touches claimed before the exit end with it.
    m_touches.clear();
    m_bDragging = false;
    m_bTouchMoved = false;
    CCLayer::onExit();
}

}  // namespace extension
}  // namespace cocos2d
