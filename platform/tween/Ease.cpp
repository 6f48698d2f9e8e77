/*
 * Computes easing curves and converts eases to and from their names. EaseValue picks a formula by
 * enum value, with the polynomial and bounce families going through the small helpers above it.
 * The in-out forms run an in-curve at half scale up to 0.5 and an out-curve after it, meeting at
 * 0.5. EaseFromName searches through EaseName, so one table serves both directions. Nothing here
 * holds state.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pf {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of the same steepness, each shifted to its own low point; neighbours meet at 1,
// where the bounce hits. For t = 0.5 the second one applies: 0.5 - 1.5/2.75 is about -0.0455,
// which gives 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Repeated multiplication keeps the sign of a negative base for odd n, which OutBack relies on
// when it cubes t - 1.
float Pow(float t, int n) {
    float r = 1.f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

// In/out/in-out of the polynomial families share one shape: t^n.
float PolyIn(float t, int n) { return Pow(t, n); }
float PolyOut(float t, int n) { return 1.f - Pow(1.f - t, n); }
// The factor 2^(n-1) makes the first half reach 0.5 at t = 0.5: for n = 3 that is 4 * 0.125. With
// n = 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float PolyInOut(float t, int n) {
    return t < 0.5f ? Pow(2.f, n - 1) * Pow(t, n) : 1.f - Pow(-2.f * t + 2.f, n) / 2.f;
}

}  // namespace

// The fraction is not clamped on entry, so outside 0..1 the polynomial, sine and back eases carry
// on along their formulas, while the elastic ones hold their end values.
float EaseValue(Ease ease, float t) {
    constexpr float c1 = kBackOvershoot;
    constexpr float c2 = c1 * 1.525f;
    // One more than c1, so that InBack ends at c3 - c1 = 1 and OutBack starts at 0.
    constexpr float c3 = c1 + 1.f;
    constexpr float c4 = 2.f * kPi / 3.f;
    constexpr float c5 = 2.f * kPi / 4.5f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.f - std::cos(t * kPi / 2.f);
        case Ease::OutSine: return std::sin(t * kPi / 2.f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.f) / 2.f;
        case Ease::InQuad: return PolyIn(t, 2);
        case Ease::OutQuad: return PolyOut(t, 2);
        case Ease::InOutQuad: return PolyInOut(t, 2);
        case Ease::InCubic: return PolyIn(t, 3);
        case Ease::OutCubic: return PolyOut(t, 3);
        case Ease::InOutCubic: return PolyInOut(t, 3);
        case Ease::InQuart: return PolyIn(t, 4);
        case Ease::OutQuart: return PolyOut(t, 4);
        case Ease::InOutQuart: return PolyInOut(t, 4);
        case Ease::InQuint: return PolyIn(t, 5);
        case Ease::OutQuint: return PolyOut(t, 5);
        case Ease::InOutQuint: return PolyInOut(t, 5);
        // The bare exponential is 2^-10 at t = 0, about 0.001, so the start is pinned to an exact
        // 0. OutExpo needs the same at its end.
        case Ease::InExpo: return t <= 0.f ? 0.f : std::exp2(10.f * t - 10.f);
        case Ease::OutExpo: return t >= 1.f ? 1.f : 1.f - std::exp2(-10.f * t);
        case Ease::InOutExpo:
            if (t <= 0.f) return 0.f;
            if (t >= 1.f) return 1.f;
            return t < 0.5f ? std::exp2(20.f * t - 10.f) / 2.f : (2.f - std::exp2(-20.f * t + 10.f)) / 2.f;
        // The floor of 0 keeps the square root from giving NaN when t lies slightly past 1.
        case Ease::InCirc: return 1.f - std::sqrt(std::max(0.f, 1.f - t * t));
        case Ease::OutCirc: return std::sqrt(std::max(0.f, 1.f - (t - 1.f) * (t - 1.f)));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(std::max(0.f, 1.f - 4.f * t * t))) / 2.f
                            : (std::sqrt(std::max(0.f, 1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f))) + 1.f) / 2.f;
        // The squared term wins early on and pulls the value below 0: t = 0.5 gives about -0.088.
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1.f + c3 * Pow(t - 1.f, 3) + c1 * Pow(t - 1.f, 2);
        case Ease::InOutBack:
            return t < 0.5f ? (Pow(2.f * t, 2) * ((c2 + 1.f) * 2.f * t - c2)) / 2.f
                            : (Pow(2.f * t - 2.f, 2) * ((c2 + 1.f) * (t * 2.f - 2.f) + c2) + 2.f) / 2.f;
        // The sine swings inside an exponential envelope. Pinning both ends matters because the
        // formula leaves about -0.0005 at t = 0.
        case Ease::InElastic:
            if (t <= 0.f) return 0.f;
            if (t >= 1.f) return 1.f;
            return -std::exp2(10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * c4);
        case Ease::OutElastic:
            if (t <= 0.f) return 0.f;
            if (t >= 1.f) return 1.f;
            return std::exp2(-10.f * t) * std::sin((t * 10.f - 0.75f) * c4) + 1.f;
        case Ease::InOutElastic:
            if (t <= 0.f) return 0.f;
            if (t >= 1.f) return 1.f;
            return t < 0.5f ? -(std::exp2(20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * c5)) / 2.f
                            : (std::exp2(-20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * c5)) / 2.f + 1.f;
        // Bounce-in is bounce-out turned round in both time and value.
        case Ease::InBounce: return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a full bounce at double speed and half height: t = 0.25 gives (1 -
            // 0.765625) / 2, about 0.117.
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
    }
    // Reached only by a value that is not one of the enumerators, which then behaves as linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    // Indexed by the enum's integer value, so the names must stay in the enum's order; a new ease
    // needs its entry at the same position.
    static constexpr std::string_view kNames[kEaseCount] = {
        "Linear",
        "InSine", "OutSine", "InOutSine",
        "InQuad", "OutQuad", "InOutQuad",
        "InCubic", "OutCubic", "InOutCubic",
        "InQuart", "OutQuart", "InOutQuart",
        "InQuint", "OutQuint", "InOutQuint",
        "InExpo", "OutExpo", "InOutExpo",
        "InCirc", "OutCirc", "InOutCirc",
        "InBack", "OutBack", "InOutBack",
        "InElastic", "OutElastic", "InOutElastic",
        "InBounce", "OutBounce", "InOutBounce",
    };
    const int i = int(ease);
    // The range check guards the table against integers cast to Ease.
    return i >= 0 && i < kEaseCount ? kNames[i] : std::string_view("?");
}

// An exact, case-sensitive scan over the valid values only, so the "?" placeholder never matches.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i)
        if (EaseName(Ease(i)) == name) return Ease(i);
    return std::nullopt;
}

}  // namespace pf
