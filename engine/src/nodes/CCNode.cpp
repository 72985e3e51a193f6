#include "engine/CCNode.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/CCAction.h"
#include "engine/CCActionManager.h"
#include "engine/CCCamera.h"
#include "engine/CCComponent.h"
#include "engine/CCComponentContainer.h"
#include "engine/CCDirector.h"
#include "engine/CCGLProgram.h"
#include "engine/CCGrid.h"
#include "engine/CCScheduler.h"
#include "engine/CCScriptSupport.h"
#include "engine/CCTouch.h"
#include "engine/ccMacros.h"
#include "engine/kazmath_GL.h"
#include "nodes/rgba_cascade.h"

namespace cocos2d {

namespace {

// Handed out in order to children as they are added or re-ordered, so that
// siblings of equal z keep the order they arrived in.
unsigned int s_globalOrderOfArrival = 1;

// The children of a node as a walk starts, each retained until the walk
// ends. Entries live in one shared stack, so nested walks (a child's visit
// inside its parent's) allocate nothing once it has grown.
class ChildrenSnapshot {
public:
    explicit ChildrenSnapshot(CCArray* children) : begin_(pool().size()) {
        if (children) {
            for (CCObject* child : children->objects()) {
                child->retain();
                pool().push_back(static_cast<CCNode*>(child));
            }
        }
        size_ = pool().size() - begin_;
    }
    ~ChildrenSnapshot() {
        // Popped before release: a node destroyed here may start a walk.
        std::vector<CCNode*>& nodes = pool();
        while (nodes.size() > begin_) {
            CCNode* node = nodes.back();
            nodes.pop_back();
            node->release();
        }
    }
    ChildrenSnapshot(const ChildrenSnapshot&) = delete;
    ChildrenSnapshot& operator=(const ChildrenSnapshot&) = delete;

