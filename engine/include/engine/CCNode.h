// The scene graph's node: a transform (position, anchor, scale, rotation,
// skew), children ordered by z-order and order of arrival, life-cycle events
// (also to a script handler), scheduling, and drawing through visit().
//
// visit() draws the children with a z-order below 0, then the node, then
// the rest. Each node keeps its node-to-world transform in a cache that a
// visit refreshes only when the node or an ancestor moved.
//
// Walks over children (visit, the life-cycle events, cleanup) run on a
// retained snapshot: a callback that adds, removes or re-orders children
// changes the next walk, never the one in progress, and a child removed
// meanwhile is skipped.
#pragma once

#include <string>

#include "engine/CCAffineTransform.h"
#include "engine/CCArray.h"
#include "engine/CCGeometry.h"
#include "engine/CCObject.h"
#include "engine/CCProtocols.h"
#include "engine/CCScriptHandlerRef.h"
#include "engine/ccTypes.h"

namespace cocos2d {

class CCCamera;
class CCGridBase;
class CCGLProgram;
class CCScheduler;
class CCActionManager;
class CCAction;
class CCComponent;
class CCTouch;
class CCComponentContainer;

enum {
    kCCNodeTagInvalid = -1,
};

// Node events as the script engine receives them.
enum {
    kCCNodeOnEnter,
    kCCNodeOnExit,
    kCCNodeOnEnterTransitionDidFinish,
    kCCNodeOnExitTransitionDidStart,
    kCCNodeOnCleanup,
};

class CCNode : public CCObject {
protected:
    // Node-to-world transform cache: recomputed at the next visit when set;
    // starts set so the first visit fills the cache.
    bool m_bWorldTransformDirty = true;
    // The node-to-world transform as of the node's last visit.
    CCAffineTransform m_sWorldTransform;

public:
    CCNode();
    ~CCNode() override;

    CREATE_FUNC(CCNode)
    virtual bool init();
    const char* description();

    // ---- z-order, vertex z ----
    // Also re-orders the node among its parent's children.
    virtual void setZOrder(int zOrder);
    // Only the stored value (the parent is not told).
    virtual void _setZOrder(int z);
    virtual int getZOrder() { return m_nZOrder; }
    // The z the node is drawn at (the GL depth of its plane).
    virtual void setVertexZ(float vertexZ) { m_fVertexZ = vertexZ; }
    virtual float getVertexZ() { return m_fVertexZ; }

    // ---- transform ----
    virtual void setScaleX(float fScaleX);
    virtual float getScaleX() { return m_fScaleX; }
    virtual void setScaleY(float fScaleY);
    virtual float getScaleY() { return m_fScaleY; }
    virtual void setScale(float scale);
    // The x scale (both should agree).
    virtual float getScale();
    virtual void setScale(float fScaleX, float fScaleY);
    virtual void setPosition(const CCPoint& position);
    virtual const CCPoint& getPosition() { return m_obPosition; }
    virtual void setPosition(float x, float y);
    virtual void getPosition(float* x, float* y);
    virtual void setPositionX(float x);
    virtual float getPositionX() { return m_obPosition.x; }
    virtual void setPositionY(float y);
    virtual float getPositionY() { return m_obPosition.y; }
    // Degrees; positive x skew leans the top to the right.
    virtual void setSkewX(float fSkewX);
    virtual float getSkewX() { return m_fSkewX; }
    virtual void setSkewY(float fSkewY);
    virtual float getSkewY() { return m_fSkewY; }
    // Normalised: (0, 0) bottom left, (1, 1) top right of the content.
    virtual void setAnchorPoint(const CCPoint& anchorPoint);
    virtual const CCPoint& getAnchorPoint() { return m_obAnchorPoint; }
    virtual const CCPoint& getAnchorPointInPoints() { return m_obAnchorPointInPoints; }
    virtual void setContentSize(const CCSize& contentSize);
    virtual const CCSize& getContentSize() const { return m_obContentSize; }
    // Hidden nodes and their subtrees are not drawn. Showing a node again
    // refreshes its world-transform cache at the next visit.
    virtual void setVisible(bool visible);
    virtual bool isVisible() { return m_bVisible; }
    // Degrees, clockwise.
    virtual void setRotation(float fRotation);
    virtual float getRotation();
    virtual void setRotationX(float fRotaionX);
    virtual float getRotationX() { return m_fRotationX; }
    virtual void setRotationY(float fRotationY);
    virtual float getRotationY() { return m_fRotationY; }
    // When true the position places the node's bottom left corner rather
    // than its anchor point (rotation and scale still turn about the anchor).
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() { return m_bIgnoreAnchorPointForPosition; }

