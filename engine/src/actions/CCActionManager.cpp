#include "engine/CCActionManager.h"

#include <algorithm>

#include "engine/CCAction.h"
#include "engine/CCActionInterval.h"
#include "engine/CCNode.h"
#include "engine/CCSet.h"

namespace cocos2d {

CCActionManager::~CCActionManager() {
    removeAllActions();
    for (Element* element : m_order) releaseElement(element);
    m_order.clear();
}

CCActionManager::Element* CCActionManager::find(CCObject* pTarget) {
    auto it = m_targets.find(pTarget);
    return it == m_targets.end() ? nullptr : it->second;
}

void CCActionManager::addAction(CCAction* pAction, CCNode* pTarget, bool paused) {
    if (!pAction || !pTarget) {
        CCLog("cocos2d: CCActionManager: an action needs an action and a target");
        return;
    }
    Element* element = find(pTarget);
    if (!element) {
        element = new Element();
        element->target = pTarget;
        element->paused = paused;
        pTarget->retain();
        m_targets.emplace(pTarget, element);
        m_order.push_back(element);
    }
    if (std::find(element->actions.begin(), element->actions.end(), pAction) != element->actions.end()) {
        CCLog("cocos2d: CCActionManager: the action already runs on this target");
        return;
    }
    pAction->retain();
    element->actions.push_back(pAction);
    pAction->startWithTarget(pTarget);
}

void CCActionManager::removeActionAtIndex(size_t index, Element* element) {
    CCAction* action = element->actions[index];
    element->actions.erase(element->actions.begin() + static_cast<std::ptrdiff_t>(index));
    if (action == element->currentAction && !element->currentActionSalvaged) {
        salvage(element);
    } else {
        action->release();
    }
    // The stepping loop goes on with the action that followed (from 0 the
    // index wraps round and its increment brings it back to 0).
    if (index <= element->actionIndex) --element->actionIndex;
    if (element->actions.empty() && !element->currentAction) deleteElement(element);
}

void CCActionManager::salvage(Element* element) {
    // Removed in the middle of its own step (a callback it ran stopped it or
    // cleaned its node up): it stops now, so the rest of its step does
    // nothing, and the list's reference is held until the step returns.
    element->currentActionSalvaged = true;
    element->currentAction->stop();
}

void CCActionManager::deleteElement(Element* element) {
    if (element->removed) return;
    element->removed = true;
    m_targets.erase(element->target);
    if (m_nUpdateDepth > 0) {
        m_bHasRemoved = true;
        return;
    }
    m_order.erase(std::find(m_order.begin(), m_order.end(), element));
    releaseElement(element);
}

void CCActionManager::releaseElement(Element* element) {
    for (CCAction* action : element->actions) action->release();
    element->actions.clear();
    element->target->release();
    delete element;
}

void CCActionManager::removeAllActions() {
    std::vector<CCObject*> targets;
    for (Element* element : m_order) {
        if (!element->removed) targets.push_back(element->target);
    }
    for (CCObject* target : targets) removeAllActionsFromTarget(target);
}

void CCActionManager::removeAllActionsFromTarget(CCObject* pTarget) {
    Element* element = pTarget ? find(pTarget) : nullptr;
    if (!element) return;
    std::vector<CCAction*> actions;
    actions.swap(element->actions);
    for (CCAction* action : actions) {
        if (action == element->currentAction && !element->currentActionSalvaged) {
            salvage(element);
        } else {
            action->release();
        }
    }
    if (!element->currentAction) deleteElement(element);
}

void CCActionManager::removeAction(CCAction* pAction) {
    if (!pAction) return;
    Element* element = find(pAction->getOriginalTarget());
    if (!element) return;
    auto it = std::find(element->actions.begin(), element->actions.end(), pAction);
    if (it != element->actions.end()) removeActionAtIndex(static_cast<size_t>(it - element->actions.begin()), element);
}

void CCActionManager::removeActionByTag(unsigned int tag, CCObject* pTarget) {
    Element* element = pTarget ? find(pTarget) : nullptr;
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        CCAction* action = element->actions[i];
        if (static_cast<unsigned int>(action->getTag()) == tag && action->getOriginalTarget() == pTarget) {
            removeActionAtIndex(i, element);
            return;
        }
    }
}

