// A named UI animation of a layout file: its action nodes, played together
// from time 0, once or in a loop.
//
// play(): stops and returns to time 0; on the very first play it shifts each
// node's move keyframes to where the widget's relative layout places it
// (ActionNode::updateLayoutPos), rebuilds each node's action and returns to
// time 0 again, so the widget starts from its shifted first keyframe; then it
// starts every node and checks every frame (the scheduler holds the object
// meanwhile) whether all nodes have run once. When they have, the end
// callback, then the script handler with the object as its one argument,
// then play() again when looping, otherwise stop().
//
// pause() holds the nodes where they stand (their widgets may run other
// actions meanwhile) and resume() lets them go on.
//
// The object is retained while its callbacks run, so a callback may release
// it; once stopped (stop, or ActionManager::releaseActions) it raises
// nothing more.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "engine/CCArray.h"
#include "engine/CCObject.h"
#include "engine/CCScriptHandlerRef.h"

namespace cocos2d {

class CCCallFunc;
class CCScheduler;

namespace extension {

class ActionNode;

class ActionObject : public CCObject {
public:
    ActionObject();
    // Stops, and releases the script handler.
    ~ActionObject() override;

    // Reads "name", "loop", "unittime" and the "actionnodelist" nodes (each
    // finding its widget under root); bad pieces are skipped with one
    // console line each.
    virtual void initWithDictionary(const rapidjson::Value& dic, CCObject* root);

    void setName(const char* name) { m_name = name ? name : ""; }
    const char* getName() const { return m_name.c_str(); }
    void setLoop(bool loop) { m_loop = loop; }
    bool getLoop() const { return m_loop; }
    // Seconds per frame, for every node (each rebuilds its action).
    void setUnitTime(float fTime);
    float getUnitTime() const { return m_fUnitTime; }
    void setCurrentTime(float fTime) { m_CurrentTime = fTime; }
    float getCurrentTime() const { return m_CurrentTime; }
    // The last keyframe's time.
    float getTotalTime() const { return m_fTotalTime; }
    bool isPlaying() const { return m_bPlaying; }

    void addActionNode(ActionNode* node);
    void removeActionNode(ActionNode* node);
    // The action nodes (owned by the object).
    CCArray* getActionNodeList() { return &m_ActionNodeList; }

    virtual void play();
    // func (retained) runs at the end of every run.
    virtual void play(CCCallFunc* func);
    virtual void stop();
    // Holds every node where it stands and the end check with them; resume
    // goes on from there (nothing when not paused). play and stop end a
    // pause.
    virtual void pause();
    virtual void resume();
    bool isPause() const { return m_bPause; }
    // Puts every node's object in its state at fTime.
    void updateToFrameByTime(float fTime);
    // The per-frame check while playing; nothing otherwise.
    void simulationActionUpdate(float dt);

    // ---- script handler ----
    // Takes over a handler reference, releasing the one held.
    void registerEventScript(int handler);
    void unregisterEventScript();
    int getScriptHandler() const { return m_scriptHandler.get(); }

private:
    CCArray m_ActionNodeList;
    std::string m_name;
    bool m_loop = false;
    bool m_bPlaying = false;
    bool m_bPause = false;
    float m_fUnitTime = 0.1f;
    float m_CurrentTime = 0;
    float m_fTotalTime = 0;
    CCScheduler* m_pScheduler = nullptr;  // retained
    CCCallFunc* m_CallBack = nullptr;     // retained
    // Counts stops, so a check sees what a callback did.
    unsigned int m_uStops = 0;

    bool m_bPlayedOnce = false;
    CCScriptHandlerRef m_scriptHandler;
};

}  // namespace extension
}  // namespace cocos2d
