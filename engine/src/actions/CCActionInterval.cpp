// The interval base and the composite actions: sequence, repeat,
// repeat-forever, spawn and delay.
#include "engine/CCActionInterval.h"

#include <cfloat>
#include <cmath>
#include <cstdarg>

#include "engine/CCArray.h"
#include "engine/CCNode.h"
#include "actions/made_action.h"

namespace cocos2d {

namespace {

// Ends a one-action sequence: no duration, no effect.
class ExtraAction : public CCFiniteTimeAction {
public:
    static ExtraAction* create() {
        ExtraAction* action = new ExtraAction();
        action->autorelease();
        return action;
    }
    CCObject* copyWithZone(CCZone* pZone) override {
        CC_UNUSED_PARAM(pZone);
        return new ExtraAction();
    }
    ExtraAction* reverse() override { return create(); }
    void update(float time) override { CC_UNUSED_PARAM(time); }
    void step(float dt) override { CC_UNUSED_PARAM(dt); }
};

// A copy of an action, autoreleased.
template <class T>
T* copied(T* action) {
    return static_cast<T*>(action->copy()->autorelease());
}

// Chains a list into nested pairs, left to right; null for an empty list or
// a null action.
template <class Composite>
Composite* chain(const std::vector<CCFiniteTimeAction*>& actions) {
    if (actions.empty()) return nullptr;
    for (CCFiniteTimeAction* action : actions) {
        if (!action) {
            CCLog("cocos2d: an action of the list is null");
            return nullptr;
        }
    }
    CCFiniteTimeAction* prev = actions[0];
    if (actions.size() == 1) return Composite::createWithTwoActions(prev, ExtraAction::create());
    for (size_t i = 1; i < actions.size(); ++i) {
        prev = Composite::createWithTwoActions(prev, actions[i]);
        if (!prev) return nullptr;
    }
    return static_cast<Composite*>(prev);
}

std::vector<CCFiniteTimeAction*> fromArray(CCArray* array) {
    std::vector<CCFiniteTimeAction*> actions;
    if (!array) return actions;
    for (CCObject* object : array->objects()) {
        auto* action = dynamic_cast<CCFiniteTimeAction*>(object);
        actions.push_back(action);  // null for an object that is no action
    }
    return actions;
}

std::vector<CCFiniteTimeAction*> fromList(CCFiniteTimeAction* first, va_list args) {
    std::vector<CCFiniteTimeAction*> actions;
    for (CCFiniteTimeAction* action = first; action; action = va_arg(args, CCFiniteTimeAction*)) {
        actions.push_back(action);
    }
    return actions;
}

}  // namespace

// ---- CCActionInterval ----

CCActionInterval* CCActionInterval::create(float d) { return actions::made<CCActionInterval>(d); }

bool CCActionInterval::initWithDuration(float d) {
    // Also NaN and negative durations: a duration that ends.
    m_fDuration = d >= FLT_EPSILON ? d : FLT_EPSILON;
    m_elapsed = 0;
    m_bFirstTick = true;
    return true;
}

CCObject* CCActionInterval::copyWithZone(CCZone* pZone) {
    CCActionInterval* copy = action_copy::target<CCActionInterval>(pZone);
    CCZone zone(copy);
    CCFiniteTimeAction::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration);
    return copy;
}

void CCActionInterval::startWithTarget(CCNode* pTarget) {
    CCFiniteTimeAction::startWithTarget(pTarget);
    m_elapsed = 0;
    m_bFirstTick = true;
}

CCActionInterval* CCActionInterval::reverse() {
    CCLog("cocos2d: CCIntervalAction: reverse not implemented.");
    return nullptr;
}

// ---- CCSequence ----

CCSequence::~CCSequence() {
    CC_SAFE_RELEASE(m_pActions[0]);
    CC_SAFE_RELEASE(m_pActions[1]);
}