CCAction* CCActionManager::getActionByTag(unsigned int tag, CCObject* pTarget) {
    Element* element = pTarget ? find(pTarget) : nullptr;
    if (element) {
        for (CCAction* action : element->actions) {
            if (static_cast<unsigned int>(action->getTag()) == tag) return action;
        }
    }
    return nullptr;
}

unsigned int CCActionManager::numberOfRunningActionsInTarget(CCObject* pTarget) {
    Element* element = pTarget ? find(pTarget) : nullptr;
    return element ? static_cast<unsigned int>(element->actions.size()) : 0;
}

void CCActionManager::pauseTarget(CCObject* pTarget) {
    if (Element* element = find(pTarget)) element->paused = true;
}

void CCActionManager::resumeTarget(CCObject* pTarget) {
    if (Element* element = find(pTarget)) element->paused = false;
}

CCSet* CCActionManager::pauseAllRunningActions() {
    CCSet* targets = CCSet::create();
    for (Element* element : m_order) {
        if (!element->removed && !element->paused) {
            element->paused = true;
            targets->addObject(element->target);
        }
    }
    return targets;
}

void CCActionManager::resumeTargets(CCSet* targetsToResume) {
    if (!targetsToResume) return;
    for (CCObject* target : *targetsToResume) resumeTarget(target);
}

void CCActionManager::finishStep(Element* element, CCAction* action) {
    if (element->currentActionSalvaged) {
        // Removed during its own step: its list's reference ends here.
        element->currentAction = nullptr;
        action->release();
        return;
    }
    action->stop();
    element->currentAction = nullptr;
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it != element->actions.end()) {
        removeActionAtIndex(static_cast<size_t>(it - element->actions.begin()), element);
    }
}

namespace {

// One frame of an action; whether its step ended it: removed meanwhile
// (`salvaged`, then it is not asked whether it is done) or done. The classes
// that keep the interval's or repeat-forever's step and isDone have them
// called directly.
inline bool stepAction(CCAction* action, float dt, const bool& salvaged) {
    switch (action->stepping()) {
        case CCAction::Stepping::Forever:
            // The manager's list holds it through its step.
            static_cast<CCRepeatForever*>(action)->stepHeld(dt);
            return salvaged;
        case CCAction::Stepping::ByElapsed: {
            auto* interval = static_cast<CCActionInterval*>(action);
            interval->CCActionInterval::step(dt);
            return salvaged || interval->CCActionInterval::isDone();
        }
        default:
            action->step(dt);
            return salvaged || action->isDone();
    }
}

}  // namespace

void CCActionManager::update(float dt) {
    // Stepping is not re-entered: a callback that ticks the scheduler again
    // does not step the actions twice.
    if (m_nUpdateDepth > 0) return;
    ++m_nUpdateDepth;
    // Targets added meanwhile join at the end and step in this update too.
    for (size_t i = 0; i < m_order.size(); ++i) {
        Element* element = m_order[i];
        if (element->removed || element->paused) continue;
        // The common step kept short: the rare ends go through finishStep.
        for (element->actionIndex = 0; element->actionIndex < element->actions.size(); ++element->actionIndex) {
            CCAction* action = element->actions[element->actionIndex];
            element->currentAction = action;
            element->currentActionSalvaged = false;
            if (stepAction(action, dt, element->currentActionSalvaged)) finishStep(element, action);
            element->currentAction = nullptr;
            if (element->removed) break;
        }
        if (element->actions.empty()) deleteElement(element);
    }
    --m_nUpdateDepth;
    if (m_bHasRemoved) {
        m_bHasRemoved = false;
        std::vector<Element*> removed;
        auto keep = std::stable_partition(m_order.begin(), m_order.end(), [](Element* e) { return !e->removed; });
        removed.assign(keep, m_order.end());
        m_order.erase(keep, m_order.end());
        for (Element* element : removed) releaseElement(element);
    }
}

}  // namespace cocos2d
