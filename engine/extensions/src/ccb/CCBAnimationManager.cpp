// Sequences run as engine actions: per animated property a chain of tweens
// (eased as the keyframe says) and instant sets; on the root the callback and
// sound channels and the action that ends the sequence.
#include "engine/extensions/CCBAnimationManager.h"

#include <cmath>
#include <set>

#include "engine/CCActionEase.h"
#include "engine/CCActionInterval.h"
#include "engine/CCArray.h"
#include "engine/CCInteger.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCString.h"
#include "engine/SimpleAudioEngine.h"
#include "engine/extensions/CCBReader.h"

namespace cocos2d::extension {

namespace {

// The format's property type ids that keyframes use.
enum {
    kPosition = 0,
    kScaleLock = 4,
    kDegrees = 5,
    kCheck = 9,
    kSpriteFrame = 10,
    kByte = 12,
    kColor3 = 13,
    kFloatXY = 27
};

CCArray* newArray() {
    CCArray* a = CCArray::create();
    a->retain();
    return a;
}

// What a value of a property is set with; relative positions are made
// absolute in the size the node's parent has now (the root's container for
// a node without one).
struct Setter {
    std::string name;
    int type = 0;
    int subType = 0;
    CCSize rootContainer;

    void apply(CCNode* node, const CCBAnimatedValue& v) const {
        if (name == "position") {
            const CCSize c = node->getParent() ? node->getParent()->getContentSize() : rootContainer;
            CCPoint p(v.x, v.y);
            switch (subType) {
                case 1:
                    p = CCPoint(v.x, c.height - v.y);
                    break;
                case 2:
                    p = CCPoint(c.width - v.x, c.height - v.y);
                    break;
                case 3:
                    p = CCPoint(c.width - v.x, v.y);
                    break;
                case 4:
                    p = CCPoint(c.width * v.x / 100.0f, c.height * v.y / 100.0f);
                    break;
                case 5:
                    p = CCPoint(v.x * CCBReader::getResolutionScale(), v.y * CCBReader::getResolutionScale());
                    break;
                default:
                    break;
            }
            node->setPosition(p);
        } else if (name == "scale") {
            const float k = subType == 1 ? CCBReader::getResolutionScale() : 1.0f;
            node->setScaleX(v.x * k);
            node->setScaleY(v.y * k);
        } else if (name == "rotation") {
            node->setRotation(v.x);
        } else if (name == "rotationX") {
            node->setRotationX(v.x);
        } else if (name == "rotationY") {
            node->setRotationY(v.x);
        } else if (name == "skew") {
            node->setSkewX(v.x);
            node->setSkewY(v.y);
        } else if (name == "opacity") {
            if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(node)) {
                rgba->setOpacity(static_cast<GLubyte>(std::lround(std::fmin(std::fmax(v.x, 0.0f), 255.0f))));
            }
        } else if (name == "color") {
            if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(node)) rgba->setColor(v.color);
        } else if (name == "visible") {
            node->setVisible(v.flag);
        } else if (name == "displayFrame") {
            if (auto* sprite = dynamic_cast<CCSprite*>(node); sprite && v.frame) sprite->setDisplayFrame(v.frame);
        }
    }

