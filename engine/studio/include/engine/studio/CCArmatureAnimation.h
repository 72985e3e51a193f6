// Plays an armature's movements (the animation data of the armature's name)
// and reports their starts and ends.
//
// A play resolves its numbers from the movement where given as −1: the
// transition (durationTo), the frames the movement is played over
// (durationTween; 0 means the movement's own duration), the loop and the
// easing (TWEEN_EASING_MAX). Each bone the movement names plays its keyframes;
// the other bones are hidden unless they ignore movement data. A frame lasts
// one animation interval, scaled by the speed scale and the movement's scale.
//
// Movement events, raised when the clock crosses a phase end in an update:
//   START          the transition is over and the movement's own frames begin
//                  (a movement played once whose frames are already over by
//                  then reports only COMPLETE);
//   COMPLETE       a movement played once, or one of a single frame, is over;
//   LOOP_COMPLETE  a looping movement ended a cycle.
// The script handler gets each at once, as (animation, type, movement name);
// the native listener's events are queued and delivered at the end of the
// same update, after the bones' tweens. A movement list plays its next
// movement right at a COMPLETE, and the script still gets the name of the
// movement that completed.
//
// The animation and its armature are retained while an update runs, so a
// handler may release them. Once stopped (stop, or the armature cleaned up
// after leaving the scene) or released by everyone else, an animation raises
// nothing more in that update.
//
// Frame events: a bone's tween reaching a keyframe that carries an event name
// (each keyframe passed in an update, in time order, and again on every
// cycle) queues (bone, event name, the keyframe's frame, the frame played
// now) for the frame listener. The queued frame events are delivered at the
// end of the update, before the queued movement events.
#pragma once

#include <string>
#include <vector>

#include "engine/CCArray.h"
#include "engine/CCScriptHandlerRef.h"
#include "engine/studio/CCDatas.h"
#include "engine/studio/CCProcessBase.h"

namespace cocos2d {
namespace extension {

class CCArmature;
class CCBone;

enum MovementEventType {
    START = 0,
    COMPLETE = 1,
    LOOP_COMPLETE = 2,
};

typedef void (CCObject::*SEL_MovementEventCallFunc)(CCArmature*, MovementEventType, const char*);
typedef void (CCObject::*SEL_FrameEventCallFunc)(CCBone*, const char*, int, int);
#define movementEvent_selector(_SELECTOR) (::cocos2d::extension::SEL_MovementEventCallFunc)(&_SELECTOR)
#define frameEvent_selector(_SELECTOR) (::cocos2d::extension::SEL_FrameEventCallFunc)(&_SELECTOR)

class CCArmatureAnimation : public CCProcessBase {
public:
    static CCArmatureAnimation* create(CCArmature* armature);

    CCArmatureAnimation();
    // Releases the script handler.
    ~CCArmatureAnimation() override;
    virtual bool init(CCArmature* armature);

    // Multiplies the pace of every movement; 1 by default.
    void setSpeedScale(float speedScale);
    float getSpeedScale() const { return m_fSpeedScale; }
    void setAnimationScale(float animationScale) { setSpeedScale(animationScale); }
    float getAnimationScale() const { return m_fSpeedScale; }
    void setAnimationInternal(float animationInternal) override;

    // The clock's own play stays callable beside this class's.
    using CCProcessBase::play;
    // Nothing (one console line) for a movement the armature does not have.
    void play(const char* animationName, int durationTo = -1, int durationTween = -1, int loop = -1,
              int tweenEasing = TWEEN_EASING_MAX);
    // By the movement's place in the export.
    void playWithIndex(int animationIndex, int durationTo = -1, int durationTween = -1, int loop = -1,
                       int tweenEasing = TWEEN_EASING_MAX);
    void playByIndex(int animationIndex, int durationTo = -1, int durationTween = -1, int loop = -1,
                     int tweenEasing = TWEEN_EASING_MAX) {
        playWithIndex(animationIndex, durationTo, durationTween, loop, tweenEasing);
    }
    // Plays the movements one after the other, each once; with loop the list
    // starts over after its last. Unknown names are skipped.
    void playWithNames(const std::vector<std::string>& movementNames, int durationTo = -1, bool loop = true);
    void playWithIndexes(const std::vector<int>& movementIndexes, int durationTo = -1, bool loop = true);