CCSequence* CCSequence::create(CCFiniteTimeAction* pAction1, ...) {
    va_list args;
    va_start(args, pAction1);
    std::vector<CCFiniteTimeAction*> actions = fromList(pAction1, args);
    va_end(args);
    return chain<CCSequence>(actions);
}

CCSequence* CCSequence::create(CCArray* arrayOfActions) { return chain<CCSequence>(fromArray(arrayOfActions)); }

CCSequence* CCSequence::createWithTwoActions(CCFiniteTimeAction* pActionOne, CCFiniteTimeAction* pActionTwo) {
    CCSequence* sequence = new CCSequence();
    return ccAutoreleased(sequence, sequence->initWithTwoActions(pActionOne, pActionTwo));
}

bool CCSequence::initWithTwoActions(CCFiniteTimeAction* pActionOne, CCFiniteTimeAction* pActionTwo) {
    if (!pActionOne || !pActionTwo) {
        CCLog("cocos2d: CCSequence needs two actions");
        return false;
    }
    CCActionInterval::initWithDuration(pActionOne->getDuration() + pActionTwo->getDuration());
    pActionOne->retain();
    pActionTwo->retain();
    CC_SAFE_RELEASE(m_pActions[0]);
    CC_SAFE_RELEASE(m_pActions[1]);
    m_pActions[0] = pActionOne;
    m_pActions[1] = pActionTwo;
    return true;
}

CCObject* CCSequence::copyWithZone(CCZone* pZone) {
    CCSequence* copy = action_copy::target<CCSequence>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithTwoActions(copied(m_pActions[0]), copied(m_pActions[1]));
    return copy;
}

void CCSequence::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    m_split = m_pActions[0]->getDuration() / m_fDuration;
    m_last = -1;
}

void CCSequence::stop() {
    // Nothing runs before the first update; an action that has stopped
    // already (the sequence is stopped from one of its callbacks) is not
    // stopped twice.
    if (m_last != -1 && m_pActions[m_last]->getTarget()) m_pActions[m_last]->stop();
    CCActionInterval::stop();
}

void CCSequence::update(float t) {
    int found = 0;
    float new_t = 0.0f;
    if (t < m_split) {
        found = 0;
        new_t = m_split != 0 ? t / m_split : 1;
    } else {
        found = 1;
        new_t = m_split == 1 ? 1 : (t - m_split) / (1 - m_split);
    }
    // Kept alive while its actions run: a callback may stop it.
    retain();
    CCNode* target = m_pTarget;
    if (target) target->retain();
    if (found == 1) {
        if (m_last == -1) {
            // The first action was skipped over: it still runs, whole.
            m_pActions[0]->startWithTarget(target);
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        } else if (m_last == 0) {
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        }
    } else if (m_last == 1) {
        // Going back (a reversed ease): undo the second action.
        m_pActions[1]->update(0);
        m_pActions[1]->stop();
    }
    // Stopped by a callback of the first action: the second never starts.
    const bool stopped = target && !m_pTarget;
    if (!stopped && !(found == m_last && m_pActions[found]->isDone())) {
        if (found != m_last) m_pActions[found]->startWithTarget(target);
        m_pActions[found]->update(new_t);
        m_last = found;
    }
    if (target) target->release();
    release();
}

CCActionInterval* CCSequence::reverse() {
    CCFiniteTimeAction* two = m_pActions[1]->reverse();
    CCFiniteTimeAction* one = m_pActions[0]->reverse();
    if (!one || !two) return nullptr;
    return CCSequence::createWithTwoActions(two, one);
}

// ---- CCRepeat ----

CCRepeat::~CCRepeat() { CC_SAFE_RELEASE(m_pInnerAction); }

CCRepeat* CCRepeat::create(CCFiniteTimeAction* pAction, unsigned int times) {
    CCRepeat* repeat = new CCRepeat();
    return ccAutoreleased(repeat, repeat->initWithAction(pAction, times));
}