    // The node's present value as the file would give it (the inverse of apply).
    CCBAnimatedValue read(CCNode* node) const {
        CCBAnimatedValue v;
        auto* rgba = dynamic_cast<CCRGBAProtocol*>(node);
        if (name == "position") {
            const CCSize c = node->getParent() ? node->getParent()->getContentSize() : rootContainer;
            const CCPoint p = node->getPosition();
            const float k = CCBReader::getResolutionScale();
            switch (subType) {
                case 1:
                    v.x = p.x, v.y = c.height - p.y;
                    break;
                case 2:
                    v.x = c.width - p.x, v.y = c.height - p.y;
                    break;
                case 3:
                    v.x = c.width - p.x, v.y = p.y;
                    break;
                case 4:
                    v.x = c.width != 0 ? p.x * 100.0f / c.width : 0;
                    v.y = c.height != 0 ? p.y * 100.0f / c.height : 0;
                    break;
                case 5:
                    v.x = k != 0 ? p.x / k : p.x, v.y = k != 0 ? p.y / k : p.y;
                    break;
                default:
                    v.x = p.x, v.y = p.y;
                    break;
            }
        } else if (name == "scale") {
            const float k =
                subType == 1 && CCBReader::getResolutionScale() != 0 ? CCBReader::getResolutionScale() : 1.0f;
            v.x = node->getScaleX() / k;
            v.y = node->getScaleY() / k;
        } else if (name == "rotation") {
            v.x = node->getRotation();
        } else if (name == "rotationX") {
            v.x = node->getRotationX();
        } else if (name == "rotationY") {
            v.x = node->getRotationY();
        } else if (name == "skew") {
            v.x = node->getSkewX();
            v.y = node->getSkewY();
        } else if (name == "opacity" && rgba) {
            v.x = rgba->getOpacity();
        } else if (name == "color" && rgba) {
            v.color = rgba->getColor();
        } else if (name == "visible") {
            v.flag = node->isVisible();
        }
        return v;
    }
};

GLubyte mix(GLubyte a, GLubyte b, float t) {
    return static_cast<GLubyte>(std::lround(std::fmin(std::fmax(a + (b - a) * t, 0.0f), 255.0f)));
}

// A property from one keyframe's value to the next's.
class Tween : public CCActionInterval {
public:
    static Tween* create(float duration, Setter setter, const CCBAnimatedValue& from, const CCBAnimatedValue& to) {
        auto* t = new Tween();
        t->initWithDuration(duration);
        t->m_setter = std::move(setter);
        t->m_from = from;
        t->m_to = to;
        t->autorelease();
        return t;
    }
    void update(float time) override {
        if (!m_pTarget) return;
        CCBAnimatedValue v = m_to;
        v.x = m_from.x + (m_to.x - m_from.x) * time;
        v.y = m_from.y + (m_to.y - m_from.y) * time;
        v.color = ccColor3B{mix(m_from.color.r, m_to.color.r, time), mix(m_from.color.g, m_to.color.g, time),
                            mix(m_from.color.b, m_to.color.b, time)};
        m_setter.apply(m_pTarget, v);
    }

private:
    Setter m_setter;
    CCBAnimatedValue m_from, m_to;
};

// A property set at once (a toggle, a frame, or an instant keyframe).
class SetValue : public CCActionInstant {
public:
    static SetValue* create(Setter setter, const CCBAnimatedValue& value) {
        auto* s = new SetValue();
        s->m_setter = std::move(setter);
        s->m_value = value;
        if (s->m_value.frame) s->m_value.frame->retain();
        s->autorelease();
        return s;
    }
    ~SetValue() override { CC_SAFE_RELEASE(m_value.frame); }
    void update(float) override {
        if (m_pTarget) m_setter.apply(m_pTarget, m_value);
    }

private:
    Setter m_setter;
    CCBAnimatedValue m_value;
};

// A callback or sound keyframe, or (without one) the sequence's end.
class ManagerCall : public CCActionInstant {
public:
    static ManagerCall* create(CCBAnimationManager* manager, const CCBChannelKeyframe* keyframe, bool sound) {
        auto* c = new ManagerCall();
        c->m_manager = manager;
        manager->retain();
        if (keyframe) c->m_keyframe = *keyframe;
        c->m_end = keyframe == nullptr;
        c->m_sound = sound;
        c->autorelease();
        return c;
    }
    ~ManagerCall() override { m_manager->release(); }
    void update(float) override {
        CCBAnimationManager* manager = m_manager;
        manager->retain();
        if (m_end) {
            manager->sequenceCompleted();
        } else {
            manager->playChannelKeyframe(m_keyframe, m_sound);
        }
        manager->release();
    }

private:
    CCBAnimationManager* m_manager = nullptr;
    CCBChannelKeyframe m_keyframe;
    bool m_end = false;
    bool m_sound = false;
};