    size_t size() const { return size_; }
    CCNode* operator[](size_t i) const { return pool()[begin_ + i]; }

private:
    static std::vector<CCNode*>& pool() {
        static std::vector<CCNode*> nodes;
        return nodes;
    }
    size_t begin_;
    size_t size_;
};

bool sortsBefore(CCNode* a, CCNode* b) {
    return a->getZOrder() < b->getZOrder() ||
           (a->getZOrder() == b->getZOrder() && a->getOrderOfArrival() < b->getOrderOfArrival());
}

}  // namespace

CCNode::CCNode()
    : m_sWorldTransform(CCAffineTransformIdentity),
      m_sAdditionalTransform(CCAffineTransformIdentity),
      m_sTransform(CCAffineTransformIdentity),
      m_sInverse(CCAffineTransformIdentity) {
    CCDirector* director = CCDirector::sharedDirector();
    m_pScheduler = director->getScheduler();
    CC_SAFE_RETAIN(m_pScheduler);
    m_pActionManager = director->getActionManager();
    CC_SAFE_RETAIN(m_pActionManager);
}

CCNode::~CCNode() {
    m_scriptHandler.reset();
    m_updateScriptHandler.reset();
    CC_SAFE_RELEASE(m_pActionManager);
    CC_SAFE_RELEASE(m_pScheduler);
    CC_SAFE_RELEASE(m_pCamera);
    CC_SAFE_RELEASE(m_pGrid);
    CC_SAFE_RELEASE(m_pShaderProgram);
    CC_SAFE_RELEASE(m_pUserObject);
    if (m_pChildren) {
        for (CCObject* child : m_pChildren->objects()) static_cast<CCNode*>(child)->m_pParent = nullptr;
        m_pChildren->release();
    }
    delete m_pComponentContainer;
}

bool CCNode::init() { return true; }

const char* CCNode::description() {
    static char text[64];
    std::snprintf(text, sizeof text, "<CCNode | Tag = %d>", m_nTag);
    return text;
}

// ---- z-order and transform properties ----

void CCNode::_setZOrder(int z) { m_nZOrder = z; }

void CCNode::setZOrder(int zOrder) {
    _setZOrder(zOrder);
    if (m_pParent) m_pParent->reorderChild(this, zOrder);
}

void CCNode::setScaleX(float fScaleX) {
    m_fScaleX = fScaleX;
    markTransformDirty();
}

void CCNode::setScaleY(float fScaleY) {
    m_fScaleY = fScaleY;
    markTransformDirty();
}

void CCNode::setScale(float scale) {
    m_fScaleX = m_fScaleY = scale;
    markTransformDirty();
}

float CCNode::getScale() {
    if (m_fScaleX != m_fScaleY) CCLOG("cocos2d: CCNode#scale: scaleX != scaleY; the x scale is returned");
    return m_fScaleX;
}

void CCNode::setScale(float fScaleX, float fScaleY) {
    m_fScaleX = fScaleX;
    m_fScaleY = fScaleY;
    markTransformDirty();
}

void CCNode::setPosition(const CCPoint& position) {
    m_obPosition = position;
    markTransformDirty();
}

void CCNode::setPosition(float x, float y) { setPosition(CCPoint(x, y)); }

void CCNode::getPosition(float* x, float* y) {
    if (x) *x = m_obPosition.x;
    if (y) *y = m_obPosition.y;
}

void CCNode::setPositionX(float x) { setPosition(CCPoint(x, m_obPosition.y)); }

void CCNode::setPositionY(float y) { setPosition(CCPoint(m_obPosition.x, y)); }

void CCNode::setSkewX(float fSkewX) {
    m_fSkewX = fSkewX;
    markTransformDirty();
}

void CCNode::setSkewY(float fSkewY) {
    m_fSkewY = fSkewY;
    markTransformDirty();
}

void CCNode::setAnchorPoint(const CCPoint& point) {
    if (!point.equals(m_obAnchorPoint)) {
        m_obAnchorPoint = point;
        m_obAnchorPointInPoints =
            CCPoint(m_obContentSize.width * m_obAnchorPoint.x, m_obContentSize.height * m_obAnchorPoint.y);
        markTransformDirty();
    }
}

void CCNode::setContentSize(const CCSize& size) {
    if (!size.equals(m_obContentSize)) {
        m_obContentSize = size;
        m_obAnchorPointInPoints =
            CCPoint(m_obContentSize.width * m_obAnchorPoint.x, m_obContentSize.height * m_obAnchorPoint.y);
        markTransformDirty();
    }
}

void CCNode::setVisible(bool visible) {
    // A hidden subtree is not visited, so its cache may have missed moves
    // of its ancestors.
    if (visible && !m_bVisible) m_bWorldTransformDirty = true;
    m_bVisible = visible;
}

void CCNode::setRotation(float fRotation) {
    m_fRotationX = m_fRotationY = fRotation;
    markTransformDirty();
}

float CCNode::getRotation() {
    if (m_fRotationX != m_fRotationY) CCLOG("cocos2d: CCNode#rotation: rotationX != rotationY; x is returned");
    return m_fRotationX;
}

void CCNode::setRotationX(float fRotationX) {
    m_fRotationX = fRotationX;
    markTransformDirty();
}

void CCNode::setRotationY(float fRotationY) {
    m_fRotationY = fRotationY;
    markTransformDirty();
}

void CCNode::ignoreAnchorPointForPosition(bool ignore) {
    if (ignore != m_bIgnoreAnchorPointForPosition) {
        m_bIgnoreAnchorPointForPosition = ignore;
        markTransformDirty();
    }
}

void CCNode::setAdditionalTransform(const CCAffineTransform& additionalTransform) {
    m_sAdditionalTransform = additionalTransform;
    m_bAdditionalTransformDirty = true;
    markTransformDirty();
}

// ---- children ----

void CCNode::childrenAlloc() { m_pChildren = new CCArray(4); }

void CCNode::addChild(CCNode* child) { addChild(child, child ? child->m_nZOrder : 0, child ? child->m_nTag : 0); }

void CCNode::addChild(CCNode* child, int zOrder) { addChild(child, zOrder, child ? child->m_nTag : 0); }

void CCNode::addChild(CCNode* child, int zOrder, int tag) {
    if (!child) {
        CCLog("cocos2d: addChild: the child must not be null");
        return;
    }
    if (child->m_pParent) {
        CCLog("cocos2d: addChild: the child already has a parent; it can't be added again");
        return;
    }
    for (CCNode* node = this; node; node = node->m_pParent) {
        if (node == child) {
            CCLog("cocos2d: addChild: a node can't be its own descendant");
            return;
        }
    }
    if (!m_pChildren) childrenAlloc();
    insertChild(child, zOrder);
    child->m_nTag = tag;
    child->setParent(this);
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    if (m_bRunning) {
        child->retain();
        child->onEnter();
        child->onEnterTransitionDidFinish();
        child->release();
    }
}

void CCNode::insertChild(CCNode* child, int z) {
    m_bReorderChildDirty = true;
    m_pChildren->addObject(child);
    child->_setZOrder(z);
}

CCNode* CCNode::getChildByTag(int tag) {
    if (m_pChildren) {
        for (CCObject* object : m_pChildren->objects()) {
            CCNode* child = static_cast<CCNode*>(object);
            if (child->m_nTag == tag) return child;
        }
    }
    return nullptr;
}

void CCNode::setParent(CCNode* parent) {
    m_pParent = parent;
    // The new parent's cache may be clean while this node's was made under
    // the old one.
    m_bWorldTransformDirty = true;
}

void CCNode::removeFromParent() { removeFromParentAndCleanup(true); }

void CCNode::removeFromParentAndCleanup(bool cleanup) {
    if (m_pParent) m_pParent->removeChild(this, cleanup);
}

void CCNode::removeChild(CCNode* child) { removeChild(child, true); }

void CCNode::removeChild(CCNode* child, bool cleanup) {
    if (!m_pChildren || !child || child->m_pParent != this) return;
    detachChild(child, cleanup);
}

void CCNode::removeChildByTag(int tag) { removeChildByTag(tag, true); }

void CCNode::removeChildByTag(int tag, bool cleanup) {
    if (tag == kCCNodeTagInvalid) CCLOG("cocos2d: removeChildByTag: invalid tag");
    CCNode* child = getChildByTag(tag);
    if (!child) {
        CCLOG("cocos2d: removeChildByTag(tag = %d): child not found!", tag);
        return;
    }
    removeChild(child, cleanup);
}

void CCNode::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void CCNode::removeAllChildrenWithCleanup(bool cleanup) {
    if (!m_pChildren || m_pChildren->count() == 0) return;
    ChildrenSnapshot children(m_pChildren);
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i]->m_pParent == this) detachChild(children[i], cleanup);
    }
}

