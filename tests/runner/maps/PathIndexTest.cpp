// The indexed nearest-place search answers exactly as the plain scan over every segment: the same
// segment (the first of equally near ones), the same along, side and offset to the last bit.
#include "runner/maps/PathIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using pf::Vec3;

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

SegmentPlace PlainNearest(const PathSamples& path, const Vec3& point, size_t from, size_t to) {
    SegmentPlace best;
    best.segment = from;
    for (size_t i = from; i < to; ++i)
        if (const SegmentPlace here = PlaceOnSegment(path, i, point); here.dist2 < best.dist2) best = here;
    return best;
}

struct TrackCase {
    std::string name;
    PathSamples path;
};

std::vector<TrackCase> Tracks() {
    std::vector<TrackCase> cases;
    {  // a long winding road, far from the origin (large coordinates round coarsely)
        std::vector<Vec3> p;
        for (int i = 0; i <= 120; ++i)
            p.push_back({3000.f + 40.f * std::sin(float(i) * 0.3f), 2.f * std::sin(float(i)), -2000.f + 9.f * float(i)});
        cases.push_back({"winding", SampleCatmullRom(p, 16)});
    }
    {  // a hairpin: the way back runs beside the way out, so far segments are near too
        std::vector<Vec3> p;
        for (int i = 0; i <= 40; ++i) p.push_back({0.f, 0.f, 5.f * float(i)});
        for (int i = 0; i <= 40; ++i) p.push_back({6.f + 6.f * std::sin(float(i) * 0.08f), 0.f, 200.f - 5.f * float(i)});
        cases.push_back({"hairpin", SampleCatmullRom(p, 8)});
    }
    {  // a straight line of repeated points: ties everywhere, zero-length segments
        PathSamples s;
        for (int i = 0; i < 200; ++i)
            for (int k = 0; k < 2; ++k) {
                s.points.push_back({0.f, 0.f, float(i)});
                s.distance.push_back(float(i));
            }
        cases.push_back({"repeated", s});
    }
    return cases;
}

TEST(PathIndex, FindsWhatThePlainScanFinds) {
    for (const TrackCase& c : Tracks())
    for (const size_t run : {size_t(1), size_t(3), size_t(4), size_t(5), PathIndex::kRun, size_t(100)}) {
        SCOPED_TRACE("segments per run " + std::to_string(run));
        const PathIndex index(&c.path, run);
        ASSERT_EQ(index.SegmentCount(), c.path.points.size() - 1) << c.name;
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(0.f, 1.f), n(-1.f, 1.f);
        for (int k = 0; k < 1500; ++k) {
            // Points near the path (on it, on its samples, a little off) and far from it.
            const size_t i = size_t(u(rng) * float(c.path.points.size() - 1));
            Vec3 p = c.path.points[i];
            if (k % 3 == 1) p += Vec3(n(rng), n(rng), n(rng)) * 3.f;
            if (k % 3 == 2) p += Vec3(n(rng), n(rng), n(rng)) * 400.f;
            const PathProjection want = Project(c.path, p), got = Project(index, p);
            ASSERT_TRUE(SameBits(want.along, got.along) && SameBits(want.side, got.side) &&
                        SameBits(want.height, got.height) && SameBits(want.offset, got.offset))
                << c.name << " point " << k << ": along " << want.along << " vs " << got.along;

            const size_t from = size_t(u(rng) * float(index.SegmentCount()));
            const size_t to = from + size_t(u(rng) * 300.f);
            const SegmentPlace plain = PlainNearest(c.path, p, from, std::min(to, index.SegmentCount()));
            const SegmentPlace fast = index.Nearest(p, from, to);
            ASSERT_EQ(plain.segment, fast.segment) << c.name << " range " << from << ".." << to;
            ASSERT_TRUE(SameBits(plain.t, fast.t) && SameBits(plain.dist2, fast.dist2)) << c.name;
            // Started from a hint: the segment the point was taken at, one anywhere in the range
            // (far from the answer), or one outside it.
            for (const size_t near : {i, from + size_t(u(rng) * float(to - from)), to + 3, size_t(-1)}) {
                const SegmentPlace hinted = index.Nearest(p, from, to, near);
                ASSERT_EQ(plain.segment, hinted.segment) << c.name << " range " << from << ".." << to << " near " << near;
                ASSERT_TRUE(SameBits(plain.t, hinted.t) && SameBits(plain.dist2, hinted.dist2)) << c.name;
            }
        }
    }
}

bool SameBits(const Vec3& a, const Vec3& b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

TEST(PathIndex, AFrameLookedForNearASegmentIsTheFrameFoundBySearching) {
    for (const TrackCase& c : Tracks()) {
        const PathSamples& path = c.path;
        std::vector<float> at{-1.f, 0.f, path.Length(), path.Length() + 5.f};
        for (const float d : path.distance) at.insert(at.end(), {d, std::nextafter(d, -INFINITY), std::nextafter(d, INFINITY)});
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> u(0.f, path.Length());
        for (int k = 0; k < 500; ++k) at.push_back(u(rng));
        for (const float s : at) {
            const PathFrame want = FrameAt(path, s);
            const auto seg = size_t(std::upper_bound(path.distance.begin(), path.distance.end(), s) - path.distance.begin());
            // The right segment, its neighbours, both ends and none at all.
            for (const size_t near : {seg - 1, seg, seg - 2, size_t(0), path.points.size() - 2, path.points.size(), size_t(-1)}) {
                const PathFrame got = FrameAt(path, s, near);
                ASSERT_TRUE(SameBits(want.position, got.position) && SameBits(want.forward, got.forward) &&
                            SameBits(want.right, got.right) && SameBits(want.up, got.up))
                    << c.name << " at " << s << " near segment " << near;
            }
        }
    }
}

TEST(PathIndex, EmptyRangesAndPathsFindNothing) {
    const PathSamples none;
    EXPECT_EQ(PathIndex(&none).SegmentCount(), 0u);
    EXPECT_EQ(Project(PathIndex(&none), Vec3(1.f)).along, 0.f);
    PathSamples two;
    two.points = {Vec3(0.f), Vec3(0.f, 0.f, 4.f)};
    two.distance = {0.f, 4.f};
    const PathIndex index(&two);
    EXPECT_TRUE(std::isinf(index.Nearest(Vec3(1.f), 1, 1).dist2));
    EXPECT_TRUE(std::isinf(index.Nearest(Vec3(1.f), 3, 9).dist2));
    EXPECT_FLOAT_EQ(Project(index, Vec3(1.f, 0.f, 3.f)).along, 3.f);
}

}  // namespace
