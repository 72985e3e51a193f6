#include "engine/studio/CCActionObject.h"

#include <algorithm>
#include <cmath>

#include "engine/CCActionInstant.h"
#include "engine/CCDirector.h"
#include "engine/CCScheduler.h"
#include "engine/studio/CCActionNode.h"
#include "engine/studio/DictionaryHelper.h"

namespace cocos2d {
namespace extension {
namespace {

constexpr float kDefaultUnitTime = 0.1f;

// Holds a reference for a scope.
class Hold {
public:
    explicit Hold(CCObject* object) : object_(object) { object_->retain(); }
    ~Hold() { object_->release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    CCObject* object_;
};

}  // namespace

ActionObject::ActionObject() : m_pScheduler(CCDirector::sharedDirector()->getScheduler()) {
    CC_SAFE_RETAIN(m_pScheduler);
}

ActionObject::~ActionObject() {
    unregisterEventScript();
    for (CCObject* node : m_ActionNodeList.objects()) {
        static_cast<ActionNode*>(node)->stopAction();
    }
    CC_SAFE_RELEASE(m_CallBack);
    CC_SAFE_RELEASE(m_pScheduler);
}

void ActionObject::initWithDictionary(const rapidjson::Value& dic, CCObject* root) {
    setName(DICTOOL->getStringValue_json(dic, "name", ""));
    setLoop(DICTOOL->getBooleanValue_json(dic, "loop"));
    float unitTime = DICTOOL->getFloatValue_json(dic, "unittime", kDefaultUnitTime);
    if (!std::isfinite(unitTime) || unitTime <= 0) {
        CCLog("UI action \"%s\": unit time %g read as %g", m_name.c_str(), static_cast<double>(unitTime),
              static_cast<double>(kDefaultUnitTime));
        unitTime = kDefaultUnitTime;
    }
    m_fUnitTime = unitTime;
    const int count = DICTOOL->getArrayCount_json(dic, "actionnodelist");
    int lastFrame = 0;
    for (int i = 0; i < count; ++i) {
        const rapidjson::Value& nodeDic = DICTOOL->getDictionaryFromArray_json(dic, "actionnodelist", i);
        if (!nodeDic.IsObject()) {
            CCLog("UI action \"%s\": node %d is not an object, skipped", m_name.c_str(), i);
            continue;
        }
        auto* node = new ActionNode();
        node->initWithDictionary(nodeDic, root);
        node->setUnitTime(m_fUnitTime);
        m_ActionNodeList.addObject(node);
        lastFrame = std::max(lastFrame, node->getLastFrameIndex());
        node->release();
    }
    m_fTotalTime = static_cast<float>(lastFrame) * m_fUnitTime;
}

void ActionObject::setUnitTime(float fTime) {
    m_fUnitTime = std::isfinite(fTime) && fTime > 0 ? fTime : kDefaultUnitTime;
    int lastFrame = 0;
    for (CCObject* object : m_ActionNodeList.objects()) {
        auto* node = static_cast<ActionNode*>(object);
        node->setUnitTime(m_fUnitTime);
        lastFrame = std::max(lastFrame, node->getLastFrameIndex());
    }
    m_fTotalTime = static_cast<float>(lastFrame) * m_fUnitTime;
}

void ActionObject::addActionNode(ActionNode* node) {
    if (node && !m_ActionNodeList.containsObject(node)) {
        m_ActionNodeList.addObject(node);
    }
}

void ActionObject::removeActionNode(ActionNode* node) {
    if (node) {
        m_ActionNodeList.removeObject(node);
    }
}

void ActionObject::play() {
    Hold self(this);
    stop();
    updateToFrameByTime(0);
    const std::vector<CCObject*> nodes = m_ActionNodeList.objects();
    if (!m_bPlayedOnce) {
        for (CCObject* object : nodes) {
            auto* node = static_cast<ActionNode*>(object);
            node->updateLayoutPos();
            node->setUnitTime(node->getUnitTime());
        }
        m_bPlayedOnce = true;
        // The widgets start from their shifted first keyframes.
        updateToFrameByTime(0);
    }
    for (CCObject* object : nodes) {
        static_cast<ActionNode*>(object)->playAction();
    }
    m_bPlaying = true;
    m_bPause = false;
    m_pScheduler->scheduleSelector(schedule_selector(ActionObject::simulationActionUpdate), this, 0, kCCRepeatForever,
                                   0, false);
}

void ActionObject::play(CCCallFunc* func) {
    ccSetRetained(m_CallBack, func);
    play();
}

void ActionObject::stop() {
    for (CCObject* node : m_ActionNodeList.objects()) {
        static_cast<ActionNode*>(node)->stopAction();
    }
    m_pScheduler->unscheduleSelector(schedule_selector(ActionObject::simulationActionUpdate), this);
    m_bPlaying = false;
    m_bPause = false;
    ++m_uStops;
}

void ActionObject::pause() {
    if (!m_bPlaying || m_bPause) return;
    for (CCObject* node : m_ActionNodeList.objects()) {
        static_cast<ActionNode*>(node)->pauseAction();
    }
    m_bPause = true;
}

void ActionObject::resume() {
    if (!m_bPlaying || !m_bPause) return;
    for (CCObject* node : m_ActionNodeList.objects()) {
        static_cast<ActionNode*>(node)->resumeAction();
    }
    m_bPause = false;
}

void ActionObject::updateToFrameByTime(float fTime) {
    m_CurrentTime = fTime;
    for (CCObject* node : m_ActionNodeList.objects()) {
        static_cast<ActionNode*>(node)->updateActionToTimeLine(fTime);
    }
}

void ActionObject::simulationActionUpdate(float dt) {
    CC_UNUSED_PARAM(dt);
    // Only a play has an end to check (a script may call this any time).
    if (!m_bPlaying || m_bPause) return;
    for (CCObject* node : m_ActionNodeList.objects()) {
        if (!static_cast<ActionNode*>(node)->isActionDoneOnce()) {
            return;
        }
    }
    Hold self(this);
    const unsigned int stops = m_uStops;
    // Stopped, or held by nothing but this check and the scheduler.
    const auto ended = [&] {
        if (m_uStops != stops) {
            return true;
        }
        if (retainCount() <= 2) {
            stop();
            return true;
        }
        return false;
    };
    if (m_CallBack) {
        Hold callback(m_CallBack);
        m_CallBack->execute();
        if (ended()) {
            return;
        }
    }
    if (m_scriptHandler.engine()) {
        auto* args = new CCArray();
        args->addObject(this);
        m_scriptHandler.executeEventWithArgs(args);
        args->release();
        if (ended()) {
            return;
        }
    }
    if (m_loop) {
        play();
    } else {
        stop();
    }
}

void ActionObject::registerEventScript(int handler) { m_scriptHandler.reset(handler); }

void ActionObject::unregisterEventScript() { m_scriptHandler.reset(); }

}  // namespace extension
}  // namespace cocos2d
