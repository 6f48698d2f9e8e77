/*
 * Checks animation clip data without an animator: sampling between keys, building a clip, mapping
 * a running time into it, and refusing one that cannot play. Most cases need nothing but a clip
 * held by value. The last test builds a small object tree and applies a clip to it, so that path
 * lookup and sampling are seen together. Expected values are worked out by hand or by std::fmod.
 */
#include "platform/anim/AnimationClipDef.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace pf {
namespace {

TEST(SampleKeys, InterpolatesBetweenKeysAndHoldsOutside) {
    struct Case {
        KeyInterp interp;
        float time;
        float expected;
    };
    // The smooth figures are s = 3u² − 2u³ over the segment. Time 0.125 is u = 0.25 of the first
    // half second, so s = 0.1875 − 0.03125 = 0.15625 and the value is 2 + 2 × 0.15625. A step key
    // holds 2 at 0.49 and gives way to 4 exactly at 0.5.
    const Case cases[] = {
        {KeyInterp::Linear, -1.f, 2.f},   {KeyInterp::Linear, 0.f, 2.f},    {KeyInterp::Linear, 0.25f, 3.f},
        {KeyInterp::Linear, 0.5f, 4.f},   {KeyInterp::Linear, 1.f, 6.f},    {KeyInterp::Linear, 9.f, 6.f},
        {KeyInterp::Smooth, 0.125f, 2.f + 2.f * 0.15625f},                  {KeyInterp::Smooth, 0.25f, 3.f},
        {KeyInterp::Smooth, 0.375f, 2.f + 2.f * 0.84375f},                  {KeyInterp::Step, 0.49f, 2.f},
        {KeyInterp::Step, 0.5f, 4.f},
    };
    for (const Case& c : cases) {
        // The interpolation of a key shapes the segment that leaves it; the second segment stays linear.
        const std::vector<ClipKey<float>> keys = {{0.f, 2.f, c.interp}, {0.5f, 4.f}, {1.f, 6.f}};
        EXPECT_NEAR(SampleKeys(keys, c.time), c.expected, 1e-5f) << int(c.interp) << " at " << c.time;
    }
    // No keys at all gives zero, and a lone key holds its value even before its own time.
    EXPECT_EQ(SampleKeys(std::vector<ClipKey<float>>{}, 0.3f), 0.f);
    EXPECT_EQ(SampleKeys(std::vector<ClipKey<float>>{{0.2f, 7.f}}, 0.f), 7.f);
    const std::vector<ClipKey<Vec4>> colour = {{0.f, Vec4(1, 0, 0, 1)}, {1.f, Vec4(0, 0, 1, 0)}};
    EXPECT_EQ(SampleKeys(colour, 0.5f), Vec4(0.5f, 0, 0.5f, 0.5f));
}

TEST(AnimationClip, BuildersSortKeysAndEventsAndGiveTheLength) {
    AnimationClipDef clip;
    clip.AddPosition({{1.f, Vec3(1)}, {0.f, Vec3(0)}, {0.5f, Vec3(5)}});
    clip.AddEvent(0.7f, nullptr).AddEvent(0.1f, nullptr).AddEvent(1.5f, nullptr);
    // The keys were given as 1, 0, 0.5, so index 1 holds the value 5 only if the builder sorted
    // them.
    EXPECT_EQ(clip.tracks[0].vec3Keys[1].value, Vec3(5));
    EXPECT_EQ(clip.events.front().time, 0.1f);
    EXPECT_EQ(clip.Length(), 1.5f);  // the last event
    EXPECT_TRUE(clip.Validate().empty());
    // An explicit length wins over the one derived from keys and events. Without looping, time 3
    // is held at 2; with looping, 4.5 wraps to 4.5 − 2 × 2 = 0.5.
    clip.length = 2.f;
    EXPECT_EQ(clip.Length(), 2.f);
    EXPECT_EQ(clip.ClipTime(3.f), 2.f);
    clip.loop = true;
    EXPECT_NEAR(clip.ClipTime(4.5f), 0.5f, 1e-6f);
}

// A looping clip's time is the state time wrapped by std::fmod, to the bit, however far it ran.
TEST(AnimationClip, LoopingClipTimeIsTheStateTimeWrappedExactly) {
    // The lengths include extremes: 1e20 divided by 1e-30 is beyond a float, so wrapping by a
    // float quotient cannot pass here.
    const float lengths[] = {1.f / 3.f, 0.1f, 0.7f, 1.f, 1.25f, 2.2f, 1e-3f, 37.5f, 1e-30f, 3e38f};
    std::vector<float> times = {0.f, 1e-7f, 0.1f, 0.3f, 1.f, 2.2f, 4.4f, 6.6f, 9.9f, 1000.f, 123456.7f,
                                1e7f, 3.3e8f, 1e20f, 3.4e38f};
    for (int i = 1; i < 3000; ++i) times.push_back(float(i) * 0.0166667f);  // a minute of frames
    for (float length : lengths) {
        AnimationClipDef clip;
        clip.length = length;
        clip.loop = true;
        // The list is not cleared between lengths, so later lengths also meet the multiples of the
        // earlier ones.
        for (int k = 1; k < 200; ++k) {  // whole loops and their neighbours, where a quotient rounds up
            const float whole = float(k) * length;
            times.push_back(whole);
            times.push_back(std::nextafter(whole, 0.f));
            times.push_back(std::nextafter(whole, 1e38f));
        }
        for (float t : times) {
            // A time equal to the length is already wrapped: it gives 0, not the end of the clip.
            const float expected = t < length ? t : std::fmod(t, length);
            const float got = clip.ClipTime(t);
            // Bits are compared because float equality would let 0 and −0 pass as the same.
            EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(expected)) << t << " by " << length;
        }
    }
}

