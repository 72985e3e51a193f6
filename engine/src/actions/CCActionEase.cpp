#include "engine/CCActionEase.h"

#include <cmath>

namespace cocos2d {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDefaultPeriod = 0.3f;

// Every curve starts at exactly 0 and ends at exactly 1, so an eased action
// lands on its end values.
template <class F>
float curve(float t, F f) {
    if (t == 0 || t == 1) return t;
    return f(t);
}

float expIn(float t) { return std::pow(2.0f, 10 * (t - 1)) - 0.001f; }
float expOut(float t) { return -std::pow(2.0f, -10 * t) + 1; }
float expInOut(float t) {
    t *= 2;
    return t < 1 ? 0.5f * std::pow(2.0f, 10 * (t - 1)) : 0.5f * (-std::pow(2.0f, -10 * (t - 1)) + 2);
}
float sineIn(float t) { return -std::cos(t * kPi / 2) + 1; }
float sineOut(float t) { return std::sin(t * kPi / 2); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1); }
float bounceIn(float t) { return 1 - ease::bounceTime(1 - t); }
float bounceOut(float t) { return ease::bounceTime(t); }
float bounceInOut(float t) {
    return t < 0.5f ? (1 - ease::bounceTime(1 - t * 2)) * 0.5f : ease::bounceTime(t * 2 - 1) * 0.5f + 0.5f;
}
float backIn(float t) {
    const float overshoot = 1.70158f;
    return t * t * ((overshoot + 1) * t - overshoot);
}
float backOut(float t) {
    const float overshoot = 1.70158f;
    t -= 1;
    return t * t * ((overshoot + 1) * t + overshoot) + 1;
}
float backInOut(float t) {
    const float overshoot = 1.70158f * 1.525f;
    t *= 2;
    if (t < 1) return (t * t * ((overshoot + 1) * t - overshoot)) / 2;
    t -= 2;
    return (t * t * ((overshoot + 1) * t + overshoot)) / 2 + 1;
}
// A period of 0 would divide by zero: the default stands in.
float periodOr(float period, float fallback) { return period != 0 ? period : fallback; }
float elasticIn(float t, float period) {
    period = periodOr(period, kDefaultPeriod);
    const float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
}
float elasticOut(float t, float period) {
    period = periodOr(period, kDefaultPeriod);
    const float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) + 1;
}
float elasticInOut(float t, float period) {
    period = periodOr(period, kDefaultPeriod * 1.5f);
    const float s = period / 4;
    t = t * 2 - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) * 0.5f + 1;
}

}  // namespace

float ease::bounceTime(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// ---- CCActionEase ----

CCActionEase::~CCActionEase() { CC_SAFE_RELEASE(m_pInner); }

CCActionEase* CCActionEase::create(CCActionInterval* pAction) {
    auto* ease = new CCActionEase();
    return ccAutoreleased(ease, ease->initWithAction(pAction));
}

bool CCActionEase::initWithAction(CCActionInterval* pAction) {
    if (!pAction) {
        CCLog("cocos2d: an ease needs an action");
        return false;
    }
    CCActionInterval::initWithDuration(pAction->getDuration());
    pAction->retain();
    CC_SAFE_RELEASE(m_pInner);
    m_pInner = pAction;
    return true;
}

CCObject* CCActionEase::copyWithZone(CCZone* pZone) {
    CCActionEase* copy = action_copy::target<CCActionEase>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    auto* inner = static_cast<CCActionInterval*>(m_pInner->copy());
    copy->CCActionEase::initWithAction(inner);
    inner->release();
    return copy;
}

void CCActionEase::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    m_pInner->startWithTarget(pTarget);
}

void CCActionEase::stop() {
    m_pInner->stop();
    CCActionInterval::stop();
}

void CCActionEase::update(float time) { m_pInner->update(time); }

CCActionInterval* CCActionEase::reverse() {
    CCActionInterval* inner = m_pInner->reverse();
    return inner ? CCActionEase::create(inner) : nullptr;
}

// ---- rate eases ----

CCEaseRateAction* CCEaseRateAction::create(CCActionInterval* pAction, float fRate) {
    auto* ease = new CCEaseRateAction();
    return ccAutoreleased(ease, ease->initWithAction(pAction, fRate));
}