CCFiniteTimeAction* chain(CCArray* actions) {
    if (actions->count() == 0) return nullptr;
    if (actions->count() == 1) return static_cast<CCFiniteTimeAction*>(actions->objectAtIndex(0));
    return CCSequence::create(actions);
}

}  // namespace

CCBAnimationManager::CCBAnimationManager() {
    m_pSequences = newArray();
    m_pDocCallbackNames = newArray();
    m_pDocCallbackEvents = newArray();
    m_pDocOutletNames = newArray();
    m_pKeyframeCallbacks = newArray();
}

CCBAnimationManager::~CCBAnimationManager() {
    for (CCArray* a :
         {m_pSequences, m_pDocCallbackNames, m_pDocCallbackEvents, m_pDocOutletNames, m_pKeyframeCallbacks}) {
        a->release();
    }
    for (auto& entry : m_nodes) {
        for (auto& seq : entry.second.sequences) {
            for (CCBSequenceProperty& p : seq.second) {
                for (CCBKeyframe& k : p.keyframes) CC_SAFE_RELEASE(k.value.frame);
            }
        }
        for (auto& base : entry.second.baseValues) CC_SAFE_RELEASE(base.second.value.frame);
        if (entry.second.retained) entry.first->release();
    }
    for (auto& doc : {m_docCallbackNodes, m_docOutletNodes}) {
        for (CCNode* node : doc) {
            if (node != m_pRootNode) node->release();
        }
    }
    for (auto& entry : m_callFuncs) entry.second->release();
    CC_SAFE_RELEASE(m_pRunningSequence);
}

CCBAnimationManager* CCBAnimationManager::create() {
    auto* manager = new CCBAnimationManager();
    manager->autorelease();
    return manager;
}

CCBSequence* CCBAnimationManager::getSequence(int nSequenceId) {
    for (unsigned i = 0; i < m_pSequences->count(); ++i) {
        auto* seq = static_cast<CCBSequence*>(m_pSequences->objectAtIndex(i));
        if (seq->getSequenceId() == nSequenceId) return seq;
    }
    return nullptr;
}

int CCBAnimationManager::getSequenceId(const char* pSequenceName) {
    for (unsigned i = 0; pSequenceName && i < m_pSequences->count(); ++i) {
        auto* seq = static_cast<CCBSequence*>(m_pSequences->objectAtIndex(i));
        if (seq->m_name == pSequenceName) return seq->getSequenceId();
    }
    return -1;
}

CCSize CCBAnimationManager::getContainerSize(CCNode* pNode) {
    if (pNode && pNode != m_pRootNode && pNode->getParent()) return pNode->getParent()->getContentSize();
    return m_rootContainerSize;
}

// The root holds the manager as its user object, so the manager holds every
// node but the root.
void CCBAnimationManager::holdNode(std::vector<CCNode*>& list, CCNode* node) {
    if (!node) return;
    if (node != m_pRootNode) node->retain();
    list.push_back(node);
}

void CCBAnimationManager::addDocumentCallbackNode(CCNode* node) { holdNode(m_docCallbackNodes, node); }
void CCBAnimationManager::addDocumentCallbackName(const std::string& name) {
    m_pDocCallbackNames->addObject(CCString::create(name));
}
void CCBAnimationManager::addDocumentCallbackControlEvents(CCControlEvent eventType) {
    m_pDocCallbackEvents->addObject(CCInteger::create(static_cast<int>(eventType)));
}
void CCBAnimationManager::addDocumentOutletNode(CCNode* node) { holdNode(m_docOutletNodes, node); }
void CCBAnimationManager::addDocumentOutletName(const std::string& name) {
    m_pDocOutletNames->addObject(CCString::create(name));
}