bool CCRepeat::initWithAction(CCFiniteTimeAction* pAction, unsigned int times) {
    if (!pAction) {
        CCLog("cocos2d: CCRepeat needs an action");
        return false;
    }
    CCActionInterval::initWithDuration(pAction->getDuration() * static_cast<float>(times));
    m_uTimes = times;
    setInnerAction(pAction);
    m_uTotal = 0;
    return true;
}

void CCRepeat::setInnerAction(CCFiniteTimeAction* pAction) {
    if (pAction == m_pInnerAction) return;
    ccSetRetained(m_pInnerAction, pAction);
}

CCObject* CCRepeat::copyWithZone(CCZone* pZone) {
    CCRepeat* copy = action_copy::target<CCRepeat>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithAction(copied(m_pInnerAction), m_uTimes);
    return copy;
}

void CCRepeat::startWithTarget(CCNode* pTarget) {
    m_uTotal = 0;
    CCActionInterval::startWithTarget(pTarget);
    m_fNextDt = runEnd(0);
    m_pInnerAction->startWithTarget(pTarget);
}

void CCRepeat::stop() {
    // The last run has stopped already when the repeat ends by itself.
    if (m_pInnerAction->getTarget()) m_pInnerAction->stop();
    CCActionInterval::stop();
}

float CCRepeat::runEnd(unsigned int run) const {
    // An instant action has no share of the time: all its runs end at 0.
    if (m_pInnerAction->getDuration() <= 0) return 0;
    // Counted, not summed, so that the last run ends at exactly 1.
    return run + 1 >= m_uTimes ? 1.0f : static_cast<float>(run + 1) / static_cast<float>(m_uTimes);
}

void CCRepeat::update(float dt) {
    retain();
    CCNode* target = m_pTarget;
    if (target) target->retain();
    // Every run whose end t has reached finishes (update 1, stop) before the
    // next one starts.
    while (m_uTotal < m_uTimes && dt >= m_fNextDt) {
        m_pInnerAction->update(1.0f);
        m_pInnerAction->stop();
        ++m_uTotal;
        // Stopped by a callback of the run: no more runs.
        if (target && !m_pTarget) break;
        if (m_uTotal < m_uTimes) {
            m_pInnerAction->startWithTarget(target);
            m_fNextDt = runEnd(m_uTotal);
        }
    }
    if (m_uTotal < m_uTimes && m_pInnerAction->getDuration() > 0 && m_pTarget) {
        const float runStart = m_uTotal == 0 ? 0.0f : runEnd(m_uTotal - 1);
        const float share = m_fNextDt - runStart;
        float local = share > 0 ? (dt - runStart) / share : 1;
        if (local < 0) local = 0;
        if (local > 1) local = 1;
        m_pInnerAction->update(local);
    }
    if (target) target->release();
    release();
}

bool CCRepeat::isDone() { return m_uTotal >= m_uTimes; }

CCActionInterval* CCRepeat::reverse() {
    CCFiniteTimeAction* inner = m_pInnerAction->reverse();
    return inner ? CCRepeat::create(inner, m_uTimes) : nullptr;
}

// ---- CCRepeatForever ----

CCRepeatForever::~CCRepeatForever() { CC_SAFE_RELEASE(m_pInnerAction); }

CCRepeatForever* CCRepeatForever::create(CCActionInterval* pAction) {
    CCRepeatForever* repeat = new CCRepeatForever();
    return ccAutoreleased(repeat, repeat->initWithAction(pAction));
}

bool CCRepeatForever::initWithAction(CCActionInterval* pAction) {
    if (!pAction) {
        CCLog("cocos2d: CCRepeatForever needs an action");
        return false;
    }
    setInnerAction(pAction);
    return true;
}

void CCRepeatForever::setInnerAction(CCActionInterval* pAction) {
    if (pAction == m_pInnerAction) return;
    ccSetRetained(m_pInnerAction, pAction);
}