bool CCEaseRateAction::initWithAction(CCActionInterval* pAction, float fRate) {
    if (!CCActionEase::initWithAction(pAction)) return false;
    m_fRate = fRate;
    return true;
}

CCObject* CCEaseRateAction::copyWithZone(CCZone* pZone) {
    CCEaseRateAction* copy = action_copy::target<CCEaseRateAction>(pZone);
    CCZone zone(copy);
    CCActionEase::copyWithZone(&zone);
    copy->m_fRate = m_fRate;
    return copy;
}

namespace {
float inverse(float rate) { return rate != 0 ? 1 / rate : 0; }
}  // namespace

CCActionInterval* CCEaseRateAction::reverse() {
    CCActionInterval* inner = m_pInner->reverse();
    return inner ? CCEaseRateAction::create(inner, inverse(m_fRate)) : nullptr;
}

#define CC_RATE_EASE_COMMON(Name, ReverseExpr)                             \
    Name* Name::create(CCActionInterval* pAction, float fRate) {           \
        auto* ease = new Name();                                           \
        return ccAutoreleased(ease, ease->initWithAction(pAction, fRate)); \
    }                                                                      \
    CCObject* Name::copyWithZone(CCZone* pZone) {                          \
        Name* copy = action_copy::target<Name>(pZone);                     \
        CCZone zone(copy);                                                 \
        CCEaseRateAction::copyWithZone(&zone);                             \
        return copy;                                                       \
    }                                                                      \
    CCActionInterval* Name::reverse() {                                    \
        CCActionInterval* inner = m_pInner->reverse();                     \
        return inner ? Name::create(inner, ReverseExpr) : nullptr;         \
    }

CC_RATE_EASE_COMMON(CCEaseIn, inverse(m_fRate))
CC_RATE_EASE_COMMON(CCEaseOut, inverse(m_fRate))
CC_RATE_EASE_COMMON(CCEaseInOut, m_fRate)
#undef CC_RATE_EASE_COMMON

void CCEaseIn::update(float time) { m_pInner->update(std::pow(time, m_fRate)); }

void CCEaseOut::update(float time) { m_pInner->update(std::pow(time, inverse(m_fRate))); }

void CCEaseInOut::update(float time) {
    time *= 2;
    if (time < 1) {
        m_pInner->update(0.5f * std::pow(time, m_fRate));
    } else {
        m_pInner->update(1.0f - 0.5f * std::pow(2 - time, m_fRate));
    }
}

// ---- eases without parameters ----

#define CC_DEFINE_EASE_OF(Name, Base, Curve, Reverse)                       \
    Name* Name::create(CCActionInterval* pAction) {                         \
        auto* ease = new Name();                                            \
        return ccAutoreleased(ease, ease->initWithAction(pAction));         \
    }                                                                       \
    void Name::update(float time) { m_pInner->update(curve(time, Curve)); } \
    CCActionInterval* Name::reverse() {                                     \
        CCActionInterval* inner = m_pInner->reverse();                      \
        return inner ? Reverse::create(inner) : nullptr;                    \
    }                                                                       \
    CCObject* Name::copyWithZone(CCZone* pZone) {                           \
        Name* copy = action_copy::target<Name>(pZone);                      \
        CCZone zone(copy);                                                  \
        Base::copyWithZone(&zone);                                          \
        return copy;                                                        \
    }
#define CC_DEFINE_EASE(Name, Curve, Reverse) CC_DEFINE_EASE_OF(Name, CCActionEase, Curve, Reverse)

// ---- CCEaseBounce ----

CCEaseBounce* CCEaseBounce::create(CCActionInterval* pAction) {
    auto* ease = new CCEaseBounce();
    return ccAutoreleased(ease, ease->initWithAction(pAction));
}

float CCEaseBounce::bounceTime(float time) { return ease::bounceTime(time); }

CCObject* CCEaseBounce::copyWithZone(CCZone* pZone) {
    CCEaseBounce* copy = action_copy::target<CCEaseBounce>(pZone);
    CCZone zone(copy);
    CCActionEase::copyWithZone(&zone);
    return copy;
}

CCActionInterval* CCEaseBounce::reverse() {
    CCActionInterval* inner = m_pInner->reverse();
    return inner ? CCEaseBounce::create(inner) : nullptr;
}