CCArray* CCBAnimationManager::nodeArray(const std::vector<CCNode*>& list) {
    CCArray* a = CCArray::createWithCapacity(static_cast<unsigned>(list.size()));
    for (CCNode* node : list) a->addObject(node);
    return a;
}

void CCBAnimationManager::addKeyframeCallback(const std::string& key) {
    for (unsigned i = 0; i < m_pKeyframeCallbacks->count(); ++i) {
        if (static_cast<CCString*>(m_pKeyframeCallbacks->objectAtIndex(i))->m_sString == key) return;
    }
    m_pKeyframeCallbacks->addObject(CCString::create(key));
}

void CCBAnimationManager::setCallFuncForLuaCallbackNamed(CCCallFunc* pCallFunc, const std::string& callbackNamed) {
    if (!pCallFunc) return;
    pCallFunc->retain();
    auto it = m_callFuncs.find(callbackNamed);
    if (it != m_callFuncs.end()) {
        it->second->release();
        it->second = pCallFunc;
    } else {
        m_callFuncs[callbackNamed] = pCallFunc;
    }
}

void CCBAnimationManager::setAnimationCompletedCallback(CCObject* target, SEL_CallFunc callbackFunc) {
    m_pCompletedTarget = target;
    m_pCompletedFunc = callbackFunc;
}

void CCBAnimationManager::addSequence(CCBSequence* pSequence) { m_pSequences->addObject(pSequence); }

CCBAnimationManager::NodeEntry& CCBAnimationManager::entryFor(CCNode* pNode) {
    auto it = m_nodes.find(pNode);
    if (it == m_nodes.end()) {
        it = m_nodes.emplace(pNode, NodeEntry()).first;
        it->second.retained = pNode != m_pRootNode;
        if (it->second.retained) pNode->retain();
    }
    return it->second;
}

void CCBAnimationManager::addNodeSequence(CCNode* pNode, int nSequenceId, CCBSequenceProperty property) {
    for (CCBKeyframe& k : property.keyframes) CC_SAFE_RETAIN(k.value.frame);
    entryFor(pNode).sequences[nSequenceId].push_back(std::move(property));
}

void CCBAnimationManager::setBaseValue(CCNode* pNode, const char* pName, const CCBAnimatedValue& value, int type,
                                       int subType) {
    auto it = m_nodes.find(pNode);
    if (it == m_nodes.end()) return;  // only animated nodes need theirs
    BaseValue& base = it->second.baseValues[pName];
    CC_SAFE_RETAIN(value.frame);
    CC_SAFE_RELEASE(base.value.frame);
    base.value = value;
    base.type = type;
    base.subType = subType;
}

void CCBAnimationManager::captureBaseValues(CCNode* pNode) {
    auto it = m_nodes.find(pNode);
    if (it == m_nodes.end()) return;
    NodeEntry& entry = it->second;
    for (auto& seq : entry.sequences) {
        for (const CCBSequenceProperty& p : seq.second) {
            if (entry.baseValues.count(p.name) || p.type == kSpriteFrame) continue;
            BaseValue base;
            base.type = p.type;
            base.value = Setter{p.name, p.type, 0, m_rootContainerSize}.read(pNode);
            entry.baseValues.emplace(p.name, base);
        }
    }
}

void CCBAnimationManager::moveNode(CCNode* from, CCNode* to) {
    auto it = m_nodes.find(from);
    if (it == m_nodes.end() || from == to) return;
    NodeEntry entry = std::move(it->second);
    if (entry.retained) from->release();
    m_nodes.erase(it);
    entry.retained = to != m_pRootNode;
    if (entry.retained) to->retain();
    m_nodes[to] = std::move(entry);
}

float CCBAnimationManager::getSequenceDuration(const char* pSequenceName) {
    CCBSequence* seq = getSequence(getSequenceId(pSequenceName));
    return seq ? seq->getDuration() : 0;
}

const char* CCBAnimationManager::getRunningSequenceName() {
    return m_pRunningSequence ? m_pRunningSequence->getName() : nullptr;
}