CCObject* CCRepeatForever::copyWithZone(CCZone* pZone) {
    CCRepeatForever* copy = action_copy::target<CCRepeatForever>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithAction(copied(m_pInnerAction));
    return copy;
}

void CCRepeatForever::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    m_pInnerAction->startWithTarget(pTarget);
}

void CCRepeatForever::stop() {
    m_pInnerAction->stop();
    CCActionInterval::stop();
}

void CCRepeatForever::step(float dt) {
    retain();
    stepHeld(dt);
    release();
}

void CCRepeatForever::restartInner() {
    // The time past the end carries into the next run.
    const float diff = m_pInnerAction->getElapsed() - m_pInnerAction->getDuration();
    m_pInnerAction->startWithTarget(m_pTarget);
    m_pInnerAction->step(0.0f);
    m_pInnerAction->step(diff);
}

CCActionInterval* CCRepeatForever::reverse() {
    CCActionInterval* inner = m_pInnerAction->reverse();
    return inner ? CCRepeatForever::create(inner) : nullptr;
}

// ---- CCSpawn ----

CCSpawn::~CCSpawn() {
    CC_SAFE_RELEASE(m_pOne);
    CC_SAFE_RELEASE(m_pTwo);
}

CCSpawn* CCSpawn::create(CCFiniteTimeAction* pAction1, ...) {
    va_list args;
    va_start(args, pAction1);
    std::vector<CCFiniteTimeAction*> actions = fromList(pAction1, args);
    va_end(args);
    return chain<CCSpawn>(actions);
}

CCSpawn* CCSpawn::create(CCArray* arrayOfActions) { return chain<CCSpawn>(fromArray(arrayOfActions)); }

CCSpawn* CCSpawn::createWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2) {
    CCSpawn* spawn = new CCSpawn();
    return ccAutoreleased(spawn, spawn->initWithTwoActions(pAction1, pAction2));
}

bool CCSpawn::initWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2) {
    if (!pAction1 || !pAction2) {
        CCLog("cocos2d: CCSpawn needs two actions");
        return false;
    }
    const float d1 = pAction1->getDuration();
    const float d2 = pAction2->getDuration();
    CCActionInterval::initWithDuration(d1 > d2 ? d1 : d2);
    CCFiniteTimeAction* one = pAction1;
    CCFiniteTimeAction* two = pAction2;
    if (d1 > d2) {
        two = CCSequence::createWithTwoActions(pAction2, CCDelayTime::create(d1 - d2));
    } else if (d1 < d2) {
        one = CCSequence::createWithTwoActions(pAction1, CCDelayTime::create(d2 - d1));
    }
    one->retain();
    two->retain();
    CC_SAFE_RELEASE(m_pOne);
    CC_SAFE_RELEASE(m_pTwo);
    m_pOne = one;
    m_pTwo = two;
    return true;
}

CCObject* CCSpawn::copyWithZone(CCZone* pZone) {
    CCSpawn* copy = action_copy::target<CCSpawn>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithTwoActions(copied(m_pOne), copied(m_pTwo));
    return copy;
}

void CCSpawn::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    m_pOne->startWithTarget(pTarget);
    m_pTwo->startWithTarget(pTarget);
}

void CCSpawn::stop() {
    m_pOne->stop();
    m_pTwo->stop();
    CCActionInterval::stop();
}

void CCSpawn::update(float time) {
    retain();
    m_pOne->update(time);
    // Stopped by a callback of the first: the second does nothing more.
    if (m_pTarget) m_pTwo->update(time);
    release();
}

CCActionInterval* CCSpawn::reverse() {
    CCFiniteTimeAction* one = m_pOne->reverse();
    CCFiniteTimeAction* two = m_pTwo->reverse();
    if (!one || !two) return nullptr;
    return CCSpawn::createWithTwoActions(one, two);
}