TEST(AnimationClip, ValidateNamesWhatCannotPlay) {
    struct Case {
        void (*make)(AnimationClipDef&);
        const char* expected;
    };
    // The two order cases assign keys and events directly, because the builders would sort them
    // and hide the mistake.
    const Case cases[] = {
        {[](AnimationClipDef& c) { c.tracks.push_back({}); c.tracks[0].vec3Keys = {{1.f, Vec3(0)}, {0.f, Vec3(1)}}; },
         "track 0: keys are not in time order"},
        {[](AnimationClipDef& c) { c.AddFloat(nullptr, {{0.f, 1.f}}, "Body"); }, "track 0 (\"Body\"): float track without a setter"},
        {[](AnimationClipDef& c) { c.AddColor(nullptr, {{0.f, Vec4(1)}}); }, "colour track without a setter"},
        {[](AnimationClipDef& c) { c.AddFunction(nullptr); }, "function track without a function"},
        {[](AnimationClipDef& c) { c.events = {{0.5f, nullptr}, {0.1f, nullptr}}; }, "events are not in time order"},
        {[](AnimationClipDef& c) { c.AddEvent(-1.f, nullptr); }, "an event time is below 0"},
        {[](AnimationClipDef& c) { c.length = -2.f; }, "length must be 0 or more"},
    };
    for (const Case& c : cases) {
        AnimationClipDef clip;
        clip.name = "bad";
        c.make(clip);
        const std::string problem = clip.Validate();
        // The message has to name the clip as well as the fault.
        EXPECT_NE(problem.find("clip \"bad\""), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
    }
}

TEST(AnimationClip, ApplyWritesTransformsOfTheObjectAndItsChildren) {
    Engine engine;
    HeadlessBackend backend{engine};
    GameObject* root = GameObject::Create("root");
    GameObject* arm = GameObject::Create("Arm", GameObject::Create("Body", root->GetTransform())->GetTransform());
    // The setter writes −2 when it is handed the wrong object, so the final check covers the path
    // lookup as well as the value.
    float written = -1.f;
    AnimationClipDef clip;
    clip.AddPosition({{0.f, Vec3(0)}, {1.f, Vec3(2, 0, 0)}})
        .AddRotation({{0.f, Vec3(0)}, {1.f, Vec3(0, 0, 360)}}, "Body/Arm")
        .AddScale({{0.f, Vec3(1)}, {1.f, Vec3(3)}}, "Body")
        .AddFloat([&](GameObject* target, float v) { written = target == arm ? v : -2.f; }, {{0.f, 0.f}, {1.f, 10.f}},
                  "Body/Arm")
        .AddPosition({{0.f, Vec3(9)}}, "Missing");  // a path that finds nothing is skipped
    clip.Apply(root, 0.25f);
    EXPECT_NEAR(root->GetTransform()->LocalPosition().x, 0.5f, 1e-6f);
    // A quarter of 360 is 90, which holds only if the Euler angles themselves are interpolated: as
    // rotations, 0 and 360 degrees are the same and nothing would turn.
    EXPECT_NEAR(arm->GetTransform()->LocalEuler().z, 90.f, 1e-3f);
    EXPECT_NEAR(root->GetTransform()->Find("Body")->LocalScale().y, 1.5f, 1e-6f);
    EXPECT_NEAR(written, 2.5f, 1e-6f);
}

}  // namespace
}  // namespace pf
