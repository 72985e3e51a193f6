// The extensions' scroll view: a layer that shows a window (the view size)
// onto a container node moved by dragging, by content offsets (at once,
// animated or over a duration) and zoomed by pinching or by zoom scales.
//
// The container's position is the content offset: (0, 0) shows its bottom
// left corner at the view's; the offsets that keep the view covered run from
// minContainerOffset() to maxContainerOffset() (0, 0). A drag moves the
// container with the touch along the allowed direction; released, it keeps
// the last move's distance, 95% of it each frame of the scheduler, until it
// is under a point, and a bounceable view then slides back within the
// bounds. Every change of offset tells the delegate and the script handler
// of kind kScrollViewScroll (called with the view); of zoom, kScrollViewZoom.
#pragma once

#include <map>
#include <vector>

#include "engine/CCLayer.h"
#include "engine/CCScriptHandlerRef.h"

namespace cocos2d {
namespace extension {

enum CCScrollViewDirection {
    kCCScrollViewDirectionNone = -1,
    kCCScrollViewDirectionHorizontal = 0,
    kCCScrollViewDirectionVertical,
    kCCScrollViewDirectionBoth,
};

class CCScrollView;

class CCScrollViewDelegate {
public:
    virtual ~CCScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(CCScrollView* view) = 0;
    virtual void scrollViewDidZoom(CCScrollView* view) = 0;
};

class CCScrollView : public CCLayer {
public:
    enum ScrollViewScriptEventType { kScrollViewScroll = 0, kScrollViewZoom };

    CCScrollView();
    ~CCScrollView() override;

    // A view of 200 x 200 points on a new container.
    static CCScrollView* create();
    // container null: a new layer of no size.
    static CCScrollView* create(CCSize size, CCNode* container = nullptr);
    bool init() override;
    virtual bool initWithViewSize(CCSize size, CCNode* container = nullptr);

    // ---- offset ----
    // Moves the container to the offset: within the bounds unless the view
    // bounces; animated, over 0.15 s.
    void setContentOffset(CCPoint offset, bool animated = false);
    CCPoint getContentOffset();
    // Slides to the offset over dt seconds, stepped by the scheduler.
    void setContentOffsetInDuration(CCPoint offset, float dt);
    CCPoint minContainerOffset();
    CCPoint maxContainerOffset();
    // Moves the container back within the bounds.
    void relocateContainer(bool animated);

    // ---- zoom ----
    // Scales the container about the view's centre, within the minimum and
    // maximum scales.
    void setZoomScale(float s);
    void setZoomScale(float s, bool animated);
    float getZoomScale();
    void setZoomScaleInDuration(float s, float dt);
    void setMinScale(float minScale) { m_fMinScale = minScale; }
    void setMaxScale(float maxScale) { m_fMaxScale = maxScale; }

    // ---- settings ----
    // Whether the node's bounding box meets the view, in world points.
    bool isNodeVisible(CCNode* node);
    void pause(CCObject* sender);
    void resume(CCObject* sender);
    bool isDragging() { return m_bDragging; }
    bool isTouchMoved() { return m_bTouchMoved; }
    bool isBounceable() { return m_bBounceable; }
    void setBounceable(bool bBounceable) { m_bBounceable = bBounceable; }
    CCSize getViewSize() { return m_tViewSize; }
    void setViewSize(CCSize size);
    CCNode* getContainer() { return m_pContainer; }
    // Replaces the container (null is ignored), placed at offset (0, 0).
    void setContainer(CCNode* pContainer);
    CCScrollViewDirection getDirection() { return m_eDirection; }
    virtual void setDirection(CCScrollViewDirection eDirection);
    CCScrollViewDelegate* getDelegate() { return m_pDelegate; }
    // Not retained.
    void setDelegate(CCScrollViewDelegate* pDelegate) { m_pDelegate = pDelegate; }
    bool isClippingToBounds() { return m_bClippingToBounds; }
    void setClippingToBounds(bool bClippingToBounds) { m_bClippingToBounds = bClippingToBounds; }
    // The view's rectangle in world points.
    CCRect getViewRect();

    // ---- the node ----
    // The scroll view's content size is its container's.
    void setContentSize(const CCSize& size) override;
    const CCSize& getContentSize() const override;
    // Children go into the container (the container itself excepted).
    void addChild(CCNode* child, int zOrder, int tag) override;
    using CCNode::addChild;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void visit() override;
    void onEnter() override;
    void onExit() override;

    // ---- touch: one by one, at the layer's priority, not swallowed ----
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;

    // ---- script handlers by kind (a table view has more kinds) ----
    // The node's event handler keeps its one-argument forms.
    using CCNode::getScriptHandler;
    using CCNode::registerScriptHandler;
    using CCNode::unregisterScriptHandler;
    // Replaces (and releases) the handler of the kind; 0 removes it.
    void registerScriptHandler(int nFunID, int nScriptEventType);
    void unregisterScriptHandler(int nScriptEventType);
    // The handler id (0 for none).
    int getScriptHandler(int nScriptEventType);
    const CCScriptHandlerRef* scriptHandlerRef(int nScriptEventType) const;

protected:
    // Tells the delegate and the script handler that the offset changed.
    void notifyScroll();
    void notifyZoom();
    // The scheduler's steps: the deceleration after a drag, and the slide or
    // zoom in progress.
    void deaccelerateScrolling(float dt);
    void performAnimation(float dt);
    void stopAnimation();
    void startAnimation(const CCPoint* offset, const float* zoom, float duration);
    // The offset clamped to the bounds along the allowed direction.
    CCPoint clampedOffset(CCPoint offset);
    void setZoomScaleAbout(float s, const CCPoint& center);
    void endTouches();
    static void visitUnclipped(CCNode* node);

    CCNode* m_pContainer = nullptr;
    CCScrollViewDelegate* m_pDelegate = nullptr;
    CCScrollViewDirection m_eDirection = kCCScrollViewDirectionBoth;
    CCSize m_tViewSize;
    bool m_bDragging = false;
    bool m_bTouchMoved = false;
    bool m_bBounceable = true;
    bool m_bClippingToBounds = true;
    float m_fMinScale = 0;
    float m_fMaxScale = 0;
    // The last drag move, kept by the deceleration.
    CCPoint m_tScrollDistance;
    CCPoint m_tTouchPoint;
    // A pinch's first distance between its touches and the zoom then.
    float m_fTouchLength = 0;
    float m_fTouchZoom = 1;
    std::vector<CCTouch*> m_touches;  // the touches claimed, not retained

    // The animation in progress: offset and zoom from their start to target.
    struct Animation {
        bool offset = false;
        bool zoom = false;
        CCPoint fromOffset, toOffset;
        float fromZoom = 1, toZoom = 1;
        float duration = 0, elapsed = 0;
    };
    Animation m_animation;
    bool m_bAnimating = false;

    std::map<int, CCScriptHandlerRef> m_scriptHandlers;
};

}  // namespace extension
}  // namespace cocos2d