// ---- CCDelayTime ----

CCDelayTime* CCDelayTime::create(float d) { return actions::made<CCDelayTime>(d); }

void CCDelayTime::update(float time) { CC_UNUSED_PARAM(time); }

CCActionInterval* CCDelayTime::reverse() { return CCDelayTime::create(m_fDuration); }

CCObject* CCDelayTime::copyWithZone(CCZone* pZone) {
    CCDelayTime* copy = action_copy::target<CCDelayTime>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    return copy;
}

// ---- CCReverseTime ----

CCReverseTime::~CCReverseTime() { CC_SAFE_RELEASE(m_pOther); }

CCReverseTime* CCReverseTime::create(CCFiniteTimeAction* pAction) {
    CCReverseTime* action = new CCReverseTime();
    return ccAutoreleased(action, action->initWithAction(pAction));
}

bool CCReverseTime::initWithAction(CCFiniteTimeAction* pAction) {
    if (!pAction || pAction == m_pOther) {
        CCLog("cocos2d: CCReverseTime needs an action other than its own");
        return false;
    }
    CCActionInterval::initWithDuration(pAction->getDuration());
    ccSetRetained(m_pOther, pAction);
    return true;
}

CCObject* CCReverseTime::copyWithZone(CCZone* pZone) {
    CCReverseTime* copy = action_copy::target<CCReverseTime>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithAction(copied(m_pOther));
    return copy;
}

void CCReverseTime::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    m_pOther->startWithTarget(pTarget);
}

void CCReverseTime::stop() {
    if (m_pOther->getTarget()) m_pOther->stop();
    CCActionInterval::stop();
}

void CCReverseTime::update(float time) { m_pOther->update(1 - time); }

CCActionInterval* CCReverseTime::reverse() {
    // Forward again: a copy of the action itself, as an interval.
    CCFiniteTimeAction* forward = copied(m_pOther);
    if (auto* interval = dynamic_cast<CCActionInterval*>(forward)) return interval;
    return CCSequence::createWithTwoActions(forward, CCDelayTime::create(0));
}

// ---- CCTargetedAction ----

CCTargetedAction::~CCTargetedAction() {
    CC_SAFE_RELEASE(m_pForcedTarget);
    CC_SAFE_RELEASE(m_pAction);
}

CCTargetedAction* CCTargetedAction::create(CCNode* pTarget, CCFiniteTimeAction* pAction) {
    CCTargetedAction* action = new CCTargetedAction();
    return ccAutoreleased(action, action->initWithTarget(pTarget, pAction));
}

bool CCTargetedAction::initWithTarget(CCNode* pTarget, CCFiniteTimeAction* pAction) {
    if (!pTarget || !pAction) {
        CCLog("cocos2d: CCTargetedAction needs a target and an action");
        return false;
    }
    CCActionInterval::initWithDuration(pAction->getDuration());
    setForcedTarget(pTarget);
    ccSetRetained(m_pAction, pAction);
    return true;
}

void CCTargetedAction::setForcedTarget(CCNode* pForcedTarget) {
    if (pForcedTarget == m_pForcedTarget) return;
    ccSetRetained(m_pForcedTarget, pForcedTarget);
}

CCObject* CCTargetedAction::copyWithZone(CCZone* pZone) {
    CCTargetedAction* copy = action_copy::target<CCTargetedAction>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithTarget(m_pForcedTarget, copied(m_pAction));
    return copy;
}

void CCTargetedAction::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    // A forced target let go meanwhile (set to null by a script): the
    // action runs on nothing.
    m_pAction->startWithTarget(m_pForcedTarget);
}

void CCTargetedAction::stop() {
    if (m_pAction->getTarget()) m_pAction->stop();
    CCActionInterval::stop();
}

void CCTargetedAction::update(float time) {
    if (m_pAction->getTarget()) m_pAction->update(time);
}

}  // namespace cocos2d
