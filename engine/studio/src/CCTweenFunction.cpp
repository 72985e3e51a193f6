#include "engine/studio/CCTweenFunction.h"

#include <cmath>

namespace cocos2d {
namespace extension {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2;
// The usual overshoot of the back curves (10 % past the end).
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;

using Curve = float (*)(float);

float elasticIn(float t) { return CCTweenFunction::elasticEaseIn(t); }
float elasticOut(float t) { return CCTweenFunction::elasticEaseOut(t); }
float elasticInOut(float t) { return CCTweenFunction::elasticEaseInOut(t); }

// Indexed by the type number, Linear (0) to Bounce_EaseInOut (30).
constexpr Curve kCurves[] = {
    CCTweenFunction::linear,
    CCTweenFunction::sineEaseIn,
    CCTweenFunction::sineEaseOut,
    CCTweenFunction::sineEaseInOut,
    CCTweenFunction::quadEaseIn,
    CCTweenFunction::quadEaseOut,
    CCTweenFunction::quadEaseInOut,
    CCTweenFunction::cubicEaseIn,
    CCTweenFunction::cubicEaseOut,
    CCTweenFunction::cubicEaseInOut,
    CCTweenFunction::quartEaseIn,
    CCTweenFunction::quartEaseOut,
    CCTweenFunction::quartEaseInOut,
    CCTweenFunction::quintEaseIn,
    CCTweenFunction::quintEaseOut,
    CCTweenFunction::quintEaseInOut,
    CCTweenFunction::expoEaseIn,
    CCTweenFunction::expoEaseOut,
    CCTweenFunction::expoEaseInOut,
    CCTweenFunction::circEaseIn,
    CCTweenFunction::circEaseOut,
    CCTweenFunction::circEaseInOut,
    elasticIn,
    elasticOut,
    elasticInOut,
    CCTweenFunction::backEaseIn,
    CCTweenFunction::backEaseOut,
    CCTweenFunction::backEaseInOut,
    CCTweenFunction::bounceEaseIn,
    CCTweenFunction::bounceEaseOut,
    CCTweenFunction::bounceEaseInOut,
};
static_assert(sizeof(kCurves) / sizeof(kCurves[0]) == Bounce_EaseInOut + 1, "one curve per easing number");

}  // namespace

bool isKnownTweenType(int type) {
    return (type >= CUSTOM_EASING && type <= Bounce_EaseInOut) || type == TWEEN_EASING_MAX;
}

float CCTweenFunction::tweenTo(float time, CCTweenType type, const float* easingParam, int easingParamNumber) {
    if (!easingParam) {
        easingParamNumber = 0;
    }
    switch (type) {
        case CUSTOM_EASING:
            return customEase(time, easingParam, easingParamNumber);
        case Elastic_EaseIn:
            return elasticEaseIn(time, easingParamNumber > 0 ? easingParam[0] : 0);
        case Elastic_EaseOut:
            return elasticEaseOut(time, easingParamNumber > 0 ? easingParam[0] : 0);
        case Elastic_EaseInOut:
            return elasticEaseInOut(time, easingParamNumber > 0 ? easingParam[0] : 0);
        default:
            break;
    }
    if (type >= Linear && type <= Bounce_EaseInOut) {
        return kCurves[type](time);
    }
    return linear(time);
}

float CCTweenFunction::linear(float time) { return time; }

float CCTweenFunction::sineEaseIn(float time) { return 1 - std::cos(time * kHalfPi); }
float CCTweenFunction::sineEaseOut(float time) { return std::sin(time * kHalfPi); }
float CCTweenFunction::sineEaseInOut(float time) { return -0.5f * (std::cos(kPi * time) - 1); }

float CCTweenFunction::quadEaseIn(float time) { return time * time; }
float CCTweenFunction::quadEaseOut(float time) { return -time * (time - 2); }
float CCTweenFunction::quadEaseInOut(float time) {
    time *= 2;
    if (time < 1) {
        return 0.5f * time * time;
    }
    time -= 1;
    return -0.5f * (time * (time - 2) - 1);
}

float CCTweenFunction::cubicEaseIn(float time) { return time * time * time; }
float CCTweenFunction::cubicEaseOut(float time) {
    time -= 1;
    return time * time * time + 1;
}
float CCTweenFunction::cubicEaseInOut(float time) {
    time *= 2;
    if (time < 1) {
        return 0.5f * time * time * time;
    }
    time -= 2;
    return 0.5f * (time * time * time + 2);
}

float CCTweenFunction::quartEaseIn(float time) { return time * time * time * time; }
float CCTweenFunction::quartEaseOut(float time) {
    time -= 1;
    return -(time * time * time * time - 1);
}
float CCTweenFunction::quartEaseInOut(float time) {
    time *= 2;
    if (time < 1) {
        return 0.5f * time * time * time * time;
    }
    time -= 2;
    return -0.5f * (time * time * time * time - 2);
}

float CCTweenFunction::quintEaseIn(float time) { return time * time * time * time * time; }
float CCTweenFunction::quintEaseOut(float time) {
    time -= 1;
    return time * time * time * time * time + 1;
}
float CCTweenFunction::quintEaseInOut(float time) {
    time *= 2;
    if (time < 1) {
        return 0.5f * time * time * time * time * time;
    }
    time -= 2;
    return 0.5f * (time * time * time * time * time + 2);
}

float CCTweenFunction::expoEaseIn(float time) { return time == 0 ? 0 : std::pow(2.f, 10 * (time - 1)); }
float CCTweenFunction::expoEaseOut(float time) { return time == 1 ? 1 : 1 - std::pow(2.f, -10 * time); }
float CCTweenFunction::expoEaseInOut(float time) {
    if (time == 0 || time == 1) {
        return time;
    }
    time *= 2;
    if (time < 1) {
        return 0.5f * std::pow(2.f, 10 * (time - 1));
    }
    return 0.5f * (2 - std::pow(2.f, -10 * (time - 1)));
}

float CCTweenFunction::circEaseIn(float time) { return 1 - std::sqrt(std::fmax(0.f, 1 - time * time)); }
float CCTweenFunction::circEaseOut(float time) {
    time -= 1;
    return std::sqrt(std::fmax(0.f, 1 - time * time));
}
float CCTweenFunction::circEaseInOut(float time) {
    time *= 2;
    if (time < 1) {
        return -0.5f * (std::sqrt(std::fmax(0.f, 1 - time * time)) - 1);
    }
    time -= 2;
    return 0.5f * (std::sqrt(std::fmax(0.f, 1 - time * time)) + 1);
}

float CCTweenFunction::elasticEaseIn(float time, float period) {
    if (time == 0 || time == 1) {
        return time;
    }
    if (!(period > 0)) {
        period = 0.3f;
    }
    const float s = period / 4;
    time -= 1;
    return -std::pow(2.f, 10 * time) * std::sin((time - s) * 2 * kPi / period);
}
float CCTweenFunction::elasticEaseOut(float time, float period) {
    if (time == 0 || time == 1) {
        return time;
    }
    if (!(period > 0)) {
        period = 0.3f;
    }
    const float s = period / 4;
    return std::pow(2.f, -10 * time) * std::sin((time - s) * 2 * kPi / period) + 1;
}
float CCTweenFunction::elasticEaseInOut(float time, float period) {
    if (time == 0 || time == 1) {
        return time;
    }
    if (!(period > 0)) {
        period = 0.3f * 1.5f;
    }
    const float s = period / 4;
    time = time * 2 - 1;
    if (time < 0) {
        return -0.5f * std::pow(2.f, 10 * time) * std::sin((time - s) * 2 * kPi / period);
    }
    return std::pow(2.f, -10 * time) * std::sin((time - s) * 2 * kPi / period) * 0.5f + 1;
}

float CCTweenFunction::backEaseIn(float time) { return time * time * ((kBackOvershoot + 1) * time - kBackOvershoot); }
float CCTweenFunction::backEaseOut(float time) {
    time -= 1;
    return time * time * ((kBackOvershoot + 1) * time + kBackOvershoot) + 1;
}
float CCTweenFunction::backEaseInOut(float time) {
    time *= 2;
    if (time < 1) {
        return 0.5f * (time * time * ((kBackInOutOvershoot + 1) * time - kBackInOutOvershoot));
    }
    time -= 2;
    return 0.5f * (time * time * ((kBackInOutOvershoot + 1) * time + kBackInOutOvershoot) + 2);
}

float CCTweenFunction::bounceEaseOut(float time) {
    if (time < 1 / 2.75f) {
        return 7.5625f * time * time;
    }
    if (time < 2 / 2.75f) {
        time -= 1.5f / 2.75f;
        return 7.5625f * time * time + 0.75f;
    }
    if (time < 2.5f / 2.75f) {
        time -= 2.25f / 2.75f;
        return 7.5625f * time * time + 0.9375f;
    }
    time -= 2.625f / 2.75f;
    return 7.5625f * time * time + 0.984375f;
}
float CCTweenFunction::bounceEaseIn(float time) { return 1 - bounceEaseOut(1 - time); }
float CCTweenFunction::bounceEaseInOut(float time) {
    if (time < 0.5f) {
        return bounceEaseIn(time * 2) * 0.5f;
    }
    return bounceEaseOut(time * 2 - 1) * 0.5f + 0.5f;
}

float CCTweenFunction::customEase(float time, const float* easingParam, int easingParamNumber) {
    if (!easingParam || easingParamNumber < 8) {
        return linear(time);
    }
    const float u = 1 - time;
    return easingParam[1] * u * u * u + 3 * easingParam[3] * time * u * u + 3 * easingParam[5] * time * time * u +
           easingParam[7] * time * time * time;
}

}  // namespace extension
}  // namespace cocos2d
