/*
 * Drives tweens along waypoint paths and checks their timing, shape and facing. A path runs from
 * the node's own position through the given points, so where the node stands is part of the
 * geometry. A test builds a tween, then either steps 1/60 s frames or seeks with Goto, and
 * compares the transform with values worked out by hand. Linear ease is set where a position or
 * speed is predicted from the clock.
 */
#include "TweenFixture.h"

#include <cmath>

namespace pf {
namespace {

float AngleBetween(const Vec3& a, const Vec3& b) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp. A zero-length input would still give NaN from normalize, so callers must
    // filter it out.
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.f, 1.f)));
}

TEST_F(TweenTest, SpeedBasedPathReportsItsSpeedUntilItStartsThenTakesLengthOverSpeed) {
    Transform* t = Node();
    // The node stands at the origin, so the length is 10 to the first point plus 10 to the second.
    const std::vector<Vec3> points = {{0, 0, 10}, {10, 0, 10}};  // 20 long
    int completes = 0;
    const TweenHandle h = Tween::Path(t, points, 10.f, PathType::Linear)
                              .SetSpeedBased()
                              .SetEase(Ease::Linear)
                              .OnComplete([&] { ++completes; });
    EXPECT_EQ(h.Duration(), 10.f);  // the speed, until the first update
    EXPECT_FLOAT_EQ(h.PathLength(), 20.f);
    Frames(1);
    EXPECT_FLOAT_EQ(h.Duration(), 2.f);
    ExpectNear(t->Position(), {0, 0, 10.f * kFrame}, 1e-4f);  // 10 units a second
    // 20 units at 10 a second take 120 frames. This stops at frame 119, and the next two go one
    // past the end to absorb rounding.
    Frames(118);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(completes, 0);
    Frames(2);
    EXPECT_EQ(completes, 1);
    ExpectNear(t->Position(), {10, 0, 10});
}

TEST_F(TweenTest, SpeedBasedSplineDurationFollowsItsLength) {
    Transform* t = Node();
    const std::vector<Vec3> points = {{3, 0, 10}, {-2, 1, 20}, {0, 0, 30}};
    const TweenHandle h = Tween::Path(t, points, 15.f, PathType::CatmullRom).SetSpeedBased().SetEase(Ease::Linear);
    Frames(1);
    // The start and the last point are already 30 apart in a straight line, and the side points
    // can only lengthen the curve.
    EXPECT_GT(h.PathLength(), 30.f);
    EXPECT_NEAR(h.Duration(), h.PathLength() / 15.f, 1e-5f);
    // Constant speed: every frame covers the same stretch.
    Vec3 last = t->Position();
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        EXPECT_NEAR(glm::length(t->Position() - last), 15.f * kFrame, 0.01f) << "frame " << i;
        last = t->Position();
    }
}

