/*
 * Reshapes a progress value t with pure functions that the ease() overrides of the easing actions
 * call. The InOut curves double t and join two mirrored halves at 0.5.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

#include "engine/base/Geometry.h"

namespace eng::ease {

float in(float t, float rate) {
    return std::pow(t, rate);
}

float out(float t, float rate) {
    return std::pow(t, 1.0f / rate);
}

// With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float inOut(float t, float rate) {
    t *= 2.0f;
    if (t < 1.0f)
        return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}

float exponentialIn(float t) {
    // The power alone gives 2^-10, about 0.001, at t = 0, so the start is pinned.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
}

float exponentialOut(float t) {
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}

float exponentialInOut(float t) {
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    t *= 2.0f;
    if (t < 1.0f)
        return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
    return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
}

float sineIn(float t) {
    return 1.0f - std::cos(t * kPi * 0.5f);
}

float sineOut(float t) {
    return std::sin(t * kPi * 0.5f);
}

float sineInOut(float t) {
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}

float backOut(float t) {
    constexpr float overshoot = 1.70158f;
    t -= 1.0f;
    return t * t * ((overshoot + 1.0f) * t + overshoot) + 1.0f;
}

float elasticOut(float t, float period) {
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    // Shifting by a quarter period starts the sine at -1, so the curve leaves from 0. With period
    // 0.3, t = 0.15 gives about 1.35.
    const float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

}  // namespace eng::ease