void CCNode::detachChild(CCNode* child, bool doCleanup) {
    // The child stays its parent's while its exit and cleanup handlers run;
    // a removal of it that they start (of it alone or with its siblings) is
    // passed over instead of running its events again.
    if (child->m_bDetaching) return;
    child->retain();
    child->m_bDetaching = true;
    // Exit events first, then cleanup.
    if (m_bRunning && child->m_bRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (child->m_pParent == this) {
        if (doCleanup) child->cleanup();
    }
    if (child->m_pParent == this) {
        child->setParent(nullptr);
        m_pChildren->removeObject(child);
    }
    child->m_bDetaching = false;
    child->release();
}

void CCNode::reorderChild(CCNode* child, int zOrder) {
    if (!child || child->m_pParent != this) return;
    m_bReorderChildDirty = true;
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    child->_setZOrder(zOrder);
}

void CCNode::sortAllChildren() {
    if (!m_bReorderChildDirty) return;
    // Insertion sort: stable, and the order is nearly right already.
    const unsigned int count = m_pChildren->count();
    for (unsigned int i = 1; i < count; ++i) {
        for (unsigned int j = i; j > 0; --j) {
            auto* node = static_cast<CCNode*>(m_pChildren->objectAtIndex(j));
            auto* before = static_cast<CCNode*>(m_pChildren->objectAtIndex(j - 1));
            if (!sortsBefore(node, before)) break;
            m_pChildren->exchangeObjectAtIndex(j, j - 1);
        }
    }
    m_bReorderChildDirty = false;
}

// ---- grid, user object, program, camera ----

void CCNode::setGrid(CCGridBase* pGrid) { ccSetRetained(m_pGrid, pGrid); }

void CCNode::setUserObject(CCObject* pUserObject) { ccSetRetained(m_pUserObject, pUserObject); }

void CCNode::setShaderProgram(CCGLProgram* pShaderProgram) { ccSetRetained(m_pShaderProgram, pShaderProgram); }

CCCamera* CCNode::getCamera() {
    if (!m_pCamera) m_pCamera = new CCCamera();
    return m_pCamera;
}

// ---- script handlers and life cycle ----

void CCNode::registerScriptHandler(int handler) {
    unregisterScriptHandler();
    m_scriptHandler.reset(handler);
}

void CCNode::unregisterScriptHandler() { m_scriptHandler.reset(); }

void CCNode::sendNodeEvent(int nAction) {
    CCScriptEngineProtocol* engine = m_scriptHandler.engine();
    if (!engine) return;
    const unsigned int bit = 1u << (static_cast<unsigned int>(nAction) & 31u);
    if (m_uEventsInHandler & bit) return;
    retain();
    m_uEventsInHandler |= bit;
    engine->executeNodeEvent(this, nAction);
    m_uEventsInHandler &= ~bit;
    release();
}

void CCNode::onEnter() {
    // Running before the event: a handler that adds children gets them
    // entered at once.
    m_bRunning = true;
    retain();
    // Components are updated with the node, from when it is on the stage.
    if (m_pComponentContainer && !m_pComponentContainer->isEmpty()) scheduleUpdate();
    sendNodeEvent(kCCNodeOnEnter);
    ChildrenSnapshot children(m_pChildren);
    for (size_t i = 0; i < children.size(); ++i) {
        CCNode* child = children[i];
        if (child->m_pParent == this && !child->m_bRunning) child->onEnter();
    }
    resumeSchedulerAndActions();
    release();
}

void CCNode::onEnterTransitionDidFinish() {
    retain();
    ChildrenSnapshot children(m_pChildren);
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i]->m_pParent == this) children[i]->onEnterTransitionDidFinish();
    }
    sendNodeEvent(kCCNodeOnEnterTransitionDidFinish);
    release();
}