TEST_F(TweenTest, SplineTweensPassThroughTheirWaypoints) {
    const std::vector<Vec3> catmull = {{0, 0, 5}, {4, 2, 9}, {-3, 1, 14}, {0, 0, 20}};
    // Cubic points come in threes: a waypoint, the control leaving the previous waypoint, then the
    // control arriving at this one. So only indices 0 and 3 lie on the curve.
    const std::vector<Vec3> bezier = {{0, 0, 10}, {3, 0, 2}, {3, 0, 8}, {6, 3, 20}, {-3, 0, 12}, {6, 0, 16}};
    const struct {
        PathType type;
        const std::vector<Vec3>* points;
        std::vector<Vec3> through;
    } cases[] = {
        {PathType::CatmullRom, &catmull, catmull},
        {PathType::CubicBezier, &bezier, {bezier[0], bezier[3]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        Transform* t = Node({1, 0, -2});
        std::vector<float> closest(c.through.size(), 1e9f);
        const float speed = 6.f;
        Tween::Path(t, *c.points, speed, c.type, 30).SetSpeedBased().SetEase(Ease::Linear).OnUpdate([&] {
            for (size_t i = 0; i < c.through.size(); ++i)
                closest[i] = std::min(closest[i], glm::length(t->Position() - c.through[i]));
        });
        // 480 frames at 6 units a second allow 48 units, more than either path needs. The tween
        // therefore ends inside this iteration, while the locals its callback refers to still
        // exist.
        Frames(60 * 8);
        // Samples lie one frame's travel apart, 6 / 60 = 0.1 units, so a waypoint on the path
        // can't be farther than that from the nearest one.
        for (size_t i = 0; i < closest.size(); ++i) EXPECT_LT(closest[i], speed * kFrame) << "waypoint " << i;
        ExpectNear(t->Position(), c.through.back());
    }
}

TEST_F(TweenTest, PathStartsWhereTheNodeIsWhenTheTweenStarts) {
    Transform* t = Node({0, 0, 0});
    const std::vector<Vec3> points = {{10, 0, 0}, {0, 5, 0}, {10, 5, 0}};
    const TweenHandle h = Tween::Path(t, points, 1.f, PathType::CubicBezier).SetEase(Ease::Linear).SetDelay(0.1f);
    // Before the start, the path is measured from the position at creation.
    ExpectNear(h.PathPoint(0.f), {0, 0, 0});
    t->SetPosition({-4, 0, 0});  // after creation, during the delay
    Frames(4);
    // The delay lasts 6 frames, so frame 7 is the first that moves the node, and the path has been
    // rebuilt from (-4, 0, 0) by then.
    Frames(3);
    ExpectNear(h.PathPoint(0.f), {-4, 0, 0});
    // The first segment leaves the new start towards the out control (0, 5, 0).
    EXPECT_GT(t->Position().y, 0.f);
    EXPECT_LT(t->Position().x, 0.f);
    Frames(60);
    ExpectNear(t->Position(), {10, 0, 0});
}

TEST_F(TweenTest, LookAheadOnAStraightPathFacesAlongIt) {
    for (bool stableRoll : {false, true}) {
        SCOPED_TRACE(stableRoll);
        Transform* t = Node();
        const std::vector<Vec3> points = {{10, 0, 0}, {20, 0, 0}};
        const TweenHandle h = Tween::Path(t, points, 1.f, PathType::CatmullRom).SetLookAhead(0.01f, stableRoll);
        // The ends matter most: at time 1 no path is left to look ahead to, yet the direction must
        // hold.
        for (float time : {0.f, 0.3f, 0.7f, 1.f}) {
            h.Goto(time);
            ExpectNear(t->Forward(), {1, 0, 0}, 1e-3f);
            ExpectNear(t->Up(), {0, 1, 0}, 1e-3f);
        }
    }
}

TEST_F(TweenTest, LookAheadOnAFlatCurveFollowsTheTurnAndStaysUpright) {
    for (bool stableRoll : {false, true}) {
        SCOPED_TRACE(stableRoll);
        Transform* t = Node();
        const std::vector<Vec3> points = {{0, 0, 10}, {10, 0, 20}, {20, 0, 20}, {30, 0, 10}};
        Vec3 last = t->Position();
        float worst = 0.f;
        Tween::Path(t, points, 2.f, PathType::CatmullRom, 20).SetEase(Ease::Linear).SetLookAhead(0.01f, stableRoll).OnUpdate([&] {
            const Vec3 moved = t->Position() - last;
            // A step close to zero has no usable direction and would turn the angle into NaN.
            if (glm::length(moved) > 1e-4f) worst = std::max(worst, AngleBetween(t->Forward(), moved));
            EXPECT_NEAR(glm::dot(t->Up(), Vec3(0, 1, 0)), 1.f, 1e-3f);
            last = t->Position();
        });
        Frames(121);
        EXPECT_LT(worst, 6.f);  // facing the way it travels (the look-ahead leads by a little)
    }
}

TEST_F(TweenTest, StableRollCarriesTheUpVectorOverALoopWhileDefaultKeepsWorldUp) {
    std::vector<Vec3> loop;
    for (int i = 1; i <= 16; ++i) {
        // A circle of radius 10 around (0, 10, 0). Angle 0 is the origin, where the node already
        // stands, so the points begin at i = 1; i = 8 is the top, (0, 20, 0).
        const float a = float(i) / 16.f * 2.f * 3.14159265f;
        loop.push_back({0.f, 10.f - 10.f * std::cos(a), 10.f * std::sin(a)});
    }
    const struct {
        bool stableRoll;
        Vec3 upAtTop;
    } cases[] = {{true, {0, -1, 0}}, {false, {0, 1, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stableRoll);
        Transform* t = Node();
        const TweenHandle h = Tween::Path(t, loop, 1.f, PathType::CatmullRom, 20).SetEase(Ease::Linear).SetLookAhead(0.01f, c.stableRoll);
        h.Goto(0.5f);
        ExpectNear(t->Position(), {0, 20, 0}, 0.05f);
        EXPECT_GT(glm::dot(t->Forward(), Vec3(0, 0, -1)), 0.99f);  // travelling back over the top
        EXPECT_GT(glm::dot(t->Up(), c.upAtTop), 0.99f);
        // Seeking backwards must not keep the roll gained at the top. A tenth of the loop is 36
        // degrees, which leaves an up component of about cos 36° = 0.81.
        h.Goto(0.1f);
        EXPECT_GT(glm::dot(t->Up(), Vec3(0, 1, 0)), 0.5f);  // both start upright
    }
}

TEST_F(TweenTest, NegativeRateRollsAPathBackToItsStart) {
    Transform* t = Node({0, 0, 0});
    const std::vector<Vec3> points = {{0, 0, 10}, {5, 0, 20}, {0, 0, 30}};
    const TweenHandle h = Tween::Path(t, points, 15.f, PathType::CatmullRom).SetSpeedBased().SetEase(Ease::Linear).SetLookAhead(0.01f);
    Frames(30);
    const float z = t->Position().z;
    // Half a second at speed 15 has covered 7.5 units. The reverse rate takes back 0.35 a frame,
    // so 5 frames undo 1.75 and the 60 after them reach the start with time to spare.
    h.SetTimeScale(-1.4f);
    Frames(5);
    EXPECT_LT(t->Position().z, z);
    EXPECT_GT(glm::dot(t->Forward(), Vec3(0, 0, 1)), 0.9f);  // rolls backwards, still facing ahead
    Frames(60);
    ExpectNear(t->Position(), {0, 0, 0});
    EXPECT_TRUE(h.IsActive());
    h.SetTimeScale(1.f);
    // Held at the start, not killed: 10 frames forward travel 2.5 units again.
    Frames(10);
    EXPECT_GT(t->Position().z, 1.f);
}

}  // namespace
}  // namespace pf