void CCBAnimationManager::runAnimationsForSequenceNamed(const char* pName) {
    runAnimationsForSequenceNamedTweenDuration(pName, 0);
}

void CCBAnimationManager::runAnimationsForSequenceNamedTweenDuration(const char* pName, float fTweenDuration) {
    const int id = getSequenceId(pName);
    if (id < 0) {
        CCLog("CCBAnimationManager: no sequence named %s", pName ? pName : "(null)");
        return;
    }
    runAnimationsForSequenceIdTweenDuration(id, fTweenDuration);
}

CCActionInterval* CCBAnimationManager::eased(CCActionInterval* action, int easing, float opt) {
    switch (easing) {
        case kCCBKeyframeEasingCubicIn:
            return CCEaseIn::create(action, opt);
        case kCCBKeyframeEasingCubicOut:
            return CCEaseOut::create(action, opt);
        case kCCBKeyframeEasingCubicInOut:
            return CCEaseInOut::create(action, opt);
        case kCCBKeyframeEasingElasticIn:
            return CCEaseElasticIn::create(action, opt);
        case kCCBKeyframeEasingElasticOut:
            return CCEaseElasticOut::create(action, opt);
        case kCCBKeyframeEasingElasticInOut:
            return CCEaseElasticInOut::create(action, opt);
        case kCCBKeyframeEasingBounceIn:
            return CCEaseBounceIn::create(action);
        case kCCBKeyframeEasingBounceOut:
            return CCEaseBounceOut::create(action);
        case kCCBKeyframeEasingBounceInOut:
            return CCEaseBounceInOut::create(action);
        case kCCBKeyframeEasingBackIn:
            return CCEaseBackIn::create(action);
        case kCCBKeyframeEasingBackOut:
            return CCEaseBackOut::create(action);
        case kCCBKeyframeEasingBackInOut:
            return CCEaseBackInOut::create(action);
        default:
            return action;
    }
}

// The property's keyframes as actions; the first value (or the file's, when
// the first keyframe comes later) is set at once.
CCFiniteTimeAction* CCBAnimationManager::actionFor(CCNode* pNode, const CCBSequenceProperty& property, float tween,
                                                   const BaseValue* base) {
    const std::vector<CCBKeyframe>& kfs = property.keyframes;
    if (kfs.empty()) return nullptr;
    Setter setter{property.name, property.type, base ? base->subType : 0, m_rootContainerSize};
    const bool stepped = property.type == kCheck || property.type == kSpriteFrame;
    CCArray* actions = CCArray::create();
    if (tween > 0 && !stepped) {
        // From where the node is now to the sequence's first values.
        actions->addObject(Tween::create(tween, setter, setter.read(pNode), kfs[0].value));
        if (kfs[0].time > 0) actions->addObject(CCDelayTime::create(kfs[0].time));
    } else if (kfs[0].time > 0 || tween > 0) {
        if (base) setter.apply(pNode, base->value);
        actions->addObject(CCDelayTime::create(tween + kfs[0].time));
        actions->addObject(SetValue::create(setter, kfs[0].value));
    } else {
        setter.apply(pNode, kfs[0].value);
    }
    for (size_t i = 0; i + 1 < kfs.size(); ++i) {
        const float d = kfs[i + 1].time - kfs[i].time;
        if (stepped || kfs[i].easing == kCCBKeyframeEasingInstant) {
            actions->addObject(CCDelayTime::create(d));
            actions->addObject(SetValue::create(setter, kfs[i + 1].value));
        } else {
            actions->addObject(
                eased(Tween::create(d, setter, kfs[i].value, kfs[i + 1].value), kfs[i].easing, kfs[i].easingOpt));
        }
    }
    return chain(actions);
}

