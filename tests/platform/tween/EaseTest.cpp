/*
 * Checks the easing formulas from three sides. End points and halfway values are tested for each
 * ease by index, the out and in-out forms are compared with the in curve they mirror, and a table
 * of hand-computed values pins down the curves themselves. The table is needed because the mirror
 * test alone would still pass if a whole family were consistently wrong. Names are checked last,
 * as text that must convert back to the same ease.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pf {
namespace {

// One curve in its three forms, so that a single loop can compare them.
struct Family {
    Ease in, out, inOut;
};

// Every eased family is one "in" curve; out and in-out are its mirror images.
const Family kFamilies[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},       {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},       {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}, {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndInOutCrossesHalfway) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = Ease(i);
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_NEAR(EaseValue(e, 0.f), 0.f, 1e-6f);
        EXPECT_NEAR(EaseValue(e, 1.f), 1.f, 1e-6f);
        // The name decides which eases get the halfway check, so an in-out ease must keep the
        // InOut prefix to be covered.
        if (EaseName(e).starts_with("InOut") || e == Ease::Linear) {
            EXPECT_NEAR(EaseValue(e, 0.5f), 0.5f, 1e-6f);
        }
    }
}

TEST(Ease, OutAndInOutMirrorTheInCurve) {
    // Catches a wrong sign or a swapped branch in any one formula.
    const float times[] = {0.05f, 0.2f, 0.33f, 0.45f, 0.6f, 0.77f, 0.9f};
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(std::string(EaseName(f.in)));
        for (float t : times) {
            // For the quadratic at t = 0.2, this is 1 − 0.8² = 0.36.
            EXPECT_NEAR(EaseValue(f.out, t), 1.f - EaseValue(f.in, 1.f - t), 2e-5f) << "t=" << t;
            // The first half is the in curve at double speed and half height; the second half is
            // that turned around. For the quadratic, t = 0.2 gives 0.4² / 2 = 0.08 and t = 0.6
            // gives 1 − 0.8² / 2 = 0.68.
            const float inOut = t < 0.5f ? EaseValue(f.in, 2.f * t) / 2.f : 1.f - EaseValue(f.in, 2.f - 2.f * t) / 2.f;
            // Penner's in-out back and elastic use their own constants (1.525 overshoot, 4.5 period).
            if (f.in != Ease::InBack && f.in != Ease::InElastic) {
                EXPECT_NEAR(EaseValue(f.inOut, t), inOut, 2e-5f) << "t=" << t;
            }
        }
    }
}

TEST(Ease, HandComputedValues) {
    const struct {
        Ease ease;
        float t;
        float expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 1.f - std::cos(3.14159265f / 4.f)},
        {Ease::OutExpo, 0.5f, 1.f - 1.f / 32.f},
        {Ease::InExpo, 0.5f, 1.f / 32.f},
        {Ease::InCirc, 0.6f, 0.2f},                           // 1 - sqrt(1 - 0.36)
        {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},  // overshoots below zero
        {Ease::OutBack, 0.5f, 1.f - 2.70158f * 0.125f + 1.70158f * 0.25f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
        {Ease::OutElastic, 0.1f, 0.5f * std::sin((1.f - 0.75f) * 2.f * 3.14159265f / 3.f) + 1.f},
    };
    for (const auto& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
    // Back eases must leave the 0 to 1 range, so results may not be clamped: about −0.08 here and,
    // mirrored, 1.08 below.
    EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.f);
}

TEST(Ease, NamesRoundTrip) {
    for (int i = 0; i < kEaseCount; ++i) EXPECT_EQ(EaseFromName(EaseName(Ease(i))), Ease(i));
    // An unknown name gives no value, even when it merely extends a real one such as OutQuad.
    EXPECT_FALSE(EaseFromName("OutQuadratic").has_value());
}

}  // namespace
}  // namespace pf
