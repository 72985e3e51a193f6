#include "engine/studio/CCActionNode.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/CCActionInterval.h"
#include "engine/CCNode.h"
#include "engine/gui/UIHelper.h"
#include "engine/gui/UIWidget.h"
#include "engine/studio/CCActionFrame.h"
#include "engine/studio/DictionaryHelper.h"

namespace cocos2d {
namespace extension {
namespace {

// Runs a node's keyframe actions and can hold them where they stand: the
// engine's action manager pauses only whole targets, and a widget may run
// other actions beside its animation.
class HeldAction : public CCAction {
public:
    static HeldAction* create(CCAction* inner) {
        auto* action = new HeldAction(inner);
        action->autorelease();
        return action;
    }
    ~HeldAction() override { m_inner->release(); }
    void startWithTarget(CCNode* target) override {
        CCAction::startWithTarget(target);
        m_inner->startWithTarget(target);
    }
    void stop() override {
        m_inner->stop();
        CCAction::stop();
    }
    bool isDone() override { return m_inner->isDone(); }
    void step(float dt) override {
        if (!m_held) m_inner->step(dt);
    }
    void setHeld(bool held) { m_held = held; }

private:
    explicit HeldAction(CCAction* inner) : m_inner(inner) { m_inner->retain(); }
    CCAction* m_inner;
    bool m_held = false;
};

}  // namespace
}  // namespace extension
}  // namespace cocos2d