void CCNode::onExitTransitionDidStart() {
    retain();
    ChildrenSnapshot children(m_pChildren);
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i]->m_pParent == this) children[i]->onExitTransitionDidStart();
    }
    sendNodeEvent(kCCNodeOnExitTransitionDidStart);
    release();
}

void CCNode::onExit() {
    retain();
    pauseSchedulerAndActions();
    m_bRunning = false;
    sendNodeEvent(kCCNodeOnExit);
    ChildrenSnapshot children(m_pChildren);
    for (size_t i = 0; i < children.size(); ++i) {
        CCNode* child = children[i];
        if (child->m_pParent == this && child->m_bRunning) child->onExit();
    }
    release();
}

void CCNode::cleanup() {
    retain();
    stopAllActions();
    unscheduleAllSelectors();
    sendNodeEvent(kCCNodeOnCleanup);
    ChildrenSnapshot children(m_pChildren);
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i]->m_pParent == this) children[i]->cleanup();
    }
    release();
}

// ---- drawing ----

void CCNode::draw() {}

void CCNode::visit() {
    if (!m_bVisible) return;
    kmGLPushMatrix();
    const bool grid = m_pGrid && m_pGrid->isActive();
    if (grid) m_pGrid->beforeDraw();

    // The dirty test reads the local flag that transform() clears.
    updateAncestorTransformDirty();
    transform();
    updateWorldTransform();

    if (m_pChildren && m_pChildren->count() > 0) {
        sortAllChildren();
        ChildrenSnapshot children(m_pChildren);
        size_t i = 0;
        for (; i < children.size() && children[i]->m_nZOrder < 0; ++i) {
            if (children[i]->m_pParent == this) children[i]->visit();
        }
        draw();
        for (; i < children.size(); ++i) {
            if (children[i]->m_pParent == this) children[i]->visit();
        }
    } else {
        draw();
    }

    // Cleared after the subtree: every descendant saw this node dirty.
    m_bWorldTransformDirty = false;
    m_uOrderOfArrival = 0;

    if (grid) m_pGrid->afterDraw(this);
    kmGLPopMatrix();
}

CCRect CCNode::boundingBox() {
    const CCRect rect(0, 0, m_obContentSize.width, m_obContentSize.height);
    return CCRectApplyAffineTransform(rect, nodeToParentTransform());
}

// ---- scheduling ----

void CCNode::setScheduler(CCScheduler* scheduler) {
    if (scheduler != m_pScheduler) {
        unscheduleAllSelectors();
        ccSetRetained(m_pScheduler, scheduler);
    }
}

