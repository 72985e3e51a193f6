#include "engine/CCAction.h"

#include <cstdio>

#include "engine/CCActionInterval.h"
#include "engine/CCDirector.h"
#include "engine/CCNode.h"

namespace cocos2d {

CCAction::~CCAction() { CC_SAFE_RELEASE(m_pTarget); }

CCAction* CCAction::create() {
    CCAction* action = new CCAction();
    action->autorelease();
    return action;
}

const char* CCAction::description() {
    static char text[64];
    std::snprintf(text, sizeof text, "<CCAction | Tag = %d>", m_nTag);
    return text;
}

CCObject* CCAction::copyWithZone(CCZone* pZone) {
    CCAction* copy = action_copy::target<CCAction>(pZone);
    copy->m_nTag = m_nTag;
    return copy;
}

bool CCAction::isDone() { return true; }

void CCAction::startWithTarget(CCNode* pTarget) {
    m_pOriginalTarget = pTarget;
    setTarget(pTarget);
}

void CCAction::stop() { setTarget(nullptr); }

void CCAction::step(float dt) {
    CC_UNUSED_PARAM(dt);
    CCLog("cocos2d: [Action step]. override me");
}

void CCAction::update(float time) {
    CC_UNUSED_PARAM(time);
    CCLog("cocos2d: [Action update]. override me");
}

void CCAction::setTarget(CCNode* pTarget) {
    if (pTarget == m_pTarget) return;
    CC_SAFE_RETAIN(pTarget);
    CCNode* old = m_pTarget;
    m_pTarget = pTarget;
    ++m_uTargetSerial;
    CC_SAFE_RELEASE(old);
}

CCFiniteTimeAction* CCFiniteTimeAction::reverse() {
    CCLog("cocos2d: FiniteTimeAction#reverse: this action has no reverse");
    return nullptr;
}

// ---- CCSpeed ----

CCSpeed::~CCSpeed() { CC_SAFE_RELEASE(m_pInnerAction); }

CCSpeed* CCSpeed::create(CCActionInterval* pAction, float fSpeed) {
    CCSpeed* action = new CCSpeed();
    return ccAutoreleased(action, action->initWithAction(pAction, fSpeed));
}

bool CCSpeed::initWithAction(CCActionInterval* pAction, float fSpeed) {
    if (!pAction) {
        CCLog("cocos2d: CCSpeed needs an action");
        return false;
    }
    setInnerAction(pAction);
    m_fSpeed = fSpeed;
    return true;
}

void CCSpeed::setInnerAction(CCActionInterval* pAction) {
    if (pAction == m_pInnerAction || !pAction) return;
    ccSetRetained(m_pInnerAction, pAction);
}

CCObject* CCSpeed::copyWithZone(CCZone* pZone) {
    CCSpeed* copy = action_copy::target<CCSpeed>(pZone);
    CCZone zone(copy);
    CCAction::copyWithZone(&zone);
    auto* inner = static_cast<CCActionInterval*>(m_pInnerAction->copy());
    copy->initWithAction(inner, m_fSpeed);
    inner->release();
    return copy;
}

void CCSpeed::startWithTarget(CCNode* pTarget) {
    CCAction::startWithTarget(pTarget);
    m_pInnerAction->startWithTarget(pTarget);
}

void CCSpeed::stop() {
    if (m_pInnerAction->getTarget()) m_pInnerAction->stop();
    CCAction::stop();
}

void CCSpeed::step(float dt) { m_pInnerAction->step(dt * m_fSpeed); }

bool CCSpeed::isDone() { return m_pInnerAction->isDone(); }

CCSpeed* CCSpeed::reverse() {
    // A speed of the inner reverse, as what it is: a speed is no interval
    // action, so it is not handed out as one.
    CCActionInterval* inner = m_pInnerAction->reverse();
    return inner ? CCSpeed::create(inner, m_fSpeed) : nullptr;
}

// ---- CCFollow ----

CCFollow::~CCFollow() { CC_SAFE_RELEASE(m_pobFollowedNode); }

CCFollow* CCFollow::create(CCNode* pFollowedNode, const CCRect& rect) {
    CCFollow* action = new CCFollow();
    return ccAutoreleased(action, action->initWithTarget(pFollowedNode, rect));
}

bool CCFollow::initWithTarget(CCNode* pFollowedNode, const CCRect& rect) {
    if (!pFollowedNode) {
        CCLog("cocos2d: CCFollow needs a node to follow");
        return false;
    }
    ccSetRetained(m_pobFollowedNode, pFollowedNode);
    m_worldRect = rect;
    m_bBoundarySet = !rect.equals(CCRectZero);
    m_bBoundaryFullyCovered = false;
    const CCSize winSize = CCDirector::sharedDirector()->getWinSize();
    m_obFullScreenSize = CCPoint(winSize.width, winSize.height);
    m_obHalfScreenSize = m_obFullScreenSize * 0.5f;
    if (m_bBoundarySet) {
        // The target's positions that keep the screen inside the rectangle.
        m_fLeftBoundary = -((rect.origin.x + rect.size.width) - m_obFullScreenSize.x);
        m_fRightBoundary = -rect.origin.x;
        m_fTopBoundary = -rect.origin.y;
        m_fBottomBoundary = -((rect.origin.y + rect.size.height) - m_obFullScreenSize.y);
        // A rectangle smaller than the screen: centred on it, no movement.
        if (m_fRightBoundary < m_fLeftBoundary) {
            m_fRightBoundary = m_fLeftBoundary = (m_fLeftBoundary + m_fRightBoundary) / 2;
        }
        if (m_fTopBoundary < m_fBottomBoundary) {
            m_fTopBoundary = m_fBottomBoundary = (m_fTopBoundary + m_fBottomBoundary) / 2;
        }
        m_bBoundaryFullyCovered = m_fTopBoundary == m_fBottomBoundary && m_fLeftBoundary == m_fRightBoundary;
    }
    return true;
}

CCObject* CCFollow::copyWithZone(CCZone* pZone) {
    CCFollow* copy = action_copy::target<CCFollow>(pZone);
    CCZone zone(copy);
    CCAction::copyWithZone(&zone);
    copy->initWithTarget(m_pobFollowedNode, m_worldRect);
    copy->m_bBoundarySet = m_bBoundarySet;
    return copy;
}

namespace {
float clamped(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace

void CCFollow::step(float dt) {
    CC_UNUSED_PARAM(dt);
    if (!m_pTarget) return;
    const CCPoint wanted = m_obHalfScreenSize - m_pobFollowedNode->getPosition();
    if (!m_bBoundarySet) {
        m_pTarget->setPosition(wanted);
        return;
    }
    // A rectangle that covers the screen exactly leaves nothing to move.
    if (m_bBoundaryFullyCovered) return;
    m_pTarget->setPosition(clamped(wanted.x, m_fLeftBoundary, m_fRightBoundary),
                           clamped(wanted.y, m_fBottomBoundary, m_fTopBoundary));
}

bool CCFollow::isDone() { return !m_pobFollowedNode->isRunning(); }

void CCFollow::stop() { CCAction::stop(); }

}  // namespace cocos2d