namespace cocos2d {
namespace extension {
namespace {

constexpr float kDefaultUnitTime = 0.1f;
// The custom curve reads eight values; more are never used.
constexpr int kMaxEasingParameters = 16;

template <typename T>
T* adopt(T* object) {
    object->autorelease();
    return object;
}

int channel(const rapidjson::Value& json, const char* key, int def) {
    return std::clamp(DICTOOL->getIntValue_json(json, key, def), 0, 255);
}

}  // namespace

ActionNode::ActionNode() {
    for (int i = 0; i < kKeyframeMax; ++i) {
        CCArray* list = new CCArray();
        m_FrameArray.addObject(list);
        list->release();
    }
}

ActionNode::~ActionNode() {
    if (m_action) {
        stopAction();
    }
    CC_SAFE_RELEASE(m_action);
    CC_SAFE_RELEASE(m_actionSpawn);
    CC_SAFE_RELEASE(m_Object);
}

void ActionNode::initWithDictionary(const rapidjson::Value& dic, CCObject* root) {
    setActionTag(DICTOOL->getIntValue_json(dic, "ActionTag"));
    const int count = DICTOOL->getArrayCount_json(dic, "actionframelist");
    for (int i = 0; i < count; ++i) {
        const rapidjson::Value& frameDic = DICTOOL->getDictionaryFromArray_json(dic, "actionframelist", i);
        if (!frameDic.IsObject()) {
            CCLog("UI action node %d: keyframe %d is not an object, skipped", m_ActionTag, i);
            continue;
        }
        const int frameIndex = DICTOOL->getIntValue_json(frameDic, "frameid");
        if (frameIndex < 0) {
            CCLog("UI action node %d: keyframe %d at frame %d, skipped", m_ActionTag, i, frameIndex);
            continue;
        }
        const int tweenType = DICTOOL->getIntValue_json(frameDic, "tweenType");
        std::vector<float> parameter;
        const int parameters = std::min(DICTOOL->getArrayCount_json(frameDic, "tweenParameter"), kMaxEasingParameters);
        for (int p = 0; p < parameters; ++p) {
            parameter.push_back(DICTOOL->getFloatValueFromArray_json(frameDic, "tweenParameter", p));
        }
        const auto add = [&](ActionFrame* frame) {
            frame->setFrameIndex(frameIndex);
            frame->setEasingType(tweenType);
            frame->setEasingParameter(parameter);
            addFrame(frame);
        };
        if (DICTOOL->checkObjectExist_json(frameDic, "positionx")) {
            auto* frame = adopt(new ActionMoveFrame());
            frame->setPosition(CCPoint(DICTOOL->getFloatValue_json(frameDic, "positionx"),
                                       DICTOOL->getFloatValue_json(frameDic, "positiony")));
            add(frame);
        }
        if (DICTOOL->checkObjectExist_json(frameDic, "scalex")) {
            auto* frame = adopt(new ActionScaleFrame());
            frame->setScaleX(DICTOOL->getFloatValue_json(frameDic, "scalex", 1));
            frame->setScaleY(DICTOOL->getFloatValue_json(frameDic, "scaley", 1));
            add(frame);
        }
        if (DICTOOL->checkObjectExist_json(frameDic, "rotation")) {
            auto* frame = adopt(new ActionRotationFrame());
            frame->setRotation(DICTOOL->getFloatValue_json(frameDic, "rotation"));
            add(frame);
        }
        if (DICTOOL->checkObjectExist_json(frameDic, "opacity")) {
            auto* frame = adopt(new ActionFadeFrame());
            frame->setOpacity(channel(frameDic, "opacity", 255));
            add(frame);
        }
        if (DICTOOL->checkObjectExist_json(frameDic, "colorr")) {
            auto* frame = adopt(new ActionTintFrame());
            frame->setColor(ccColor3B{static_cast<GLubyte>(channel(frameDic, "colorr", 255)),
                                      static_cast<GLubyte>(channel(frameDic, "colorg", 255)),
                                      static_cast<GLubyte>(channel(frameDic, "colorb", 255))});
            add(frame);
        }
    }
    initActionNodeFromRoot(root);
}

void ActionNode::initActionNodeFromRoot(CCObject* root) {
    auto* rootWidget = dynamic_cast<ui::Widget*>(root);
    if (!rootWidget) {
        return;
    }
    if (ui::Widget* widget = ui::UIHelper::seekActionWidgetByActionTag(rootWidget, m_ActionTag)) {
        setObject(widget);
    }
}

void ActionNode::setUnitTime(float fTime) {
    m_fUnitTime = std::isfinite(fTime) && fTime > 0 ? fTime : kDefaultUnitTime;
    refreshActionProperty();
}

void ActionNode::setObject(CCObject* node) {
    if ((node && !dynamic_cast<CCNode*>(node)) || node == m_Object) {
        return;
    }
    // The old object's run ends with it.
    stopAction();
    CC_SAFE_RELEASE_NULL(m_action);
    ccSetRetained(m_Object, node);
}

CCNode* ActionNode::getActionNode() { return dynamic_cast<CCNode*>(m_Object); }

void ActionNode::insertFrame(int index, ActionFrame* frame) {
    if (!frame || frame->getFrameType() < 0 || frame->getFrameType() >= kKeyframeMax) {
        return;
    }
    auto* list = static_cast<CCArray*>(m_FrameArray.objectAtIndex(static_cast<unsigned int>(frame->getFrameType())));
    const int count = static_cast<int>(list->count());
    list->insertObject(frame, static_cast<unsigned int>(std::clamp(index, 0, count)));
}

void ActionNode::addFrame(ActionFrame* frame) {
    if (!frame || frame->getFrameType() < 0 || frame->getFrameType() >= kKeyframeMax) {
        return;
    }
    // After the keyframes at or before its frame: the list stays in order.
    auto* list = static_cast<CCArray*>(m_FrameArray.objectAtIndex(static_cast<unsigned int>(frame->getFrameType())));
    const std::vector<CCObject*>& frames = list->objects();
    const auto at = std::find_if(frames.begin(), frames.end(), [&](CCObject* other) {
        return static_cast<ActionFrame*>(other)->getFrameIndex() > frame->getFrameIndex();
    });
    list->insertObject(frame, static_cast<unsigned int>(at - frames.begin()));
}

void ActionNode::deleteFrame(ActionFrame* frame) {
    if (!frame || frame->getFrameType() < 0 || frame->getFrameType() >= kKeyframeMax) {
        return;
    }
    static_cast<CCArray*>(m_FrameArray.objectAtIndex(static_cast<unsigned int>(frame->getFrameType())))
        ->removeObject(frame);
}

void ActionNode::clearAllFrame() {
    for (CCObject* list : m_FrameArray.objects()) {
        static_cast<CCArray*>(list)->removeAllObjects();
    }
}

int ActionNode::getFirstFrameIndex() {
    int first = -1;
    for (CCObject* list : m_FrameArray.objects()) {
        for (CCObject* frame : static_cast<CCArray*>(list)->objects()) {
            const int index = static_cast<ActionFrame*>(frame)->getFrameIndex();
            first = first < 0 ? index : std::min(first, index);
        }
    }
    return std::max(first, 0);
}

int ActionNode::getLastFrameIndex() {
    int last = 0;
    for (CCObject* list : m_FrameArray.objects()) {
        for (CCObject* frame : static_cast<CCArray*>(list)->objects()) {
            last = std::max(last, static_cast<ActionFrame*>(frame)->getFrameIndex());
        }
    }
    return last;
}

void ActionNode::refreshActionProperty() {
    CC_SAFE_RELEASE_NULL(m_actionSpawn);
    CCArray kinds;
    for (CCObject* object : m_FrameArray.objects()) {
        const std::vector<CCObject*>& frames = static_cast<CCArray*>(object)->objects();
        if (frames.empty()) {
            continue;
        }
        // Each kind keeps its own timeline: it waits for its first keyframe
        // and lands on it before easing on to the next ones.
        CCArray steps;
        auto* first = static_cast<ActionFrame*>(frames.front());
        if (first->getFrameIndex() > 0) {
            steps.addObject(CCDelayTime::create(static_cast<float>(first->getFrameIndex()) * m_fUnitTime));
        }
        steps.addObject(first->getAction(0));
        for (size_t i = 1; i < frames.size(); ++i) {
            auto* from = static_cast<ActionFrame*>(frames[i - 1]);
            auto* to = static_cast<ActionFrame*>(frames[i]);
            const float duration = static_cast<float>(to->getFrameIndex() - from->getFrameIndex()) * m_fUnitTime;
            if (CCActionInterval* action = to->getAction(duration)) {
                steps.addObject(action);
            }
        }
        if (CCSequence* sequence = CCSequence::create(&steps)) {
            kinds.addObject(sequence);
        }
    }
    if (kinds.count() > 0) {
        m_actionSpawn = CCSpawn::create(&kinds);
        CC_SAFE_RETAIN(m_actionSpawn);
    }
}

void ActionNode::playAction() {
    CCNode* node = getActionNode();
    if (!node || !m_actionSpawn) {
        return;
    }
    if (m_action) {
        node->stopAction(m_action);
        m_action->release();
    }
    m_action = HeldAction::create(CCSequence::create(m_actionSpawn, nullptr));
    m_action->retain();
    node->runAction(m_action);
}

void ActionNode::stopAction() {
    CCNode* node = getActionNode();
    if (node && m_action) {
        node->stopAction(m_action);
    }
}

bool ActionNode::isActionDoneOnce() { return !m_action || m_action->isDone(); }

void ActionNode::pauseAction() {
    if (m_action) static_cast<HeldAction*>(m_action)->setHeld(true);
}

void ActionNode::resumeAction() {
    if (m_action) static_cast<HeldAction*>(m_action)->setHeld(false);
}

void ActionNode::easingToFrame(float duration, float t, ActionFrame* destFrame) {
    CCNode* node = getActionNode();
    CCActionInterval* action = destFrame->getAction(duration);
    if (!node || !action) {
        return;
    }
    action->startWithTarget(node);
    action->update(t);
    action->stop();
}

bool ActionNode::updateActionToTimeLine(float fTime) {
    bool found = false;
    for (CCObject* object : m_FrameArray.objects()) {
        const std::vector<CCObject*>& frames = static_cast<CCArray*>(object)->objects();
        if (frames.empty()) {
            continue;
        }
        bool placed = false;
        for (size_t i = 0; i < frames.size(); ++i) {
            auto* frame = static_cast<ActionFrame*>(frames[i]);
            const float time = static_cast<float>(frame->getFrameIndex()) * m_fUnitTime;
            if (time == fTime) {
                easingToFrame(0, 1, frame);
                found = true;
                placed = true;
                break;
            }
            if (time > fTime) {
                if (i == 0) {
                    easingToFrame(0, 1, frame);
                } else {
                    auto* from = static_cast<ActionFrame*>(frames[i - 1]);
                    const float duration =
                        static_cast<float>(frame->getFrameIndex() - from->getFrameIndex()) * m_fUnitTime;
                    const float elapsed = fTime - static_cast<float>(from->getFrameIndex()) * m_fUnitTime;
                    easingToFrame(duration, 1, from);
                    easingToFrame(duration, duration > 0 ? elapsed / duration : 1, frame);
                    found = true;
                }
                placed = true;
                break;
            }
        }
        // Past the last keyframe the object keeps the last one's state.
        if (!placed) {
            easingToFrame(0, 1, static_cast<ActionFrame*>(frames.back()));
        }
    }
    return found;
}

void ActionNode::updateLayoutPos() {
    auto* widget = dynamic_cast<ui::Widget*>(m_Object);
    if (!widget) {
        return;
    }
    for (CCObject* object : m_FrameArray.objects()) {
        CCPoint offset;
        bool first = true;
        for (CCObject* frame : static_cast<CCArray*>(object)->objects()) {
            auto* move = dynamic_cast<ActionMoveFrame*>(frame);
            if (!move) {
                continue;
            }
            if (first) {
                const CCPoint p = move->getPosition();
                offset = widget->doLayoutPosition(p) - p;
                first = false;
            }
            move->setPosition(move->getPosition() + offset);
        }
    }
}

}  // namespace extension
}  // namespace cocos2d
