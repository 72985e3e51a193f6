#include "engine/CCActionInstant.h"

#include "engine/CCNode.h"
#include "engine/CCScriptSupport.h"
#include "engine/CCSprite.h"
#include "actions/made_action.h"

namespace cocos2d {

using actions::made;

// ---- CCActionInstant ----

CCObject* CCActionInstant::copyWithZone(CCZone* pZone) {
    CCActionInstant* copy = action_copy::target<CCActionInstant>(pZone);
    CCZone zone(copy);
    CCFiniteTimeAction::copyWithZone(&zone);
    return copy;
}

void CCActionInstant::step(float dt) {
    CC_UNUSED_PARAM(dt);
    update(1);
}

void CCActionInstant::update(float time) { CC_UNUSED_PARAM(time); }

CCFiniteTimeAction* CCActionInstant::reverse() { return static_cast<CCFiniteTimeAction*>(copy()->autorelease()); }

// ---- CCShow, CCHide ----

CCShow* CCShow::create() { return made<CCShow>(); }

void CCShow::update(float time) {
    CC_UNUSED_PARAM(time);
    if (m_pTarget) m_pTarget->setVisible(true);
}

CCFiniteTimeAction* CCShow::reverse() { return CCHide::create(); }

CCObject* CCShow::copyWithZone(CCZone* pZone) {
    CCShow* copy = action_copy::target<CCShow>(pZone);
    CCZone zone(copy);
    CCActionInstant::copyWithZone(&zone);
    return copy;
}

CCHide* CCHide::create() { return made<CCHide>(); }

void CCHide::update(float time) {
    CC_UNUSED_PARAM(time);
    if (m_pTarget) m_pTarget->setVisible(false);
}

CCFiniteTimeAction* CCHide::reverse() { return CCShow::create(); }

CCObject* CCHide::copyWithZone(CCZone* pZone) {
    CCHide* copy = action_copy::target<CCHide>(pZone);
    CCZone zone(copy);
    CCActionInstant::copyWithZone(&zone);
    return copy;
}

// ---- CCToggleVisibility ----

CCToggleVisibility* CCToggleVisibility::create() { return made<CCToggleVisibility>(); }

void CCToggleVisibility::update(float time) {
    CC_UNUSED_PARAM(time);
    if (m_pTarget) m_pTarget->setVisible(!m_pTarget->isVisible());
}

CCObject* CCToggleVisibility::copyWithZone(CCZone* pZone) {
    CCToggleVisibility* copy = action_copy::target<CCToggleVisibility>(pZone);
    CCZone zone(copy);
    CCActionInstant::copyWithZone(&zone);
    return copy;
}

// ---- CCFlipX, CCFlipY ----

#define CC_DEFINE_FLIP(Name, Flag, Init, Set)                           \
    Name* Name::create(bool v) {                                        \
        Name* action = made<Name>();                                    \
        action->Init(v);                                                \
        return action;                                                  \
    }                                                                   \
    bool Name::Init(bool v) {                                           \
        Flag = v;                                                       \
        return true;                                                    \
    }                                                                   \
    void Name::update(float time) {                                     \
        CC_UNUSED_PARAM(time);                                          \
        if (auto* sprite = dynamic_cast<CCSprite*>(m_pTarget)) {        \
            sprite->Set(Flag);                                          \
        }                                                               \
    }                                                                   \
    CCFiniteTimeAction* Name::reverse() { return Name::create(!Flag); } \
    CCObject* Name::copyWithZone(CCZone* pZone) {                       \
        Name* copy = action_copy::target<Name>(pZone);                  \
        CCZone zone(copy);                                              \
        CCActionInstant::copyWithZone(&zone);                           \
        copy->Init(Flag);                                               \
        return copy;                                                    \
    }

CC_DEFINE_FLIP(CCFlipX, m_bFlipX, initWithFlipX, setFlipX)
CC_DEFINE_FLIP(CCFlipY, m_bFlipY, initWithFlipY, setFlipY)
#undef CC_DEFINE_FLIP

// ---- CCPlace ----

CCPlace* CCPlace::create(const CCPoint& pos) {
    CCPlace* action = made<CCPlace>();
    action->initWithPosition(pos);
    return action;
}

bool CCPlace::initWithPosition(const CCPoint& pos) {
    m_tPosition = pos;
    return true;
}

void CCPlace::update(float time) {
    CC_UNUSED_PARAM(time);
    if (m_pTarget) m_pTarget->setPosition(m_tPosition);
}

CCObject* CCPlace::copyWithZone(CCZone* pZone) {
    CCPlace* copy = action_copy::target<CCPlace>(pZone);
    CCZone zone(copy);
    CCActionInstant::copyWithZone(&zone);
    copy->initWithPosition(m_tPosition);
    return copy;
}

// ---- CCRemoveSelf ----

CCRemoveSelf* CCRemoveSelf::create(bool isNeedCleanUp) {
    CCRemoveSelf* action = made<CCRemoveSelf>();
    action->init(isNeedCleanUp);
    return action;
}

bool CCRemoveSelf::init(bool isNeedCleanUp) {
    m_bIsNeedCleanUp = isNeedCleanUp;
    return true;
}

void CCRemoveSelf::update(float time) {
    CC_UNUSED_PARAM(time);
    if (m_pTarget) m_pTarget->removeFromParentAndCleanup(m_bIsNeedCleanUp);
}

CCFiniteTimeAction* CCRemoveSelf::reverse() { return CCRemoveSelf::create(m_bIsNeedCleanUp); }

CCObject* CCRemoveSelf::copyWithZone(CCZone* pZone) {
    CCRemoveSelf* copy = action_copy::target<CCRemoveSelf>(pZone);
    CCZone zone(copy);
    CCActionInstant::copyWithZone(&zone);
    copy->init(m_bIsNeedCleanUp);
    return copy;
}

// ---- CCCallFunc ----

CCCallFunc::~CCCallFunc() {
    m_scriptHandler.reset();
    CC_SAFE_RELEASE(m_pSelectorTarget);
}

CCCallFunc* CCCallFunc::create(CCObject* pSelectorTarget, SEL_CallFunc selector) {
    CCCallFunc* action = made<CCCallFunc>();
    action->initWithTarget(pSelectorTarget);
    action->m_pCallFunc = selector;
    return action;
}

CCCallFunc* CCCallFunc::create(int nHandler) {
    CCCallFunc* action = made<CCCallFunc>();
    action->m_scriptHandler.reset(nHandler);
    return action;
}

bool CCCallFunc::initWithTarget(CCObject* pSelectorTarget) {
    setTargetCallback(pSelectorTarget);
    return true;
}

void CCCallFunc::setTargetCallback(CCObject* pSel) {
    if (pSel == m_pSelectorTarget) return;
    ccSetRetained(m_pSelectorTarget, pSel);
}

void CCCallFunc::execute() {
    retain();
    CCObject* selectorTarget = m_pSelectorTarget;
    CC_SAFE_RETAIN(selectorTarget);
    if (selectorTarget && m_pCallFunc) (selectorTarget->*m_pCallFunc)();
    if (CCScriptEngineProtocol* engine = m_scriptHandler.engine()) engine->executeCallFuncActionEvent(this);
    CC_SAFE_RELEASE(selectorTarget);
    release();
}

void CCCallFunc::update(float time) {
    CC_UNUSED_PARAM(time);
    execute();
}

CCObject* CCCallFunc::copyWithZone(CCZone* pZone) {
    CCCallFunc* copy = action_copy::target<CCCallFunc>(pZone);
    CCZone zone(copy);
    CCActionInstant::copyWithZone(&zone);
    copy->initWithTarget(m_pSelectorTarget);
    copy->m_pCallFunc = m_pCallFunc;
    // The copy keeps a reference of its own to the same function.
    copy->m_scriptHandler = m_scriptHandler.reallocated();
    return copy;
}

// ---- CCCallFuncN ----

CCCallFuncN* CCCallFuncN::create(CCObject* pSelectorTarget, SEL_CallFuncN selector) {
    CCCallFuncN* action = made<CCCallFuncN>();
    action->initWithTarget(pSelectorTarget, selector);
    return action;
}

CCCallFuncN* CCCallFuncN::create(int nHandler) {
    CCCallFuncN* action = made<CCCallFuncN>();
    action->m_scriptHandler.reset(nHandler);
    return action;
}

bool CCCallFuncN::initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncN selector) {
    CCCallFunc::initWithTarget(pSelectorTarget);
    m_pCallFuncN = selector;
    return true;
}

void CCCallFuncN::execute() {
    retain();
    CCObject* selectorTarget = m_pSelectorTarget;
    CC_SAFE_RETAIN(selectorTarget);
    CCNode* node = m_pTarget;
    CC_SAFE_RETAIN(node);
    if (selectorTarget && m_pCallFuncN) (selectorTarget->*m_pCallFuncN)(node);
    if (CCScriptEngineProtocol* engine = m_scriptHandler.engine()) engine->executeCallFuncActionEvent(this, node);
    CC_SAFE_RELEASE(node);
    CC_SAFE_RELEASE(selectorTarget);
    release();
}

CCObject* CCCallFuncN::copyWithZone(CCZone* pZone) {
    CCCallFuncN* copy = action_copy::target<CCCallFuncN>(pZone);
    CCZone zone(copy);
    CCCallFunc::copyWithZone(&zone);
    copy->m_pCallFuncN = m_pCallFuncN;
    return copy;
}

}  // namespace cocos2d