void CCBAnimationManager::runAnimationsForSequenceIdTweenDuration(int nSeqId, float fTweenDuration) {
    CCBSequence* seq = getSequence(nSeqId);
    if (!seq || !m_pRootNode) {
        CCLog("CCBAnimationManager: no sequence %d", nSeqId);
        return;
    }
    if (!(fTweenDuration >= 0) || fTweenDuration > 1e6f) fTweenDuration = 0;
    retain();
    m_pRootNode->stopAllActions();
    for (auto& [node, entry] : m_nodes) {
        node->stopAllActions();
        std::set<std::string> animated;
        auto seqIt = entry.sequences.find(nSeqId);
        if (seqIt != entry.sequences.end()) {
            for (const CCBSequenceProperty& property : seqIt->second) {
                animated.insert(property.name);
                auto baseIt = entry.baseValues.find(property.name);
                const BaseValue* base = baseIt == entry.baseValues.end() ? nullptr : &baseIt->second;
                if (CCFiniteTimeAction* action = actionFor(node, property, fTweenDuration, base)) {
                    node->runAction(action);
                }
            }
        }
        // What other sequences animate goes back to the file's values.
        for (auto& [name, base] : entry.baseValues) {
            if (animated.count(name)) continue;
            bool animatedElsewhere = false;
            for (auto& other : entry.sequences) {
                for (const CCBSequenceProperty& p : other.second) animatedElsewhere |= p.name == name;
            }
            if (animatedElsewhere) Setter{name, base.type, base.subType, m_rootContainerSize}.apply(node, base.value);
        }
    }

    CC_SAFE_RETAIN(seq);
    CC_SAFE_RELEASE(m_pRunningSequence);
    m_pRunningSequence = seq;

    CCArray* end = CCArray::create();
    end->addObject(CCDelayTime::create(seq->getDuration() + fTweenDuration));
    end->addObject(ManagerCall::create(this, nullptr, false));
    m_pRootNode->runAction(CCSequence::create(end));
    for (int sound = 0; sound < 2; ++sound) {
        const std::vector<CCBChannelKeyframe>& kfs = sound ? seq->m_sounds : seq->m_callbacks;
        if (kfs.empty()) continue;
        CCArray* actions = CCArray::create();
        float last = -fTweenDuration;
        for (const CCBChannelKeyframe& k : kfs) {
            const float d = k.time - last;
            if (d > 0) actions->addObject(CCDelayTime::create(d));
            actions->addObject(ManagerCall::create(this, &k, sound != 0));
            last = std::fmax(last, k.time);
        }
        m_pRootNode->runAction(chain(actions));
    }
    release();
}

void CCBAnimationManager::playChannelKeyframe(const CCBChannelKeyframe& keyframe, bool sound) {
    if (sound) {
        if (!keyframe.name.empty()) {
            CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(keyframe.name.c_str(), false, keyframe.pitch,
                                                                         keyframe.pan, keyframe.gain);
        }
        return;
    }
    auto it = m_callFuncs.find(std::to_string(keyframe.target) + ":" + keyframe.name);
    if (it != m_callFuncs.end()) {
        CCCallFunc* call = it->second;
        call->retain();
        call->execute();
        call->release();
    }
}

void CCBAnimationManager::sequenceCompleted() {
    if (!m_pRunningSequence) return;
    retain();
    CCBSequence* done = m_pRunningSequence;
    m_pRunningSequence = nullptr;
    m_lastCompletedSequenceName = done->m_name;
    const int chained = done->getChainedSequenceId();
    if (m_pDelegate) m_pDelegate->completedAnimationSequenceNamed(done->getName());
    if (m_pCompletedTarget && m_pCompletedFunc) (m_pCompletedTarget->*m_pCompletedFunc)();
    if (m_scriptHandler) m_scriptHandler.executeEvent(done->getName());
    // A callback that started a sequence of its own wins over the chain.
    if (chained != -1 && !m_pRunningSequence) runAnimationsForSequenceIdTweenDuration(chained, 0);
    done->release();
    release();
}

}  // namespace cocos2d::extension
