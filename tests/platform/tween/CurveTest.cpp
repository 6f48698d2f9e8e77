/*
 * Checks keyframe curves and colour gradients, both when built in code and when parsed from JSON.
 * Expected values are worked out by hand from the Hermite formula or from linear blends, then
 * compared with what Evaluate returns inside, at and beyond the keys. The parsing tests feed in
 * broken text and require an error that names the exact field, since that message is what leads an
 * author to the mistake. The tests share no state, so they can run in any order.
 */
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pf {
namespace {

TEST(AnimationCurve, HermiteBetweenKeys) {
    // Tangents are slopes per unit of time; the segment spans 2 units, so they count double.
    const AnimationCurve curve({{0.f, 0.f, 0.f, 2.f}, {2.f, 1.f, -1.f, 0.f}, {3.f, 3.f, 0.f, 0.f}});
    // At time 0.5, s is 0.5 / 2 = 0.25. The out tangent gives 0.140625 · 4 = 0.5625, the end value
    // 0.15625 and the in tangent −0.046875 · −2 = 0.09375, which add up to 0.8125.
    const struct {
        float time;
        float expected;
    } cases[] = {
        {0.f, 0.f},
        {0.5f, 0.8125f},  // s = 0.25: h10·2·2 + h01·1 + h11·2·(−1)
        {1.f, 1.25f},     // s = 0.5: 0.125·4 + 0.5 + (−0.125)·(−2)
        {2.f, 1.f},
        {2.5f, 2.f},      // flat tangents on both sides of the second segment: halfway in value
        {3.f, 3.f},
    };
    for (const auto& c : cases) EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f) << "t=" << c.time;
}

TEST(AnimationCurve, HoldsEndValuesOutsideItsKeys) {
    // Steep inner tangents expose extrapolation: the segment's cubic continued back to time 0
    // would give −8.5 instead of the held 2. The comparisons are exact because a held value needs
    // no arithmetic.
    const AnimationCurve curve({{0.5f, 2.f, 0.f, 5.f}, {1.5f, -1.f, 5.f, 0.f}});
    EXPECT_EQ(curve.Evaluate(-10.f), 2.f);
    EXPECT_EQ(curve.Evaluate(0.f), 2.f);
    EXPECT_EQ(curve.Evaluate(1.6f), -1.f);
    EXPECT_EQ(curve.Evaluate(100.f), -1.f);
    // A curve without keys reads 0, and one with a single key is constant.
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.f);
    EXPECT_EQ(AnimationCurve({{1.f, 7.f, 0.f, 0.f}}).Evaluate(0.f), 7.f);
}

TEST(AnimationCurve, NotANumberReadsAsTheStart) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN fails each ordered comparison, so a key search can end up anywhere. The three keys have
    // different values (2, 4, −1), which shows where it landed; only the first is accepted.
    const AnimationCurve curve({{0.5f, 2.f, 0.f, 5.f}, {1.f, 4.f, 0.f, 0.f}, {1.5f, -1.f, 5.f, 0.f}});
    EXPECT_EQ(curve.Evaluate(nan), 2.f);
    EXPECT_EQ(AnimationCurve({{1.f, 7.f, 0.f, 0.f}}).Evaluate(nan), 7.f);
}

TEST(AnimationCurve, ShapesAndSteps) {
    EXPECT_NEAR(AnimationCurve::Linear(0.f, 0.f, 2.f, 4.f).Evaluate(0.5f), 1.f, 1e-6f);
    // The smooth step 3s² − 2s³ at 0.25 is 0.1875 − 0.03125 = 0.15625.
    EXPECT_NEAR(AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f).Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_EQ(AnimationCurve::Constant(0.f, 1.f, 3.f).Evaluate(0.4f), 3.f);
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent marks a step: the left value holds until the next key's exact time. Put
    // through the Hermite formula, it would give infinity or NaN instead.
    const AnimationCurve step({{0.f, 1.f, 0.f, inf}, {1.f, 5.f, 0.f, 0.f}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.f);
    EXPECT_EQ(step.Evaluate(1.f), 5.f);
    AnimationCurve added;
    added.AddKey({1.f, 10.f, 0.f, 0.f});
    added.AddKey({0.f, 0.f, 0.f, 0.f});
    // Keys were added latest first, so a front time of 0 shows that AddKey keeps them ordered by
    // time.
    EXPECT_EQ(added.Keys().front().time, 0.f);
}

TEST(AnimationCurve, LoadsFromJson) {
    std::string error;
    const auto curve = AnimationCurve::Parse(
        R"({"keys":[{"time":0,"value":0,"inTangent":0,"outTangent":2},{"time":2,"value":1,"inTangent":-1}]})", error);
    ASSERT_TRUE(curve) << error;
    ASSERT_EQ(curve->Keys().size(), 2u);
    EXPECT_EQ(curve->Keys()[1].outTangent, 0.f);  // left out: flat
    // Same first segment as in HermiteBetweenKeys, so the parsed tangents must lead to the same
    // value.
    EXPECT_NEAR(curve->Evaluate(0.5f), 0.8125f, 1e-5f);
}

TEST(AnimationCurve, MalformedJsonNamesTheField) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"{keys:", "not valid JSON"},
        {"[]", "expected an object with \"keys\""},
        {R"({"keys":3})", "keys: expected an array"},
        {R"({"keys":[]})", "keys: expected at least one keyframe"},
        {R"({"keys":[5]})", "keys[0]: expected an object"},
        {R"({"keys":[{"time":0}]})", "keys[0].value: missing; expected a number"},
        {R"({"keys":[{"time":0,"value":0},{"time":1,"value":"high"}]})", "keys[1].value: expected a number, got \"high\""},
        {R"({"keys":[{"time":0,"value":0,"inTangent":null}]})", "keys[0].inTangent: expected a number"},
        {R"({"keys":[{"time":1,"value":0},{"time":0.5,"value":1}]})", "keys[1].time: expected a time not before keys[0]"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case keeps an earlier message from satisfying a later check.
        std::string error;
        EXPECT_FALSE(AnimationCurve::Parse(c.text, error)) << c.text;
        // Only a part of the message has to match, so text around it may change but the field path
        // and the reason may not.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}

void ExpectColor(const Vec4& got, const Vec4& expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], expected[i], 1e-5f) << "component " << i;
}