bool CCNode::isScheduled(SEL_SCHEDULE selector) { return m_pScheduler && m_pScheduler->isScheduled(selector, this); }

void CCNode::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void CCNode::scheduleUpdateWithPriority(int priority) {
    if (m_pScheduler) m_pScheduler->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void CCNode::scheduleUpdateWithPriorityLua(int nHandler, int priority) {
    unscheduleUpdate();
    m_updateScriptHandler.reset(nHandler);
    if (m_pScheduler) m_pScheduler->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void CCNode::unscheduleUpdate() {
    if (m_pScheduler) m_pScheduler->unscheduleUpdateForTarget(this);
    m_updateScriptHandler.reset();
}

void CCNode::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    if (!selector || !m_pScheduler) return;
    if (interval < 0 || !std::isfinite(interval)) interval = 0;
    m_pScheduler->scheduleSelector(selector, this, interval, repeat, delay, !m_bRunning);
}

void CCNode::schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, kCCRepeatForever, 0.0f); }

void CCNode::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void CCNode::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, kCCRepeatForever, 0.0f); }

void CCNode::unschedule(SEL_SCHEDULE selector) {
    if (selector && m_pScheduler) m_pScheduler->unscheduleSelector(selector, this);
}

void CCNode::unscheduleAllSelectors() {
    if (m_pScheduler) m_pScheduler->unscheduleAllForTarget(this);
}

void CCNode::resumeSchedulerAndActions() {
    if (m_pScheduler) m_pScheduler->resumeTarget(this);
    if (m_pActionManager) m_pActionManager->resumeTarget(this);
}

void CCNode::pauseSchedulerAndActions() {
    if (m_pScheduler) m_pScheduler->pauseTarget(this);
    if (m_pActionManager) m_pActionManager->pauseTarget(this);
}

// ---- actions ----

void CCNode::setActionManager(CCActionManager* actionManager) {
    if (actionManager == m_pActionManager) return;
    stopAllActions();
    ccSetRetained(m_pActionManager, actionManager);
}

CCAction* CCNode::runAction(CCAction* action) {
    if (!action) {
        CCLog("cocos2d: runAction: the action must not be null");
        return nullptr;
    }
    if (m_pActionManager) m_pActionManager->addAction(action, this, !m_bRunning);
    return action;
}

void CCNode::stopAllActions() {
    if (m_pActionManager) m_pActionManager->removeAllActionsFromTarget(this);
}

void CCNode::stopAction(CCAction* action) {
    if (m_pActionManager) m_pActionManager->removeAction(action);
}

void CCNode::stopActionByTag(int tag) {
    if (tag == kCCActionTagInvalid) {
        CCLog("cocos2d: stopActionByTag: invalid tag");
        return;
    }
    if (m_pActionManager) m_pActionManager->removeActionByTag(static_cast<unsigned int>(tag), this);
}

CCAction* CCNode::getActionByTag(int tag) {
    if (tag == kCCActionTagInvalid) {
        CCLog("cocos2d: getActionByTag: invalid tag");
        return nullptr;
    }
    return m_pActionManager ? m_pActionManager->getActionByTag(static_cast<unsigned int>(tag), this) : nullptr;
}

unsigned int CCNode::numberOfRunningActions() {
    return m_pActionManager ? m_pActionManager->numberOfRunningActionsInTarget(this) : 0;
}

void CCNode::update(float delta) {
    if (m_updateScriptHandler.engine()) {
        retain();
        m_updateScriptHandler.executeSchedule(delta, this);
        release();
    }
    if (m_pComponentContainer && !m_pComponentContainer->isEmpty()) m_pComponentContainer->visit(delta);
}

// ---- transforms ----

void CCNode::transform() {
    kmMat4 transform4x4;
    CCAffineTransform tmpAffine = nodeToParentTransform();
    CGAffineToGL(&tmpAffine, transform4x4.mat);
    transform4x4.mat[14] = m_fVertexZ;
    kmGLMultMatrix(&transform4x4);

    if (m_pCamera && !(m_pGrid && m_pGrid->isActive())) {
        const bool translate = m_obAnchorPointInPoints.x != 0.0f || m_obAnchorPointInPoints.y != 0.0f;
        if (translate) kmGLTranslatef(m_obAnchorPointInPoints.x, m_obAnchorPointInPoints.y, 0);
        m_pCamera->locate();
        if (translate) kmGLTranslatef(-m_obAnchorPointInPoints.x, -m_obAnchorPointInPoints.y, 0);
    }
}

