#include "engine/CCAction.h"

#include <cstdio>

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
    CC_SAFE_RELEASE(old);
}

CCFiniteTimeAction* CCFiniteTimeAction::reverse() {
    CCLog("cocos2d: FiniteTimeAction#reverse: this action has no reverse");
    return nullptr;
}

}  // namespace cocos2d
