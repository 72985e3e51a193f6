// One animated object of a UI animation: its keyframes, one list per kind
// (move, scale, rotation, tint, fade), and the engine action built from them:
// every kind runs as a sequence (a wait until its first keyframe, a jump to
// it, then one eased action per later keyframe), all kinds at once.
//
// The object is a node (in a layout, the widget whose action tag matches),
// held with a reference while the action node has it.
#pragma once

#include <rapidjson/document.h>

#include "engine/CCArray.h"
#include "engine/CCObject.h"

namespace cocos2d {

class CCAction;
class CCNode;
class CCSpawn;

namespace extension {

class ActionFrame;

class ActionNode : public CCObject {
public:
    ActionNode();
    ~ActionNode() override;

    // Reads "ActionTag" and the "actionframelist" keyframes (a frame may
    // carry several kinds), then looks for the widget of that action tag
    // under root.
    virtual void initWithDictionary(const rapidjson::Value& dic, CCObject* root);

    // Seconds per frame; setting it rebuilds the action from the keyframes.
    void setUnitTime(float fTime);
    float getUnitTime() const { return m_fUnitTime; }
    void setActionTag(int tag) { m_ActionTag = tag; }
    int getActionTag() const { return m_ActionTag; }

    // A node (retained) to animate, or null; anything that is not a node is
    // ignored.
    void setObject(CCObject* node);
    CCObject* getObject() { return m_Object; }
    CCNode* getActionNode();

    // Keyframes go to the list of their kind, kept in frame order; changes
    // take effect at the next setUnitTime.
    void insertFrame(int index, ActionFrame* frame);
    void addFrame(ActionFrame* frame);
    void deleteFrame(ActionFrame* frame);
    void clearAllFrame();
    // The per-kind lists (an array of kFrameKinds arrays); the node owns them.
    CCArray* getFrameArray() { return &m_FrameArray; }
    int getFirstFrameIndex();
    int getLastFrameIndex();

    // Runs the action on the object from its start.
    virtual void playAction();
    virtual void stopAction();
    // Holds the running action where it stands, and lets it go on.
    virtual void pauseAction();
    virtual void resumeAction();
    // Puts the object in the state of the keyframes at fTime (before the
    // first keyframe of a kind: that keyframe's; after the last: the last's);
    // false when no keyframe lies at or after the time.
    virtual bool updateActionToTimeLine(float fTime);
    // True once the action has run to its end (or when there is none).
    virtual bool isActionDoneOnce();

    // Shifts the move keyframes of a widget placed by a relative layout so
    // that the first stands where the layout puts the widget, the others
    // keeping their distance from it; nothing for anything but a widget.
    void updateLayoutPos();

private:
    void initActionNodeFromRoot(CCObject* root);
    void refreshActionProperty();
    // Brings the object to the frame's state at fraction t of its action.
    void easingToFrame(float duration, float t, ActionFrame* destFrame);

    float m_fUnitTime = 0.1f;
    int m_ActionTag = 0;
    CCSpawn* m_actionSpawn = nullptr;  // retained
    CCAction* m_action = nullptr;      // retained
    CCObject* m_Object = nullptr;      // retained
    CCArray m_FrameArray;
};

}  // namespace extension
}  // namespace cocos2d
