#include <gtest/gtest.h>

#include <vector>

#include "engine/studio/CCTweenFunction.h"

using namespace cocos2d::extension;

namespace {

constexpr float kTolerance = 1e-5f;

TEST(TweenFunction, EveryEasingNumberStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    // Midpoints from the curves' closed forms.
    const struct {
        CCTweenType type;
        float atHalf;
    } cases[] = {
        {Linear, 0.5f},
        {Sine_EaseIn, 0.29289322f},
        {Sine_EaseOut, 0.70710678f},
        {Sine_EaseInOut, 0.5f},
        {Quad_EaseIn, 0.25f},
        {Quad_EaseOut, 0.75f},
        {Quad_EaseInOut, 0.5f},
        {Cubic_EaseIn, 0.125f},
        {Cubic_EaseOut, 0.875f},
        {Cubic_EaseInOut, 0.5f},
        {Quart_EaseIn, 0.0625f},
        {Quart_EaseOut, 0.9375f},
        {Quart_EaseInOut, 0.5f},
        {Quint_EaseIn, 0.03125f},
        {Quint_EaseOut, 0.96875f},
        {Quint_EaseInOut, 0.5f},
        {Expo_EaseIn, 0.03125f},
        {Expo_EaseOut, 0.96875f},
        {Expo_EaseInOut, 0.5f},
        {Circ_EaseIn, 0.13397460f},
        {Circ_EaseOut, 0.86602540f},
        {Circ_EaseInOut, 0.5f},
        {Elastic_EaseIn, -0.015625f},
        {Elastic_EaseOut, 1.015625f},
        {Elastic_EaseInOut, 0.5f},
        {Back_EaseIn, -0.0876975f},
        {Back_EaseOut, 1.0876975f},
        {Back_EaseInOut, 0.5f},
        {Bounce_EaseIn, 0.234375f},
        {Bounce_EaseOut, 0.765625f},
        {Bounce_EaseInOut, 0.5f},
    };
    ASSERT_EQ(static_cast<int>(sizeof cases / sizeof cases[0]), Bounce_EaseInOut + 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_NEAR(0.f, CCTweenFunction::tweenTo(0, c.type), kTolerance);
        EXPECT_NEAR(c.atHalf, CCTweenFunction::tweenTo(0.5f, c.type), kTolerance);
        EXPECT_NEAR(1.f, CCTweenFunction::tweenTo(1, c.type), kTolerance);
    }
}

TEST(TweenFunction, KnownValuesAwayFromTheMidpoint) {
    const struct {
        CCTweenType type;
        float time;
        float expected;
    } cases[] = {
        {Quad_EaseInOut, 0.25f, 0.125f},         {Cubic_EaseInOut, 0.75f, 0.9375f},
        {Quint_EaseInOut, 0.25f, 0.015625f},     {Expo_EaseInOut, 0.25f, 0.015625f},
        {Elastic_EaseIn, 0.75f, 0.08838835f},    {Elastic_EaseOut, 0.25f, 0.91161165f},
        {Elastic_EaseInOut, 0.25f, 0.01196944f}, {Back_EaseOut, 0.25f, 0.81740969f},
        {Back_EaseInOut, 0.25f, -0.09968184f},   {Bounce_EaseOut, 0.9f, 0.988125f},
        {Bounce_EaseIn, 0.25f, 0.02734375f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.expected, CCTweenFunction::tweenTo(c.time, c.type), kTolerance)
            << static_cast<int>(c.type) << " at " << c.time;
    }
}

TEST(TweenFunction, EasingValuesFeedTheCustomCurveAndTheElasticPeriod) {
    // A curve through (0,0) (0.25,0.2) (0.75,0.8) (1,1).
    const std::vector<float> curve = {0, 0, 0.25f, 0.2f, 0.75f, 0.8f, 1, 1};
    EXPECT_NEAR(0.2125f, CCTweenFunction::tweenTo(0.25f, CUSTOM_EASING, curve.data(), 8), kTolerance);
    EXPECT_NEAR(0.5f, CCTweenFunction::tweenTo(0.5f, CUSTOM_EASING, curve.data(), 8), kTolerance);
    EXPECT_NEAR(1.f, CCTweenFunction::tweenTo(1, CUSTOM_EASING, curve.data(), 8), kTolerance);
    // Fewer than eight values, or none: linear.
    EXPECT_FLOAT_EQ(0.25f, CCTweenFunction::tweenTo(0.25f, CUSTOM_EASING, curve.data(), 7));
    EXPECT_FLOAT_EQ(0.25f, CCTweenFunction::tweenTo(0.25f, CUSTOM_EASING));

    const float period = 0.5f;
    EXPECT_NEAR(1.17677670f, CCTweenFunction::tweenTo(0.25f, Elastic_EaseOut, &period, 1), kTolerance);
    // A count of 0 ignores the pointer.
    EXPECT_NEAR(0.91161165f, CCTweenFunction::tweenTo(0.25f, Elastic_EaseOut, &period, 0), kTolerance);
}

TEST(TweenFunction, UnknownNumbersAndTheMovementMarkerEaseLinearly) {
    for (int type : {static_cast<int>(TWEEN_EASING_MAX), 31, 99, -2, 9999}) {
        EXPECT_FLOAT_EQ(0.3f, CCTweenFunction::tweenTo(0.3f, static_cast<CCTweenType>(type))) << type;
    }
    EXPECT_TRUE(isKnownTweenType(CUSTOM_EASING));
    EXPECT_TRUE(isKnownTweenType(Bounce_EaseInOut));
    EXPECT_TRUE(isKnownTweenType(TWEEN_EASING_MAX));
    EXPECT_FALSE(isKnownTweenType(31));
    EXPECT_FALSE(isKnownTweenType(-2));
}

}  // namespace
