// Ease actions: run an inner interval action with its time bent by a curve.
// The rate eases raise t to a power; sine, exponential, back, elastic and
// bounce follow their named curves. Back and elastic curves pass beyond 0 or
// 1 for a while, so the inner action does too.
#pragma once

#include "engine/CCActionInterval.h"

namespace cocos2d {

class CCActionEase : public CCActionInterval {
public:
    CCActionEase() = default;
    ~CCActionEase() override;

    static CCActionEase* create(CCActionInterval* pAction);
    bool initWithAction(CCActionInterval* pAction);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    void update(float time) override;
    CCActionInterval* reverse() override;
    virtual CCActionInterval* getInnerAction() { return m_pInner; }

protected:
    CCActionInterval* m_pInner = nullptr;
};

class CCEaseRateAction : public CCActionEase {
public:
    static CCEaseRateAction* create(CCActionInterval* pAction, float fRate);
    bool initWithAction(CCActionInterval* pAction, float fRate);
    CCObject* copyWithZone(CCZone* pZone) override;
    CCActionInterval* reverse() override;

    void setRate(float rate) { m_fRate = rate; }
    float getRate() const { return m_fRate; }

protected:
    float m_fRate = 0;
};

// t^rate.
class CCEaseIn : public CCEaseRateAction {
public:
    static CCEaseIn* create(CCActionInterval* pAction, float fRate);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// t^(1/rate).
class CCEaseOut : public CCEaseRateAction {
public:
    static CCEaseOut* create(CCActionInterval* pAction, float fRate);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Both halves of t^rate, mirrored about the middle.
class CCEaseInOut : public CCEaseRateAction {
public:
    static CCEaseInOut* create(CCActionInterval* pAction, float fRate);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Declares an ease without parameters.
#define CC_DECLARE_EASE_OF(Name, Base)                  \
    class Name : public Base {                          \
    public:                                             \
        static Name* create(CCActionInterval* pAction); \
        void update(float time) override;               \
        CCActionInterval* reverse() override;           \
        CCObject* copyWithZone(CCZone* pZone) override; \
    };
#define CC_DECLARE_EASE(Name) CC_DECLARE_EASE_OF(Name, CCActionEase)

// The bounce eases' base: the curve of a ball dropped on the end value.
class CCEaseBounce : public CCActionEase {
public:
    static CCEaseBounce* create(CCActionInterval* pAction);
    float bounceTime(float time);
    CCObject* copyWithZone(CCZone* pZone) override;
    CCActionInterval* reverse() override;
};

CC_DECLARE_EASE(CCEaseExponentialIn)
CC_DECLARE_EASE(CCEaseExponentialOut)
CC_DECLARE_EASE(CCEaseExponentialInOut)
CC_DECLARE_EASE(CCEaseSineIn)
CC_DECLARE_EASE(CCEaseSineOut)
CC_DECLARE_EASE(CCEaseSineInOut)
CC_DECLARE_EASE_OF(CCEaseBounceIn, CCEaseBounce)
CC_DECLARE_EASE_OF(CCEaseBounceOut, CCEaseBounce)
CC_DECLARE_EASE_OF(CCEaseBounceInOut, CCEaseBounce)
CC_DECLARE_EASE(CCEaseBackIn)
CC_DECLARE_EASE(CCEaseBackOut)
CC_DECLARE_EASE(CCEaseBackInOut)

#undef CC_DECLARE_EASE
#undef CC_DECLARE_EASE_OF

// Elastic eases: a period (0.3 unless given) of the spring.
class CCEaseElastic : public CCActionEase {
public:
    static CCEaseElastic* create(CCActionInterval* pAction);
    static CCEaseElastic* create(CCActionInterval* pAction, float fPeriod);
    bool initWithAction(CCActionInterval* pAction, float fPeriod = 0.3f);
    CCObject* copyWithZone(CCZone* pZone) override;
    CCActionInterval* reverse() override;

    float getPeriod() const { return m_fPeriod; }
    void setPeriod(float fPeriod) { m_fPeriod = fPeriod; }

protected:
    float m_fPeriod = 0.3f;
};

#define CC_DECLARE_ELASTIC(Name)                                       \
    class Name : public CCEaseElastic {                                \
    public:                                                            \
        static Name* create(CCActionInterval* pAction);                \
        static Name* create(CCActionInterval* pAction, float fPeriod); \
        void update(float time) override;                              \
        CCActionInterval* reverse() override;                          \
        CCObject* copyWithZone(CCZone* pZone) override;                \
    };

CC_DECLARE_ELASTIC(CCEaseElasticIn)
CC_DECLARE_ELASTIC(CCEaseElasticOut)
CC_DECLARE_ELASTIC(CCEaseElasticInOut)

#undef CC_DECLARE_ELASTIC

// The curves themselves, t from 0 to 1.
namespace ease {
float bounceTime(float t);
}  // namespace ease

}  // namespace cocos2d
