#include "engine/studio/CCActionFrame.h"

#include <algorithm>

#include "engine/CCActionEase.h"
#include "engine/CCActionInterval.h"
#include "engine/studio/CCTweenFunction.h"

namespace cocos2d {
namespace extension {
namespace {

// Runs its inner action with the time bent by one of the editor's curves.
class FrameEase : public CCActionEase {
public:
    static FrameEase* create(CCActionInterval* action, CCTweenType type, const std::vector<float>& parameter) {
        auto* ease = new FrameEase();
        if (!ease->initWithAction(action)) {
            ease->release();
            return nullptr;
        }
        ease->m_type = type;
        ease->m_parameter = parameter;
        ease->autorelease();
        return ease;
    }

    CCObject* copyWithZone(CCZone* pZone) override {
        FrameEase* copy = action_copy::target<FrameEase>(pZone);
        CCZone zone(copy);
        CCActionEase::copyWithZone(&zone);
        copy->m_type = m_type;
        copy->m_parameter = m_parameter;
        return copy;
    }

    void update(float time) override {
        m_pInner->update(
            CCTweenFunction::tweenTo(time, m_type, m_parameter.data(), static_cast<int>(m_parameter.size())));
    }

private:
    CCTweenType m_type = Linear;
    std::vector<float> m_parameter;
};

GLubyte channel(int value) { return static_cast<GLubyte>(std::clamp(value, 0, 255)); }

}  // namespace

CCActionInterval* ActionFrame::getAction(float duration) {
    CC_UNUSED_PARAM(duration);
    return nullptr;
}

CCActionInterval* ActionFrame::getEasingAction(CCActionInterval* action) {
    if (!action || m_easingType == Linear || m_easingType == TWEEN_EASING_MAX || !isKnownTweenType(m_easingType)) {
        return action;
    }
    return FrameEase::create(action, static_cast<CCTweenType>(m_easingType), m_Parameter);
}

CCActionInterval* ActionMoveFrame::getAction(float duration) {
    return getEasingAction(CCMoveTo::create(duration, m_position));
}

CCActionInterval* ActionScaleFrame::getAction(float duration) {
    return getEasingAction(CCScaleTo::create(duration, m_scaleX, m_scaleY));
}

CCActionInterval* ActionRotationFrame::getAction(float duration) {
    return getEasingAction(CCRotateTo::create(duration, m_rotation));
}

CCActionInterval* ActionFadeFrame::getAction(float duration) {
    return getEasingAction(CCFadeTo::create(duration, channel(m_opacity)));
}

CCActionInterval* ActionTintFrame::getAction(float duration) {
    return getEasingAction(CCTintTo::create(duration, m_color.r, m_color.g, m_color.b));
}

}  // namespace extension
}  // namespace cocos2d
