// Easing curves of the animation editor's export: each maps the progress of a
// tween, 0 to 1, to the eased progress (0 at 0 and 1 at 1; elastic and back
// curves overshoot in between).
#pragma once

namespace cocos2d {
namespace extension {

// The export stores these numbers in "twE". TWEEN_EASING_MAX on a keyframe
// means "use the movement's easing".
enum CCTweenType : int {
    CUSTOM_EASING = -1,
    TWEEN_EASING_MIN = -1,
    Linear = 0,

    Sine_EaseIn,
    Sine_EaseOut,
    Sine_EaseInOut,

    Quad_EaseIn,
    Quad_EaseOut,
    Quad_EaseInOut,

    Cubic_EaseIn,
    Cubic_EaseOut,
    Cubic_EaseInOut,

    Quart_EaseIn,
    Quart_EaseOut,
    Quart_EaseInOut,

    Quint_EaseIn,
    Quint_EaseOut,
    Quint_EaseInOut,

    Expo_EaseIn,
    Expo_EaseOut,
    Expo_EaseInOut,

    Circ_EaseIn,
    Circ_EaseOut,
    Circ_EaseInOut,

    Elastic_EaseIn,
    Elastic_EaseOut,
    Elastic_EaseInOut,

    Back_EaseIn,
    Back_EaseOut,
    Back_EaseInOut,

    Bounce_EaseIn,
    Bounce_EaseOut,
    Bounce_EaseInOut,

    TWEEN_EASING_MAX = 10000
};

// True for the numbers the export may carry: CUSTOM_EASING, Linear to
// Bounce_EaseInOut, and TWEEN_EASING_MAX.
bool isKnownTweenType(int type);

class CCTweenFunction {
public:
    // The eased progress for `time` in [0, 1]. easingParam (easingParamNumber
    // values) feeds the elastic period (first value) and the custom curve (a
    // cubic Bezier through the y values of four points x0,y0 ... x3,y3);
    // missing values fall back to the defaults. Unknown types and
    // TWEEN_EASING_MAX ease linearly.
    static float tweenTo(float time, CCTweenType type, const float* easingParam = nullptr, int easingParamNumber = 0);

    static float linear(float time);

    static float sineEaseIn(float time);
    static float sineEaseOut(float time);
    static float sineEaseInOut(float time);

    static float quadEaseIn(float time);
    static float quadEaseOut(float time);
    static float quadEaseInOut(float time);

    static float cubicEaseIn(float time);
    static float cubicEaseOut(float time);
    static float cubicEaseInOut(float time);

    static float quartEaseIn(float time);
    static float quartEaseOut(float time);
    static float quartEaseInOut(float time);

    static float quintEaseIn(float time);
    static float quintEaseOut(float time);
    static float quintEaseInOut(float time);

    static float expoEaseIn(float time);
    static float expoEaseOut(float time);
    static float expoEaseInOut(float time);

    static float circEaseIn(float time);
    static float circEaseOut(float time);
    static float circEaseInOut(float time);

    // period <= 0 takes the default: 0.3 for in and out, 0.45 for in-out.
    static float elasticEaseIn(float time, float period = 0);
    static float elasticEaseOut(float time, float period = 0);
    static float elasticEaseInOut(float time, float period = 0);

    static float backEaseIn(float time);
    static float backEaseOut(float time);
    static float backEaseInOut(float time);

    static float bounceEaseIn(float time);
    static float bounceEaseOut(float time);
    static float bounceEaseInOut(float time);

    // Linear without the eight values.
    static float customEase(float time, const float* easingParam, int easingParamNumber);
};

}  // namespace extension
}  // namespace cocos2d