void CCNode::transformAncestors() {
    if (m_pParent) {
        m_pParent->transformAncestors();
        m_pParent->transform();
    }
}

CCAffineTransform CCNode::nodeToParentTransform() {
    if (m_bTransformDirty) {
        // position x rotation x scale x skew x (-anchor), as one affine map.
        float x = m_obPosition.x;
        float y = m_obPosition.y;
        if (m_bIgnoreAnchorPointForPosition) {
            x += m_obAnchorPointInPoints.x;
            y += m_obAnchorPointInPoints.y;
        }
        float cx = 1, sx = 0, cy = 1, sy = 0;
        if (m_fRotationX != 0 || m_fRotationY != 0) {
            const float radiansX = -CC_DEGREES_TO_RADIANS(m_fRotationX);
            const float radiansY = -CC_DEGREES_TO_RADIANS(m_fRotationY);
            cx = std::cos(radiansX);
            sx = std::sin(radiansX);
            cy = std::cos(radiansY);
            sy = std::sin(radiansY);
        }
        const bool needsSkewMatrix = m_fSkewX != 0 || m_fSkewY != 0;
        const bool anchored = !m_obAnchorPointInPoints.equals(CCPointZero);
        if (!needsSkewMatrix && anchored) {
            x += cy * -m_obAnchorPointInPoints.x * m_fScaleX + -sx * -m_obAnchorPointInPoints.y * m_fScaleY;
            y += sy * -m_obAnchorPointInPoints.x * m_fScaleX + cx * -m_obAnchorPointInPoints.y * m_fScaleY;
        }
        m_sTransform = CCAffineTransformMake(cy * m_fScaleX, sy * m_fScaleX, -sx * m_fScaleY, cx * m_fScaleY, x, y);
        if (needsSkewMatrix) {
            const CCAffineTransform skewMatrix =
                CCAffineTransformMake(1.0f, std::tan(CC_DEGREES_TO_RADIANS(m_fSkewY)),
                                      std::tan(CC_DEGREES_TO_RADIANS(m_fSkewX)), 1.0f, 0.0f, 0.0f);
            m_sTransform = CCAffineTransformConcat(skewMatrix, m_sTransform);
            if (anchored) {
                m_sTransform =
                    CCAffineTransformTranslate(m_sTransform, -m_obAnchorPointInPoints.x, -m_obAnchorPointInPoints.y);
            }
        }
        // Kept for every later recomputation, not only the next one.
        if (m_bAdditionalTransformDirty) {
            m_sTransform = CCAffineTransformConcat(m_sTransform, m_sAdditionalTransform);
        }
        m_bTransformDirty = false;
    }
    return m_sTransform;
}

CCAffineTransform CCNode::parentToNodeTransform() {
    if (m_bInverseDirty) {
        m_sInverse = CCAffineTransformInvert(nodeToParentTransform());
        m_bInverseDirty = false;
    }
    return m_sInverse;
}

CCAffineTransform CCNode::nodeToWorldTransform() {
    CCAffineTransform t = nodeToParentTransform();
    for (CCNode* p = m_pParent; p; p = p->getParent()) t = CCAffineTransformConcat(t, p->nodeToParentTransform());
    return t;
}

