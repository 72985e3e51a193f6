// Runs the actions of every node: the director's scheduler calls update(dt)
// each frame (before every other update), and each running action of each
// target that is not paused gets step(dt), in the order the targets and
// their actions were added. A finished action is stopped and removed.
//
// The manager retains each target while it has actions, and each action.
// Actions and targets may be added and removed from inside a step (a
// callback that stops its own node's actions, removes another node, adds
// new actions): an action removed during its own step is stopped at once
// (a composite does nothing more in that step) and not stepped again; the
// removal of other actions and targets takes effect at once (no more steps);
// what they held is let go after the frame's update.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/CCObject.h"

namespace cocos2d {

class CCAction;
class CCNode;
class CCSet;

class CCActionManager : public CCObject {
public:
    CCActionManager() = default;
    ~CCActionManager() override;

    // Starts the action on the target; a paused action waits for
    // resumeTarget. An action already running on the target is refused.
    void addAction(CCAction* pAction, CCNode* pTarget, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(CCObject* pTarget);
    void removeAction(CCAction* pAction);
    // The first action of the target with the tag.
    void removeActionByTag(unsigned int tag, CCObject* pTarget);
    CCAction* getActionByTag(unsigned int tag, CCObject* pTarget);
    unsigned int numberOfRunningActionsInTarget(CCObject* pTarget);

    void pauseTarget(CCObject* pTarget);
    void resumeTarget(CCObject* pTarget);
    // Pauses every target that runs; returns them (autoreleased) for
    // resumeTargets.
    CCSet* pauseAllRunningActions();
    void resumeTargets(CCSet* targetsToResume);

    void update(float dt) override;

private:
    struct Element {
        CCObject* target;                // retained
        std::vector<CCAction*> actions;  // retained
        bool paused = false;
        bool removed = false;
        // While the element steps: the index and the action being stepped,
        // and whether that action was removed meanwhile (then it is held
        // until its step returns).
        size_t actionIndex = 0;
        CCAction* currentAction = nullptr;
        bool currentActionSalvaged = false;
    };

    Element* find(CCObject* pTarget);
    void salvage(Element* element);
    // After an action's step that ended it (done, or removed meanwhile).
    void finishStep(Element* element, CCAction* action);
    void removeActionAtIndex(size_t index, Element* element);
    // Forgets the element: at once outside an update, after it inside.
    void deleteElement(Element* element);
    void releaseElement(Element* element);

    std::unordered_map<CCObject*, Element*> m_targets;
    // In the order targets arrived; removed elements stay (flagged) until
    // the update that saw them ends.
    std::vector<Element*> m_order;
    int m_nUpdateDepth = 0;
    bool m_bHasRemoved = false;
};

}  // namespace cocos2d
