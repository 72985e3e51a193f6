// Tweens one named property of the target from a value to another. A
// target that is a CCActionTweenDelegate gets each value through
// updateTweenAction(value, key); any other node has the keys of its own
// properties tweened directly: "x", "y", "scale", "scaleX", "scaleY",
// "rotation", "rotationX", "rotationY", "skewX", "skewY", "vertexZ",
// "width" and "height" (of the content size), and "opacity" for a node with
// colour. Other keys change nothing.
#pragma once

#include <string>

#include "engine/CCActionInterval.h"

namespace cocos2d {

class CCActionTweenDelegate {
public:
    virtual ~CCActionTweenDelegate() = default;
    virtual void updateTweenAction(float value, const char* key) = 0;
};

class CCActionTween : public CCActionInterval {
public:
    using NodeSetter = void (*)(CCNode* node, float value);

    static CCActionTween* create(float aDuration, const char* key, float from, float to);
    bool initWithDuration(float aDuration, const char* key, float from, float to);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void update(float dt) override;
    CCActionInterval* reverse() override;

    const std::string& getKey() const { return m_strKey; }

protected:
    std::string m_strKey;
    float m_fFrom = 0;
    float m_fTo = 0;
    float m_fDelta = 0;
    // What this run updates: the target as a delegate, or one of its
    // properties.
    CCActionTweenDelegate* m_pDelegate = nullptr;
    NodeSetter m_pSetter = nullptr;
};

// The setter of a node's property by its tween key; null for a key it does
// not know.
CCActionTween::NodeSetter ccTweenNodeSetter(const char* key);
// Sets a node's property by its tween key; false (nothing set) for a key it
// does not know.
bool ccTweenNodeProperty(CCNode* node, const char* key, float value);

}  // namespace cocos2d