CCAffineTransform CCNode::worldToNodeTransform() { return CCAffineTransformInvert(nodeToWorldTransform()); }

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint) {
    return CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint) {
    return CCPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

CCPoint CCNode::convertToNodeSpaceAR(const CCPoint& worldPoint) {
    return convertToNodeSpace(worldPoint) - m_obAnchorPointInPoints;
}

CCPoint CCNode::convertToWorldSpaceAR(const CCPoint& nodePoint) {
    return convertToWorldSpace(nodePoint + m_obAnchorPointInPoints);
}

CCPoint CCNode::convertTouchToNodeSpace(CCTouch* touch) {
    return touch ? convertToNodeSpace(touch->getLocation()) : CCPointZero;
}

CCPoint CCNode::convertTouchToNodeSpaceAR(CCTouch* touch) {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : CCPointZero;
}

// ---- world-transform cache ----

void CCNode::updateAncestorTransformDirty() {
    if ((m_pParent && m_pParent->m_bWorldTransformDirty) || m_bTransformDirty) m_bWorldTransformDirty = true;
}

void CCNode::updateWorldTransform() {
    if (!m_bWorldTransformDirty) return;
    // transform() has just refreshed m_sTransform.
    m_sWorldTransform = m_pParent ? CCAffineTransformConcat(m_sTransform, m_pParent->m_sWorldTransform) : m_sTransform;
}

// ---- components ----

CCComponent* CCNode::getComponent(const char* pName) const {
    return m_pComponentContainer ? m_pComponentContainer->get(pName) : nullptr;
}

bool CCNode::addComponent(CCComponent* pComponent) {
    if (!m_pComponentContainer) m_pComponentContainer = new CCComponentContainer(this);
    if (!m_pComponentContainer->add(pComponent)) return false;
    // Components are updated with the node; a node off the stage is
    // scheduled when it enters it (scheduling it now would keep it alive).
    if (m_bRunning) scheduleUpdate();
    return true;
}

bool CCNode::removeComponent(const char* pName) {
    return m_pComponentContainer && m_pComponentContainer->remove(pName);
}

bool CCNode::removeComponent(CCComponent* pComponent) {
    return m_pComponentContainer && m_pComponentContainer->remove(pComponent);
}

void CCNode::removeAllComponents() {
    if (m_pComponentContainer) m_pComponentContainer->removeAll();
}

// ---- CCNodeRGBA ----

namespace rgba {

GLubyte parentOpacity(CCNode* node) {
    auto* parent = dynamic_cast<CCRGBAProtocol*>(node->getParent());
    return parent && parent->isCascadeOpacityEnabled() ? parent->getDisplayedOpacity() : 255;
}

ccColor3B parentColor(CCNode* node) {
    auto* parent = dynamic_cast<CCRGBAProtocol*>(node->getParent());
    return parent && parent->isCascadeColorEnabled() ? parent->getDisplayedColor() : ccWHITE;
}

void updateOpacity(CCNode* node, GLubyte real, GLubyte parent, GLubyte* displayed, bool cascade) {
    *displayed = static_cast<GLubyte>(real * parent / 255.0);
    if (cascade && node->getChildren()) {
        for (CCObject* child : node->getChildren()->objects()) {
            if (auto* item = dynamic_cast<CCRGBAProtocol*>(child)) item->updateDisplayedOpacity(*displayed);
        }
    }
}

void updateColor(CCNode* node, const ccColor3B& real, const ccColor3B& parent, ccColor3B* displayed, bool cascade) {
    displayed->r = static_cast<GLubyte>(real.r * parent.r / 255.0);
    displayed->g = static_cast<GLubyte>(real.g * parent.g / 255.0);
    displayed->b = static_cast<GLubyte>(real.b * parent.b / 255.0);
    if (cascade && node->getChildren()) {
        for (CCObject* child : node->getChildren()->objects()) {
            if (auto* item = dynamic_cast<CCRGBAProtocol*>(child)) item->updateDisplayedColor(*displayed);
        }
    }
}

}  // namespace rgba

CCNodeRGBA::CCNodeRGBA() = default;

CCNodeRGBA::~CCNodeRGBA() = default;

bool CCNodeRGBA::init() {
    if (!CCNode::init()) return false;
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = ccWHITE;
    _cascadeOpacityEnabled = _cascadeColorEnabled = false;
    return true;
}

void CCNodeRGBA::setOpacity(GLubyte opacity) {
    _realOpacity = opacity;
    updateDisplayedOpacity(_cascadeOpacityEnabled ? rgba::parentOpacity(this) : 255);
}

void CCNodeRGBA::updateDisplayedOpacity(GLubyte parentOpacity) {
    rgba::updateOpacity(this, _realOpacity, parentOpacity, &_displayedOpacity, _cascadeOpacityEnabled);
}

void CCNodeRGBA::setColor(const ccColor3B& color) {
    _realColor = color;
    updateDisplayedColor(_cascadeColorEnabled ? rgba::parentColor(this) : ccWHITE);
}

void CCNodeRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
    rgba::updateColor(this, _realColor, parentColor, &_displayedColor, _cascadeColorEnabled);
}

}  // namespace cocos2d