TEST(Gradient, BlendsColourAndAlphaKeysSeparately) {
    // Keys are written value first, then time, and the two lists have different times. At 0.25 the
    // colour is halfway from red to green, while alpha is 1 − 0.05 / 0.4 = 0.875.
    const Gradient g({{Vec3(1, 0, 0), 0.f}, {Vec3(0, 1, 0), 0.5f}, {Vec3(0, 0, 1), 1.f}}, {{1.f, 0.2f}, {0.f, 0.6f}});
    ExpectColor(g.Evaluate(0.f), {1, 0, 0, 1});
    ExpectColor(g.Evaluate(0.25f), {0.5f, 0.5f, 0, 0.875f});
    ExpectColor(g.Evaluate(0.75f), {0, 0.5f, 0.5f, 0});
    ExpectColor(g.Evaluate(-1.f), {1, 0, 0, 1});
    ExpectColor(g.Evaluate(2.f), {0, 0, 1, 0});
    // Without keys the gradient is opaque white.
    ExpectColor(Gradient().Evaluate(0.3f), {1, 1, 1, 1});
    ExpectColor(Gradient::TwoColor({0, 0, 0, 0}, {1, 1, 1, 1}).Evaluate(0.3f), {0.3f, 0.3f, 0.3f, 0.3f});
}

TEST(Gradient, NotANumberReadsAsTheStart) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Neither list begins at time 0, so the expected result is the first key of each list: red
    // from 0.1 and alpha 0.3 from 0.2.
    const Gradient g({{Vec3(1, 0, 0), 0.1f}, {Vec3(0, 1, 0), 0.5f}, {Vec3(0, 0, 1), 0.9f}}, {{0.3f, 0.2f}, {0.9f, 0.6f}});
    ExpectColor(g.Evaluate(nan), {1, 0, 0, 0.3f});
}

TEST(Gradient, LoadsFromJson) {
    std::string error;
    const auto g = Gradient::Parse(R"({"colorKeys":[{"time":0,"color":[0,0,1]},{"time":1,"color":"#FF8000"}],
                                       "alphaKeys":[{"time":0,"alpha":0.5}]})", error);
    ASSERT_TRUE(g) << error;
    // Hex 80 is 128, hence 128/255 for green. The single alpha key applies at any time.
    ExpectColor(g->Evaluate(1.f), {1.f, 128.f / 255.f, 0.f, 0.5f});
    ExpectColor(g->Evaluate(0.5f), {0.5f, 64.f / 255.f, 0.5f, 0.5f});
}

TEST(Gradient, MalformedJsonNamesTheField) {
    // Colour keys are checked before alpha keys, and an empty colour list is no error in itself:
    // the complaint moves on to alphaKeys. Unlike curve keys, gradient times must lie within 0 to
    // 1.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"nope", "not valid JSON"},
        {R"({"alphaKeys":[]})", "colorKeys: expected an array"},
        {R"({"colorKeys":[]})", "alphaKeys: expected an array"},
        {R"({"colorKeys":[{"time":0}],"alphaKeys":[]})", "colorKeys[0].color: expected [r, g, b] in 0..1 or \"#RRGGBB\", missing"},
        {R"({"colorKeys":[{"time":0,"color":"#GG0000"}],"alphaKeys":[]})", "colorKeys[0].color: expected"},
        {R"({"colorKeys":[{"time":0,"color":[1,0]}],"alphaKeys":[]})", "colorKeys[0].color: expected"},
        {R"({"colorKeys":[{"time":0,"color":[2,0,0]}],"alphaKeys":[]})", "colorKeys[0].color: expected"},
        {R"({"colorKeys":[{"time":1.5,"color":[1,0,0]}],"alphaKeys":[]})", "colorKeys[0].time: expected a number from 0 to 1"},
        {R"({"colorKeys":[],"alphaKeys":[{"time":0.5,"alpha":1},{"time":0.2,"alpha":1}]})", "alphaKeys[1].time: expected a time not before"},
        {R"({"colorKeys":[],"alphaKeys":[{"time":0,"alpha":3}]})", "alphaKeys[0].alpha: expected a number from 0 to 1"},
        {R"({"colorKeys":[],"alphaKeys":[{"time":0}]})", "alphaKeys[0].alpha: missing"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Gradient::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}

}  // namespace
}  // namespace pf