    // Jumps to a frame of the current movement and plays on from there, or
    // stays there.
    void gotoAndPlay(int frameIndex);
    void gotoAndPause(int frameIndex);

    void pause() override;
    void resume() override;
    // Ends the play where it stands; queued events are dropped.
    void stop() override;

    int getMovementCount();
    // The movement played last, or "".
    std::string getCurrentMovementID();

    // The clock, the bones' tweens, then the queued frame events and the
    // queued movement events.
    void update(float dt) override;

    // The native listeners: target is not retained (it is while it is
    // called). A null target or function removes the listener.
    void setMovementEventCallFunc(CCObject* target, SEL_MovementEventCallFunc callFunc);
    void setFrameEventCallFunc(CCObject* target, SEL_FrameEventCallFunc callFunc);
    // Queues a frame event when a frame listener is set (the tweens call it).
    void frameEvent(CCBone* bone, const char* frameEventName, int originFrameIndex, int currentFrameIndex);

    void setAnimationData(CCAnimationData* data);
    CCAnimationData* getAnimationData() { return m_pAnimationData; }
    CCMovementData* getMovementData() { return m_pMovementData; }
    CCArmature* getArmature() { return m_pArmature; }
    // Retained.
    void setUserObject(CCObject* userObject);
    CCObject* getUserObject() { return m_pUserObject; }

    // ---- script handler ----
    // Takes over a handler reference, releasing the one held.
    void registerEventScript(int handler);
    void unregisterEventScript();
    int getScriptHandler() const { return m_scriptHandler.get(); }
    // Calls the handler with (this animation, type, movementID).
    void executeScriptEvent(MovementEventType type, const char* movementID);

protected:
    void updateHandler() override;
    // Plays the next movement of the list, when one plays.
    void updateMovementList();
    void movementEvent(MovementEventType type, const char* movementID);
    // False once stop ran since `stops`, or nobody else holds the animation.
    bool live(unsigned int stops) const;

    struct MovementEvent {
        MovementEventType type;
        std::string movementID;
    };
    // The bone is retained while its event waits.
    struct FrameEvent {
        CCBone* bone;
        std::string name;
        int originFrameIndex;
        int currentFrameIndex;
    };
    void clearFrameEvents();

    CCAnimationData* m_pAnimationData = nullptr;  // retained
    CCMovementData* m_pMovementData = nullptr;    // retained
    CCArmature* m_pArmature = nullptr;            // owns the animation
    std::string m_strMovementID;
    float m_fSpeedScale = 1;
    CCArray m_tweenList;
    // The storage of the tweens' snapshot an update walks, kept for the next.
    std::vector<CCObject*> m_tweenWalk;
    CCObject* m_pUserObject = nullptr;  // retained

    std::vector<MovementEvent> m_movementEventQueue;
    CCObject* m_pMovementEventTarget = nullptr;
    SEL_MovementEventCallFunc m_pMovementEventCallFunc = nullptr;
    std::vector<FrameEvent> m_frameEventQueue;
    CCObject* m_pFrameEventTarget = nullptr;
    SEL_FrameEventCallFunc m_pFrameEventCallFunc = nullptr;

    std::vector<std::string> m_movementList;
    bool m_bOnMovementList = false;
    bool m_bMovementListLoop = false;
    unsigned int m_uMovementIndex = 0;
    int m_iMovementListDurationTo = -1;

    // Counts plays and stops, so an update sees what a handler did.
    unsigned int m_uPlays = 0;
    unsigned int m_uStops = 0;

    CCScriptHandlerRef m_scriptHandler;
};

}  // namespace extension
}  // namespace cocos2d
