#include "platform/tween/Path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace pf {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Smallest distance from `point` to the path, sampled finely.
float DistanceToPath(const Path& path, const Vec3& point) {
    float best = 1e9f;
    for (int i = 0; i <= 4000; ++i) best = std::min(best, glm::length(path.PointAt(float(i) / 4000.f) - point));
    return best;
}

TEST(Path, StraightSegmentsAreMeasuredExactly) {
    Path path;
    const std::vector<Vec3> points = {{0, 0, 10}, {10, 0, 10}};
    ASSERT_TRUE(path.Build(PathType::Linear, {0, 0, 0}, points, 10));
    EXPECT_FLOAT_EQ(path.Length(), 20.f);
    ExpectNear(path.PointAt(0.25f), {0, 0, 5});
    ExpectNear(path.PointAt(0.5f), {0, 0, 10});
    ExpectNear(path.PointAt(0.75f), {5, 0, 10});
    ExpectNear(path.PointAt(1.5f), {10, 0, 10});  // clamped
    ExpectNear(path.PointAt(-1.f), {0, 0, 0});
}

TEST(Path, SplinesPassThroughTheirWaypoints) {
    const Vec3 start{1, 0, -2};
    const std::vector<Vec3> catmull = {{0, 0, 5}, {4, 2, 9}, {-3, 1, 14}, {0, 0, 20}};
    // Bézier: (end, control out, control in) per segment.
    const std::vector<Vec3> bezier = {{0, 0, 10}, {3, 0, 2}, {3, 0, 8}, {6, 3, 20}, {-3, 0, 12}, {6, 0, 16}};
    const struct {
        PathType type;
        const std::vector<Vec3>* points;
        std::vector<Vec3> knots;
    } cases[] = {
        {PathType::CatmullRom, &catmull, {start, catmull[0], catmull[1], catmull[2], catmull[3]}},
        {PathType::CubicBezier, &bezier, {start, bezier[0], bezier[3]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        Path path;
        ASSERT_TRUE(path.Build(c.type, start, *c.points, 30));
        ASSERT_EQ(path.SegmentCount() + 1, int(c.knots.size()));
        for (size_t i = 0; i < c.knots.size(); ++i) {
            ExpectNear(path.Knot(int(i)), c.knots[i]);
            EXPECT_LT(DistanceToPath(path, c.knots[i]), 0.02f) << "knot " << i;
        }
        ExpectNear(path.PointAt(0.f), start);
        ExpectNear(path.PointAt(1.f), c.knots.back());
    }
}

TEST(Path, BezierTakesEndThenControlOutThenControlIn) {
    // Symmetric segment: its arc-length midpoint is the parameter midpoint (P0 + 3P1 + 3P2 + P3) / 8
    // with P1 = control out (0, 5, 0) and P2 = control in (10, 5, 0). Any other reading of the
    // three points puts the middle elsewhere.
    Path path;
    const std::vector<Vec3> points = {{10, 0, 0}, {0, 5, 0}, {10, 5, 0}};
    ASSERT_TRUE(path.Build(PathType::CubicBezier, {0, 0, 0}, points, 30));
    ExpectNear(path.PointAt(0.5f), {5, 3.75f, 0}, 1e-3f);
    // Leaving the start towards the out control: straight up first.
    const Vec3 early = path.PointAt(0.01f);
    EXPECT_GT(early.y, 5.f * early.x);
}

TEST(Path, EqualPercentagesCoverEqualArcLength) {
    // Waypoints on a wide arc, bunched at one end: a parameter walk would crawl there, an
    // arc-length walk does not.
    Path path;
    std::vector<Vec3> points;
    for (float degrees : {3.f, 6.f, 9.f, 40.f, 90.f}) {
        const float a = glm::radians(degrees);
        points.push_back({20.f - 20.f * std::cos(a), 0.f, 20.f * std::sin(a)});
    }
    ASSERT_TRUE(path.Build(PathType::CatmullRom, {0, 0, 0}, points, 30));
    const int steps = 100;
    const float expected = path.Length() / float(steps);
    for (int i = 0; i < steps; ++i) {
        const float step = glm::length(path.PointAt(float(i + 1) / float(steps)) - path.PointAt(float(i) / float(steps)));
        EXPECT_NEAR(step, expected, expected * 0.03f) << "step " << i;
    }
}

TEST(Path, ResolutionRefinesTheLength) {
    // A quarter circle of radius 10 as one Bézier segment (control length 0.5523 r): 15.708 long.
    const float k = 5.523f;
    const std::vector<Vec3> points = {{10, 0, 10}, {k, 0, 0}, {10, 0, 10 - k}};
    Path coarse, fine;
    ASSERT_TRUE(coarse.Build(PathType::CubicBezier, {0, 0, 0}, points, 2));
    ASSERT_TRUE(fine.Build(PathType::CubicBezier, {0, 0, 0}, points, 30));
    EXPECT_NEAR(fine.Length(), 15.708f, 0.02f);
    EXPECT_LT(coarse.Length(), fine.Length() - 0.05f);  // chords cut the corner
}

TEST(Path, RejectsWaypointsThatDoNotFitTheType) {
    EXPECT_NE(Path::CheckLayout(PathType::CatmullRom, 0), "");
    EXPECT_NE(Path::CheckLayout(PathType::CubicBezier, 4).find("three waypoints per segment"), std::string::npos);
    EXPECT_EQ(Path::CheckLayout(PathType::CubicBezier, 6), "");
    Path path;
    const std::vector<Vec3> four(4, Vec3(1.f));
    EXPECT_FALSE(path.Build(PathType::CubicBezier, {0, 0, 0}, four));
    EXPECT_TRUE(path.Empty());
}

TEST(Path, CarriedUpStaysUprightOnFlatCurvesAndTurnsOverInALoop) {
    Path flat;
    const std::vector<Vec3> bend = {{0, 0, 10}, {10, 0, 20}, {20, 0, 10}};
    ASSERT_TRUE(flat.Build(PathType::CatmullRom, {0, 0, 0}, bend, 20));
    for (float p : {0.f, 0.3f, 0.6f, 1.f}) ExpectNear(flat.UpAt(p), {0, 1, 0}, 1e-3f);

    // A vertical loop: forward, up and over, travelling back at the top.
    std::vector<Vec3> loop;
    for (int i = 1; i <= 16; ++i) {
        const float a = float(i) / 16.f * 2.f * 3.14159265f;
        loop.push_back({0.f, 10.f - 10.f * std::cos(a), 10.f * std::sin(a)});
    }
    Path vertical;
    ASSERT_TRUE(vertical.Build(PathType::CatmullRom, {0, 0, 0}, loop, 20));
    EXPECT_GT(glm::dot(vertical.UpAt(0.5f), Vec3(0, -1, 0)), 0.95f);  // upside down at the top
    EXPECT_GT(glm::dot(vertical.UpAt(0.25f), Vec3(0, 0, -1)), 0.95f);  // facing the centre on the way up
}

// Where a lookup starts its search (either remembered place, in any order) never changes the
// answer: each one equals the answer of a path that has looked nothing up before.
TEST(Path, LookupsAnswerTheSameWhateverTheyRememberedBefore) {
    const std::vector<Vec3> bezier = {{0, 0, 10}, {3, 0, 2}, {3, 0, 8}, {6, 3, 20}, {-3, 0, 12}, {6, 0, 16}};
    // Duplicated points give spans of no length, which a remembered place must not stop at.
    const std::vector<Vec3> linear = {{0, 0, 5}, {0, 0, 5}, {4, 0, 5}, {4, 0, 5}, {4, 2, 9}};
    struct Case {
        PathType type;
        const std::vector<Vec3>* points;
    };
    for (const Case& c : {Case{PathType::CubicBezier, &bezier}, Case{PathType::Linear, &linear}}) {
        Path walked;
        ASSERT_TRUE(walked.Build(c.type, {0, 0, 0}, *c.points, 7));
        for (int i = 0; i <= 300; ++i) {
            // A walk forward, its look-ahead and a jump back now and then, as tweens ask.
            const float p = float(i % 97 == 0 ? 300 - i : i) / 300.f;
            const float ahead = std::min(p + 0.01f, 1.f);
            for (const auto& [percentage, hint] : {std::pair{p, 0}, std::pair{ahead, 1}, std::pair{p, 1}}) {
                Path fresh;
                ASSERT_TRUE(fresh.Build(c.type, {0, 0, 0}, *c.points, 7));
                const Vec3 point = walked.PointAt(percentage, hint);
                const Vec3 up = walked.UpAt(percentage, 1 - hint);
                EXPECT_EQ(point, fresh.PointAt(percentage)) << percentage;
                EXPECT_EQ(up, fresh.UpAt(percentage)) << percentage;
            }
        }
    }
}

}  // namespace
}  // namespace pf
