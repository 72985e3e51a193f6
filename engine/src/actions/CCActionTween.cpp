// CCActionTween and the node properties it reaches by key.
#include "engine/CCActionTween.h"

#include <cstring>

#include "engine/CCNode.h"
#include "engine/CCProtocols.h"

namespace cocos2d {

namespace {

struct NodeKey {
    const char* key;
    CCActionTween::NodeSetter set;
};

GLubyte opacityOf(float v) {
    if (!(v > 0)) return 0;
    return v >= 255 ? 255 : static_cast<GLubyte>(v);
}

const NodeKey kNodeKeys[] = {
    {"x", [](CCNode* n, float v) { n->setPositionX(v); }},
    {"y", [](CCNode* n, float v) { n->setPositionY(v); }},
    {"scale", [](CCNode* n, float v) { n->setScale(v); }},
    {"scaleX", [](CCNode* n, float v) { n->setScaleX(v); }},
    {"scaleY", [](CCNode* n, float v) { n->setScaleY(v); }},
    {"rotation", [](CCNode* n, float v) { n->setRotation(v); }},
    {"rotationX", [](CCNode* n, float v) { n->setRotationX(v); }},
    {"rotationY", [](CCNode* n, float v) { n->setRotationY(v); }},
    {"skewX", [](CCNode* n, float v) { n->setSkewX(v); }},
    {"skewY", [](CCNode* n, float v) { n->setSkewY(v); }},
    {"vertexZ", [](CCNode* n, float v) { n->setVertexZ(v); }},
    {"width", [](CCNode* n, float v) { n->setContentSize(CCSize(v, n->getContentSize().height)); }},
    {"height", [](CCNode* n, float v) { n->setContentSize(CCSize(n->getContentSize().width, v)); }},
    {"opacity",
     [](CCNode* n, float v) {
         if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(n)) rgba->setOpacity(opacityOf(v));
     }},
};

}  // namespace

CCActionTween::NodeSetter ccTweenNodeSetter(const char* key) {
    if (!key) return nullptr;
    for (const NodeKey& k : kNodeKeys) {
        if (std::strcmp(k.key, key) == 0) return k.set;
    }
    return nullptr;
}

bool ccTweenNodeProperty(CCNode* node, const char* key, float value) {
    CCActionTween::NodeSetter set = ccTweenNodeSetter(key);
    if (!node || !set) return false;
    set(node, value);
    return true;
}

CCActionTween* CCActionTween::create(float aDuration, const char* key, float from, float to) {
    CCActionTween* action = new CCActionTween();
    return ccAutoreleased(action, action->initWithDuration(aDuration, key, from, to));
}

bool CCActionTween::initWithDuration(float aDuration, const char* key, float from, float to) {
    if (!key) {
        CCLog("cocos2d: CCActionTween needs a key");
        return false;
    }
    CCActionInterval::initWithDuration(aDuration);
    m_strKey = key;
    m_fFrom = from;
    m_fTo = to;
    return true;
}

CCObject* CCActionTween::copyWithZone(CCZone* pZone) {
    CCActionTween* copy = action_copy::target<CCActionTween>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_strKey.c_str(), m_fFrom, m_fTo);
    return copy;
}

void CCActionTween::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    m_fDelta = m_fTo - m_fFrom;
    // The key is looked up once a run, not once a frame.
    m_pDelegate = dynamic_cast<CCActionTweenDelegate*>(pTarget);
    m_pSetter = m_pDelegate ? nullptr : ccTweenNodeSetter(m_strKey.c_str());
}

void CCActionTween::update(float dt) {
    if (!m_pTarget) return;
    const float value = m_fTo - m_fDelta * (1 - dt);
    if (m_pDelegate) {
        m_pDelegate->updateTweenAction(value, m_strKey.c_str());
    } else if (m_pSetter) {
        m_pSetter(m_pTarget, value);
    }
}

CCActionInterval* CCActionTween::reverse() {
    return CCActionTween::create(m_fDuration, m_strKey.c_str(), m_fTo, m_fFrom);
}

}  // namespace cocos2d