    // ---- children ----
    // z 0 and no tag unless given. Refused (with a console line) for null, a
    // node that has a parent, the node itself or one of its ancestors.
    virtual void addChild(CCNode* child);
    virtual void addChild(CCNode* child, int zOrder);
    virtual void addChild(CCNode* child, int zOrder, int tag);
    // The first child with the tag, or null.
    CCNode* getChildByTag(int tag);
    virtual CCArray* getChildren() { return m_pChildren; }
    unsigned int getChildrenCount() const { return m_pChildren ? m_pChildren->count() : 0; }
    virtual void setParent(CCNode* parent);
    virtual CCNode* getParent() { return m_pParent; }
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(CCNode* child);
    // A running child gets its exit events first; with cleanup its schedules
    // (and actions) stop.
    virtual void removeChild(CCNode* child, bool cleanup);
    virtual void removeChildByTag(int tag);
    virtual void removeChildByTag(int tag, bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // A new z-order; the child also moves after its siblings of that z.
    virtual void reorderChild(CCNode* child, int zOrder);
    // By z-order, then order of arrival; only when something changed.
    virtual void sortAllChildren();
    unsigned int getOrderOfArrival() const { return m_uOrderOfArrival; }
    void setOrderOfArrival(unsigned int uOrderOfArrival) { m_uOrderOfArrival = uOrderOfArrival; }

    // ---- grid, tag, user data ----
    virtual CCGridBase* getGrid() { return m_pGrid; }
    virtual void setGrid(CCGridBase* pGrid);
    virtual int getTag() const { return m_nTag; }
    virtual void setTag(int nTag) { m_nTag = nTag; }
    // Not owned.
    virtual void* getUserData() { return m_pUserData; }
    virtual void setUserData(void* pUserData) { m_pUserData = pUserData; }
    // Retained.
    virtual CCObject* getUserObject() { return m_pUserObject; }
    virtual void setUserObject(CCObject* pUserObject);

    // ---- drawing ----
    virtual CCGLProgram* getShaderProgram() { return m_pShaderProgram; }
    virtual void setShaderProgram(CCGLProgram* pShaderProgram);
    // Made on first use.
    virtual CCCamera* getCamera();
    virtual bool isRunning() { return m_bRunning; }

    // ---- script handler ----
    // The node events ("enter", "exit", "enterTransitionFinish",
    // "exitTransitionStart", "cleanup") go to this handler; registering
    // replaces (and releases) the previous one.
    virtual void registerScriptHandler(int handler);
    virtual void unregisterScriptHandler();
    int getScriptHandler() const { return m_scriptHandler.get(); }
    // The handler is called with dt every frame, at the priority.
    void scheduleUpdateWithPriorityLua(int nHandler, int priority);

    // ---- life cycle ----
    // enter: the node (event first), then its children. exit: the node,
    // then its children. The transition events and cleanup: as given below.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Stops the node's actions and schedules, then its children's.
    virtual void cleanup();

    virtual void draw();
    virtual void visit();
    // The content rectangle in the parent's space.
    CCRect boundingBox();

    // ---- actions ----
    // The director's action manager unless another is set (setting one
    // stops the node's actions on the old one).
    virtual void setActionManager(CCActionManager* actionManager);
    virtual CCActionManager* getActionManager() { return m_pActionManager; }
    // Starts the action on this node (paused until the node runs); returns it.
    CCAction* runAction(CCAction* action);
    void stopAllActions();
    void stopAction(CCAction* action);
    void stopActionByTag(int tag);
    // The first action with the tag, or null.
    CCAction* getActionByTag(int tag);
    // Running or paused.
    unsigned int numberOfRunningActions();

    // ---- scheduling ----
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCScheduler* getScheduler() { return m_pScheduler; }
    bool isScheduled(SEL_SCHEDULE selector);
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void schedule(SEL_SCHEDULE selector, float interval);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void schedule(SEL_SCHEDULE selector);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();
    void resumeSchedulerAndActions();
    void pauseSchedulerAndActions();
    // The script update handler, then the components.
    virtual void update(float delta) override;

    // ---- transforms ----
    // Multiplies the node's transform (and camera) into the model-view matrix.
    void transform();
    void transformAncestors();
    virtual CCAffineTransform nodeToParentTransform();
    virtual CCAffineTransform parentToNodeTransform();
    virtual CCAffineTransform nodeToWorldTransform();
    virtual CCAffineTransform worldToNodeTransform();
    CCPoint convertToNodeSpace(const CCPoint& worldPoint);
    CCPoint convertToWorldSpace(const CCPoint& nodePoint);
    // Relative to the anchor point instead of the bottom left corner.
    CCPoint convertToNodeSpaceAR(const CCPoint& worldPoint);
    CCPoint convertToWorldSpaceAR(const CCPoint& nodePoint);
    // A touch's GL location in the node's space.
    CCPoint convertTouchToNodeSpace(CCTouch* touch);
    CCPoint convertTouchToNodeSpaceAR(CCTouch* touch);
    // Applied after the node's own transform, in its parent's space.
    void setAdditionalTransform(const CCAffineTransform& additionalTransform);

    // ---- world-transform cache ----
    // Marks the cache dirty when the parent's is or the local transform is.
    void updateAncestorTransformDirty();
    // Recomputes the cache when dirty: the local transform times the parent's
    // cached one.
    void updateWorldTransform();
    // The draw guard; true for every node.
    bool checkInBounds() const { return m_bInBounds; }
    bool isWorldTransformDirty() const { return m_bWorldTransformDirty; }
    // Valid once the node has been visited.
    const CCAffineTransform& getWorldTransform() const { return m_sWorldTransform; }

    // ---- components ----
    CCComponent* getComponent(const char* pName) const;
    virtual bool addComponent(CCComponent* pComponent);
    virtual bool removeComponent(const char* pName);
    virtual bool removeComponent(CCComponent* pComponent);
    virtual void removeAllComponents();

protected:
    void childrenAlloc();
    void insertChild(CCNode* child, int z);
    void detachChild(CCNode* child, bool doCleanup);
    // Sends a node event to the script handler, retaining the node meanwhile.
    void sendNodeEvent(int nAction);
    // The local transform changed: it, its inverse and the world cache are stale.
    void markTransformDirty() { m_bTransformDirty = m_bInverseDirty = m_bWorldTransformDirty = true; }

    float m_fRotationX = 0;
    float m_fRotationY = 0;
    float m_fScaleX = 1;
    float m_fScaleY = 1;
    float m_fVertexZ = 0;
    CCPoint m_obPosition;
    float m_fSkewX = 0;
    float m_fSkewY = 0;
    CCPoint m_obAnchorPointInPoints;
    CCPoint m_obAnchorPoint;
    CCSize m_obContentSize;
    CCAffineTransform m_sAdditionalTransform;
    CCAffineTransform m_sTransform;
    CCAffineTransform m_sInverse;
    CCCamera* m_pCamera = nullptr;
    CCGridBase* m_pGrid = nullptr;
    int m_nZOrder = 0;
    CCArray* m_pChildren = nullptr;
    CCNode* m_pParent = nullptr;
    int m_nTag = kCCNodeTagInvalid;
    void* m_pUserData = nullptr;
    CCObject* m_pUserObject = nullptr;
    CCGLProgram* m_pShaderProgram = nullptr;
    unsigned int m_uOrderOfArrival = 0;
    CCScheduler* m_pScheduler = nullptr;
    CCActionManager* m_pActionManager = nullptr;
    bool m_bRunning = false;
    bool m_bTransformDirty = true;
    bool m_bInverseDirty = true;
    bool m_bAdditionalTransformDirty = false;
    bool m_bVisible = true;
    // The draw guard's answer; nothing clears it.
    bool m_bInBounds = true;
    bool m_bIgnoreAnchorPointForPosition = false;
    // Its parent is removing it: a removal that its handlers start again
    // passes it over instead of removing it a second time.
    bool m_bDetaching = false;
    // The node events whose script handler runs now, a bit each: a handler
    // that raises its own event on its own node is not called again.
    unsigned int m_uEventsInHandler = 0;
    bool m_bReorderChildDirty = false;
    CCScriptHandlerRef m_scriptHandler;
    CCScriptHandlerRef m_updateScriptHandler;
    CCComponentContainer* m_pComponentContainer = nullptr;
};

// A node with colour and opacity that may cascade to its children.
class CCNodeRGBA : public CCNode, public CCRGBAProtocol {
public:
    CCNodeRGBA();
    ~CCNodeRGBA() override;

    CREATE_FUNC(CCNodeRGBA)
    bool init() override;

    GLubyte getOpacity() override { return _realOpacity; }
    GLubyte getDisplayedOpacity() override { return _displayedOpacity; }
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    bool isCascadeOpacityEnabled() override { return _cascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override {
        _cascadeOpacityEnabled = cascadeOpacityEnabled;
    }
    const ccColor3B& getColor() override { return _realColor; }
    const ccColor3B& getDisplayedColor() override { return _displayedColor; }
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeColorEnabled() override { return _cascadeColorEnabled; }
    void setCascadeColorEnabled(bool cascadeColorEnabled) override { _cascadeColorEnabled = cascadeColorEnabled; }
    void setOpacityModifyRGB(bool bValue) override { CC_UNUSED_PARAM(bValue); }
    bool isOpacityModifyRGB() override { return false; }

protected:
    GLubyte _displayedOpacity = 255;
    GLubyte _realOpacity = 255;
    ccColor3B _displayedColor{255, 255, 255};
    ccColor3B _realColor{255, 255, 255};
    bool _cascadeColorEnabled = false;
    bool _cascadeOpacityEnabled = false;
};

}  // namespace cocos2d