CC_DEFINE_EASE(CCEaseExponentialIn, expIn, CCEaseExponentialOut)
CC_DEFINE_EASE(CCEaseExponentialOut, expOut, CCEaseExponentialIn)
CC_DEFINE_EASE(CCEaseExponentialInOut, expInOut, CCEaseExponentialInOut)
CC_DEFINE_EASE(CCEaseSineIn, sineIn, CCEaseSineOut)
CC_DEFINE_EASE(CCEaseSineOut, sineOut, CCEaseSineIn)
CC_DEFINE_EASE(CCEaseSineInOut, sineInOut, CCEaseSineInOut)
CC_DEFINE_EASE_OF(CCEaseBounceIn, CCEaseBounce, bounceIn, CCEaseBounceOut)
CC_DEFINE_EASE_OF(CCEaseBounceOut, CCEaseBounce, bounceOut, CCEaseBounceIn)
CC_DEFINE_EASE_OF(CCEaseBounceInOut, CCEaseBounce, bounceInOut, CCEaseBounceInOut)
CC_DEFINE_EASE(CCEaseBackIn, backIn, CCEaseBackOut)
CC_DEFINE_EASE(CCEaseBackOut, backOut, CCEaseBackIn)
CC_DEFINE_EASE(CCEaseBackInOut, backInOut, CCEaseBackInOut)
#undef CC_DEFINE_EASE
#undef CC_DEFINE_EASE_OF

// ---- elastic eases ----

CCEaseElastic* CCEaseElastic::create(CCActionInterval* pAction) { return create(pAction, kDefaultPeriod); }

CCEaseElastic* CCEaseElastic::create(CCActionInterval* pAction, float fPeriod) {
    auto* ease = new CCEaseElastic();
    return ccAutoreleased(ease, ease->initWithAction(pAction, fPeriod));
}

bool CCEaseElastic::initWithAction(CCActionInterval* pAction, float fPeriod) {
    if (!CCActionEase::initWithAction(pAction)) return false;
    m_fPeriod = fPeriod;
    return true;
}

CCObject* CCEaseElastic::copyWithZone(CCZone* pZone) {
    CCEaseElastic* copy = action_copy::target<CCEaseElastic>(pZone);
    CCZone zone(copy);
    CCActionEase::copyWithZone(&zone);
    copy->m_fPeriod = m_fPeriod;
    return copy;
}

CCActionInterval* CCEaseElastic::reverse() {
    CCLog("cocos2d: CCEaseElastic: reverse of the base ease is not defined");
    return nullptr;
}

#define CC_DEFINE_ELASTIC(Name, Curve, Reverse)                                               \
    Name* Name::create(CCActionInterval* pAction) { return create(pAction, kDefaultPeriod); } \
    Name* Name::create(CCActionInterval* pAction, float fPeriod) {                            \
        auto* ease = new Name();                                                              \
        return ccAutoreleased(ease, ease->initWithAction(pAction, fPeriod));                  \
    }                                                                                         \
    void Name::update(float time) {                                                           \
        const float period = m_fPeriod;                                                       \
        m_pInner->update(curve(time, [period](float t) { return Curve(t, period); }));        \
    }                                                                                         \
    CCActionInterval* Name::reverse() {                                                       \
        CCActionInterval* inner = m_pInner->reverse();                                        \
        return inner ? Reverse::create(inner, m_fPeriod) : nullptr;                           \
    }                                                                                         \
    CCObject* Name::copyWithZone(CCZone* pZone) {                                             \
        Name* copy = action_copy::target<Name>(pZone);                                        \
        CCZone zone(copy);                                                                    \
        CCEaseElastic::copyWithZone(&zone);                                                   \
        return copy;                                                                          \
    }

CC_DEFINE_ELASTIC(CCEaseElasticIn, elasticIn, CCEaseElasticOut)
CC_DEFINE_ELASTIC(CCEaseElasticOut, elasticOut, CCEaseElasticIn)
CC_DEFINE_ELASTIC(CCEaseElasticInOut, elasticInOut, CCEaseElasticInOut)
#undef CC_DEFINE_ELASTIC

}  // namespace cocos2d
