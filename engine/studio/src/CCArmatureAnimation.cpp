#include "engine/studio/CCArmatureAnimation.h"

#include "engine/CCInteger.h"
#include "engine/CCString.h"
#include "engine/studio/CCArmature.h"
#include "engine/studio/CCBone.h"
#include "engine/studio/CCTween.h"

namespace cocos2d {
namespace extension {
namespace {

// Holds a reference for a scope (null allowed).
class Hold {
public:
    explicit Hold(CCObject* object) : object_(object) { CC_SAFE_RETAIN(object_); }
    ~Hold() { CC_SAFE_RELEASE(object_); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    CCObject* object_;
};

}  // namespace

CCArmatureAnimation* CCArmatureAnimation::create(CCArmature* armature) {
    auto* animation = new CCArmatureAnimation();
    return ccAutoreleased(animation, animation->init(armature));
}

CCArmatureAnimation::CCArmatureAnimation() = default;

CCArmatureAnimation::~CCArmatureAnimation() {
    unregisterEventScript();
    clearFrameEvents();
    for (CCObject* object : m_tweenList.objects()) {
        static_cast<CCTween*>(object)->setAnimation(nullptr);
    }
    CC_SAFE_RELEASE(m_pAnimationData);
    CC_SAFE_RELEASE(m_pMovementData);
    CC_SAFE_RELEASE(m_pUserObject);
}

bool CCArmatureAnimation::init(CCArmature* armature) {
    m_pArmature = armature;
    return true;
}

namespace {

// A bone plays its part of a movement at the movement's pace times its own
// movement scale.
float boneScale(CCTween* tween) {
    CCMovementBoneData* data = tween->getMovementBoneData();
    return data ? data->scale : 1.0f;
}

}  // namespace

void CCArmatureAnimation::setSpeedScale(float speedScale) {
    m_fSpeedScale = speedScale;
    m_fProcessScale = m_pMovementData ? speedScale * m_pMovementData->scale : speedScale;
    for (CCObject* object : m_tweenList.objects()) {
        auto* tween = static_cast<CCTween*>(object);
        tween->setProcessScale(m_fProcessScale * boneScale(tween));
    }
}

void CCArmatureAnimation::setAnimationInternal(float animationInternal) {
    CCProcessBase::setAnimationInternal(animationInternal);
    for (CCObject* object : m_tweenList.objects()) {
        static_cast<CCTween*>(object)->setAnimationInternal(m_fAnimationInternal);
    }
}

void CCArmatureAnimation::setAnimationData(CCAnimationData* data) { ccSetRetained(m_pAnimationData, data); }

void CCArmatureAnimation::setUserObject(CCObject* userObject) { ccSetRetained(m_pUserObject, userObject); }

void CCArmatureAnimation::setMovementEventCallFunc(CCObject* target, SEL_MovementEventCallFunc callFunc) {
    m_pMovementEventTarget = target;
    m_pMovementEventCallFunc = callFunc;
    if (!target || !callFunc) m_movementEventQueue.clear();
}

void CCArmatureAnimation::setFrameEventCallFunc(CCObject* target, SEL_FrameEventCallFunc callFunc) {
    m_pFrameEventTarget = target;
    m_pFrameEventCallFunc = callFunc;
    if (!target || !callFunc) clearFrameEvents();
}

void CCArmatureAnimation::frameEvent(CCBone* bone, const char* frameEventName, int originFrameIndex,
                                     int currentFrameIndex) {
    if (!m_pFrameEventTarget || !m_pFrameEventCallFunc || !bone) return;
    bone->retain();
    m_frameEventQueue.push_back(
        FrameEvent{bone, frameEventName ? frameEventName : "", originFrameIndex, currentFrameIndex});
}

void CCArmatureAnimation::clearFrameEvents() {
    std::vector<FrameEvent> events;
    events.swap(m_frameEventQueue);
    for (FrameEvent& event : events) event.bone->release();
}

void CCArmatureAnimation::play(const char* animationName, int durationTo, int durationTween, int loop,
                               int tweenEasing) {
    CCMovementData* movement =
        m_pAnimationData && animationName ? m_pAnimationData->getMovement(animationName) : nullptr;
    if (!movement) {
        CCLog("armature %s: no movement \"%s\"", m_pArmature ? m_pArmature->getName().c_str() : "(none)",
              animationName ? animationName : "(null)");
        return;
    }
    movement->retain();
    CC_SAFE_RELEASE(m_pMovementData);
    m_pMovementData = movement;
    m_strMovementID = movement->name;
    m_iRawDuration = movement->duration;
    m_fProcessScale = m_fSpeedScale * movement->scale;

    durationTo = durationTo == -1 ? movement->durationTo : durationTo;
    durationTween = durationTween == -1 ? movement->durationTween : durationTween;
    durationTween = durationTween == 0 ? movement->duration : durationTween;
    tweenEasing = tweenEasing == TWEEN_EASING_MAX ? movement->tweenEasing : tweenEasing;
    loop = loop < 0 ? (movement->loop ? 1 : 0) : loop;

    m_bOnMovementList = false;
    CCProcessBase::play(durationTo, durationTween, loop, tweenEasing);
    if (m_iRawDuration <= 0) {
        m_eLoopType = SINGLE_FRAME;
    }
    ++m_uPlays;

    for (CCObject* object : m_tweenList.objects()) {
        static_cast<CCTween*>(object)->setAnimation(nullptr);
    }
    m_tweenList.removeAllObjects();
    if (!m_pArmature) {
        return;
    }
    CCDictionary* bones = m_pArmature->getBoneDic();
    for (unsigned int i = 0; i < bones->elementCount(); ++i) {
        auto* bone = static_cast<CCBone*>(bones->elementAt(i)->getObject());
        CCTween* tween = bone->getTween();
        CCMovementBoneData* boneData = movement->getMovementBoneData(bone->getName().c_str());
        if (boneData && boneData->frameList.count() > 0) {
            m_tweenList.addObject(tween);
            tween->setAnimation(this);
            tween->setProcessScale(m_fProcessScale * boneData->scale);
            tween->setAnimationInternal(m_fAnimationInternal);
            tween->play(boneData, durationTo, durationTween, loop, tweenEasing);
        } else if (!bone->getIgnoreMovementBoneData()) {
            // A bone the movement does not name takes no part in it.
            bone->changeDisplayWithIndex(-1, false);
            tween->stop();
        }
    }
    m_pArmature->updateBones();
}

void CCArmatureAnimation::playWithIndex(int animationIndex, int durationTo, int durationTween, int loop,
                                        int tweenEasing) {
    if (!m_pAnimationData || animationIndex < 0 ||
        static_cast<size_t>(animationIndex) >= m_pAnimationData->movementNames.size()) {
        CCLog("armature %s: no movement %d", m_pArmature ? m_pArmature->getName().c_str() : "(none)", animationIndex);
        return;
    }
    const std::string name = m_pAnimationData->movementNames[static_cast<size_t>(animationIndex)];
    play(name.c_str(), durationTo, durationTween, loop, tweenEasing);
}

void CCArmatureAnimation::playWithNames(const std::vector<std::string>& movementNames, int durationTo, bool loop) {
    m_movementList.clear();
    for (const std::string& name : movementNames) {
        if (m_pAnimationData && m_pAnimationData->getMovement(name.c_str())) {
            m_movementList.push_back(name);
        } else {
            CCLog("armature %s: no movement \"%s\", left out of the list",
                  m_pArmature ? m_pArmature->getName().c_str() : "(none)", name.c_str());
        }
    }
    m_bMovementListLoop = loop;
    m_iMovementListDurationTo = durationTo;
    m_uMovementIndex = 0;
    m_bOnMovementList = !m_movementList.empty();
    updateMovementList();
}

void CCArmatureAnimation::playWithIndexes(const std::vector<int>& movementIndexes, int durationTo, bool loop) {
    std::vector<std::string> names;
    const size_t count = m_pAnimationData ? m_pAnimationData->movementNames.size() : 0;
    for (int index : movementIndexes) {
        if (index >= 0 && static_cast<size_t>(index) < count) {
            names.push_back(m_pAnimationData->movementNames[static_cast<size_t>(index)]);
        } else {
            CCLog("armature %s: no movement %d, left out of the list",
                  m_pArmature ? m_pArmature->getName().c_str() : "(none)", index);
        }
    }
    playWithNames(names, durationTo, loop);
}

void CCArmatureAnimation::updateMovementList() {
    if (!m_bOnMovementList || m_movementList.empty()) {
        m_bOnMovementList = false;
        return;
    }
    if (!m_bMovementListLoop && m_uMovementIndex >= m_movementList.size()) {
        m_bOnMovementList = false;
        return;
    }
    const std::string name = m_movementList[m_uMovementIndex];
    m_uMovementIndex = m_bMovementListLoop ? (m_uMovementIndex + 1) % static_cast<unsigned int>(m_movementList.size())
                                           : m_uMovementIndex + 1;
    play(name.c_str(), m_iMovementListDurationTo, -1, 0);
    m_bOnMovementList = true;
}

void CCArmatureAnimation::gotoAndPlay(int frameIndex) {
    if (!m_pMovementData || frameIndex < 0 || frameIndex >= m_pMovementData->duration) {
        CCLog("armature %s: no frame %d in movement \"%s\"", m_pArmature ? m_pArmature->getName().c_str() : "(none)",
              frameIndex, m_strMovementID.c_str());
        return;
    }
    m_bIsPlaying = true;
    m_bIsComplete = false;
    m_bIsPause = false;
    CCProcessBase::gotoFrame(frameIndex);
    for (CCObject* object : m_tweenList.objects()) {
        static_cast<CCTween*>(object)->gotoAndPlay(frameIndex);
    }
    if (m_pArmature) {
        m_pArmature->updateBones();
    }
}

void CCArmatureAnimation::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    pause();
}

void CCArmatureAnimation::pause() {
    for (CCObject* object : m_tweenList.objects()) {
        static_cast<CCTween*>(object)->pause();
    }
    CCProcessBase::pause();
}

void CCArmatureAnimation::resume() {
    for (CCObject* object : m_tweenList.objects()) {
        static_cast<CCTween*>(object)->resume();
    }
    CCProcessBase::resume();
}

void CCArmatureAnimation::stop() {
    for (CCObject* object : m_tweenList.objects()) {
        auto* tween = static_cast<CCTween*>(object);
        tween->stop();
        tween->setAnimation(nullptr);
    }
    m_tweenList.removeAllObjects();
    CCProcessBase::stop();
    m_movementEventQueue.clear();
    clearFrameEvents();
    m_bOnMovementList = false;
    ++m_uStops;
}

int CCArmatureAnimation::getMovementCount() { return m_pAnimationData ? m_pAnimationData->getMovementCount() : 0; }

std::string CCArmatureAnimation::getCurrentMovementID() { return m_strMovementID; }

bool CCArmatureAnimation::live(unsigned int stops) const {
    return m_uStops == stops && (!m_pArmature || m_pArmature->retainCount() > 1);
}

void CCArmatureAnimation::update(float dt) {
    Hold self(this);
    Hold armature(m_pArmature);
    const unsigned int stops = m_uStops;
    const unsigned int plays = m_uPlays;
    CCProcessBase::update(dt);
    // A play started meanwhile has posed its bones already.
    if (live(stops) && m_uPlays == plays) {
        // A snapshot in storage kept from the last frame; a nested update
        // would find the member empty and use its own.
        std::vector<CCObject*> tweens;
        tweens.swap(m_tweenWalk);
        tweens.assign(m_tweenList.objects().begin(), m_tweenList.objects().end());
        for (CCObject* tween : tweens) {
            tween->update(dt);
        }
        tweens.clear();
        m_tweenWalk.swap(tweens);
    }
    // Frame events first, in the order the bones reached their keyframes;
    // those a handler causes (by a jump) follow in the same update.
    while (live(stops) && !m_frameEventQueue.empty()) {
        std::vector<FrameEvent> events;
        events.swap(m_frameEventQueue);
        for (FrameEvent& event : events) {
            CCObject* target = m_pFrameEventTarget;
            if (live(stops) && target && m_pFrameEventCallFunc) {
                Hold held(target);
                (target->*m_pFrameEventCallFunc)(event.bone, event.name.c_str(), event.originFrameIndex,
                                                 event.currentFrameIndex);
            }
            event.bone->release();
        }
    }
    while (live(stops) && !m_movementEventQueue.empty()) {
        const MovementEvent event = m_movementEventQueue.front();
        m_movementEventQueue.erase(m_movementEventQueue.begin());
        CCObject* target = m_pMovementEventTarget;
        if (target && m_pMovementEventCallFunc) {
            Hold held(target);
            (target->*m_pMovementEventCallFunc)(m_pArmature, event.type, event.movementID.c_str());
        }
    }
    if (!live(stops)) {
        m_movementEventQueue.clear();
        clearFrameEvents();
    }
}

void CCArmatureAnimation::updateHandler() {
    switch (crossPhaseEnd()) {
        case Crossing::None:
            return;
        case Crossing::Start: {
            const std::string id = m_strMovementID;
            movementEvent(START, id.c_str());
            executeScriptEvent(START, id.c_str());
            return;
        }
        case Crossing::Complete: {
            // The list's next movement starts here; the script still hears
            // which movement completed.
            const std::string id = m_strMovementID;
            movementEvent(COMPLETE, id.c_str());
            updateMovementList();
            executeScriptEvent(COMPLETE, id.c_str());
            return;
        }
        case Crossing::LoopComplete: {
            const std::string id = m_strMovementID;
            movementEvent(LOOP_COMPLETE, id.c_str());
            executeScriptEvent(LOOP_COMPLETE, id.c_str());
            return;
        }
    }
}

void CCArmatureAnimation::movementEvent(MovementEventType type, const char* movementID) {
    if (m_pMovementEventTarget && m_pMovementEventCallFunc) {
        m_movementEventQueue.push_back(MovementEvent{type, movementID});
    }
}

void CCArmatureAnimation::registerEventScript(int handler) { m_scriptHandler.reset(handler); }

void CCArmatureAnimation::unregisterEventScript() { m_scriptHandler.reset(); }

void CCArmatureAnimation::executeScriptEvent(MovementEventType type, const char* movementID) {
    if (!m_scriptHandler.engine()) {
        return;
    }
    Hold self(this);
    Hold armature(m_pArmature);
    auto* args = new CCArray();
    args->addObject(this);
    auto* typeArg = new CCInteger(type);
    args->addObject(typeArg);
    typeArg->release();
    auto* nameArg = new CCString(movementID ? movementID : "");
    args->addObject(nameArg);
    nameArg->release();
    m_scriptHandler.executeEventWithArgs(args);
    args->release();
}

}  // namespace extension
}  // namespace cocos2d
