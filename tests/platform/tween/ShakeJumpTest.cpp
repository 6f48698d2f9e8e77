/*
 * Checks jump and shake tweens, whose motion is added on top of a start value or a straight
 * travel. The jump is compared with exact points of its parabola by seeking. Shakes draw on the
 * shared random generator, so they are seeded first, stepped frame by frame and judged by their
 * bounds, their repeatability and their return to the start.
 */
#include "TweenFixture.h"

#include "platform/core/Random.h"

#include <glm/gtc/quaternion.hpp>

namespace pf {
namespace {

TEST_F(TweenTest, JumpAddsArcsToTheTravel) {
    Transform* t = Node({0, 1, 0});
    // Two hops of height 2 in one second: x is 8 times the time, and each hop fills half a second.
    const TweenHandle h = Tween::Jump(t, {8, 1, 0}, 2.f, 2, 1.f).SetEase(Ease::Linear);
    const struct {
        float time;
        Vec3 expected;
    } cases[] = {
        {0.125f, {1, 1 + 2 * 0.75f, 0}},  // a quarter into the first hop: 4·s·(1−s) = 0.75
        {0.25f, {2, 3, 0}},               // top of the first hop
        {0.5f, {4, 1, 0}},                // landed between hops
        {0.75f, {6, 3, 0}},
        {1.f, {8, 1, 0}},
    };
    for (const auto& c : cases) {
        h.Goto(c.time);
        ExpectNear(t->Position(), c.expected);
    }
}

// Records shake offsets so that runs can be compared. Each run uses a new node, leaving the seed
// as the only input that differs.
class ShakeTest : public TweenTest {
protected:
    // Offsets from the start, one per frame, of a camera-style shake started after `seed`.
    std::vector<Vec3> Shake(uint64_t seed) {
        Transform* t = Node(kStart);
        // Seeding comes right before the tween is made, so nothing else draws random numbers in
        // between.
        Random::Seed(seed);
        std::vector<Vec3> track;
        Tween::ShakePosition(t, 0.5f, 0.42f, 10, 90.f, true).OnUpdate([&] { track.push_back(t->LocalPosition() - kStart); });
        // The shake lasts 30 frames; running 40 ends it before `track`, which its callback refers
        // to, goes out of scope.
        Frames(40);
        EXPECT_EQ(t->LocalPosition(), kStart);  // back where it started
        return track;
    }
    static constexpr Vec3 kStart{1, 2, 3};
};

TEST_F(ShakeTest, SeededShakeRepeatsExactly) {
    const std::vector<Vec3> first = Shake(42);
    const std::vector<Vec3> again = Shake(42);
    const std::vector<Vec3> other = Shake(7);
    // Two empty tracks would also compare equal, so the length is checked first.
    ASSERT_GE(first.size(), 30u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST_F(ShakeTest, StaysWithinItsStrengthAndFades) {
    const std::vector<Vec3> track = Shake(3);
    const size_t third = track.size() / 3;
    float early = 0.f, late = 0.f;
    for (size_t i = 0; i < track.size(); ++i) {
        const float r = glm::length(track[i]);
        EXPECT_LE(r, 0.42f * 1.7321f + 1e-5f);  // per-axis strength: at most the cube's corner
        if (i < third) early = std::max(early, r);
        else if (i >= 2 * third) late = std::max(late, r);
    }
    // Without this lower bound, a shake that hardly moves could still pass as fading.
    EXPECT_GT(early, 0.1f);
    EXPECT_LT(late, early);
}

TEST_F(TweenTest, RotationAndScaleShakesReturnToTheirStart) {
    Transform* t = Node();
    t->SetLocalEuler({0, 30, 0});
    t->SetLocalScale({2, 2, 2});
    const Quat rotation = t->LocalRotation();
    Random::Seed(5);
    float maxAngle = 0.f;
    Tween::ShakeRotation(t, 0.4f, 20.f).OnUpdate([&] {
        maxAngle = std::max(maxAngle, glm::degrees(glm::angle(glm::inverse(rotation) * t->LocalRotation())));
    });
    Tween::ShakeScale(t, 0.4f, 0.5f, 10, 90.f, false);
    Frames(30);
    EXPECT_GT(maxAngle, 2.f);
    // No absolute value here: the quaternion must come back with its original sign too.
    EXPECT_NEAR(glm::dot(t->LocalRotation(), rotation), 1.f, 1e-6f);
    ExpectNear(t->LocalScale(), {2, 2, 2}, 0.f);
}

}  // namespace
}  // namespace pf
