#pragma once
// The centre line of a track or of any path in the game's layouts, sampled densely, and the
// frame and projection queries that placement and checking need.
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

struct MapRecord;

struct PathSamples {
    std::vector<pf::Vec3> points;
    std::vector<float> distance;   // arc length from the first point to each point

    float Length() const { return distance.empty() ? 0.0f : distance.back(); }
    bool Empty() const { return points.size() < 2; }
};

// Cubic bezier in the game's layout (end waypoint, control leaving, control arriving per
// segment), starting at `start`. `layout` must hold a multiple of three points.
PathSamples SampleBezier(const pf::Vec3& start, std::span<const pf::Vec3> layout, int perSegment);
// Catmull-Rom through every point, first to last; the ends continue straight.
PathSamples SampleCatmullRom(std::span<const pf::Vec3> points, int perSegment);
// The map's run path from kTrackStart: its bezier pieces or its road waypoints.
PathSamples SampleTrack(const MapRecord& map, int perSegment = 16);

// Catmull-Rom through `points` written in the bezier layout; the path starts at points[0].
std::vector<pf::Vec3> CatmullRomToBezier(std::span<const pf::Vec3> points);

// The part of the path between arc lengths `from` and `to` (clamped), its ends cut exactly; arc
// lengths start again at 0.
PathSamples Slice(const PathSamples& path, float from, float to);
// The path moved `height` along its up axis everywhere (a raised deck over a road).
PathSamples Raised(const PathSamples& path, float height);

// Points at equal arc spacing `step` along the path (the last point is always kept).
std::vector<pf::Vec3> Resample(const PathSamples& path, float step);

// Position and axes at arc length s (clamped to the path). `right` is level (across the road),
// `up` is square to forward and right.
struct PathFrame {
    pf::Vec3 position{0.0f};
    pf::Vec3 forward{0.0f, 0.0f, 1.0f};
    pf::Vec3 right{1.0f, 0.0f, 0.0f};
    pf::Vec3 up{0.0f, 1.0f, 0.0f};
};
PathFrame FrameAt(const PathSamples& path, float s);
// The same frame, looked for first on segment `near` (a caller that knows where s lies).
PathFrame FrameAt(const PathSamples& path, float s, size_t near);
// FrameAt in two halves, for a path of two points or more: the segment s lies on and the point
// there, then that segment's axes (the frame's forward, right and up anywhere on it, its position
// left at 0). A caller that keeps a segment's axes pays only for the point.
struct PathPoint {
    size_t segment = 0;
    pf::Vec3 position{0.0f};
};
PathPoint PointOnPath(const PathSamples& path, float s, size_t near);
PathFrame SegmentAxes(const PathSamples& path, size_t segment);
// The point at arc length s, `side` units to the right and `height` up.
pf::Vec3 PointAt(const PathSamples& path, float s, float side, float height = 0.0f);
// Euler degrees of a node facing along the path at s.
pf::Vec3 EulerAt(const PathSamples& path, float s);

// Where a point lies relative to the nearest place on the path.
struct PathProjection {
    float along = 0.0f;    // arc length of the nearest place
    float side = 0.0f;     // across the road, + to the right
    float height = 0.0f;   // along the path's up
    float offset = 0.0f;   // straight distance to the nearest place
};
PathProjection Project(const PathSamples& path, const pf::Vec3& point);

// The nearest place of a point on one segment: segment i runs from points[i] to points[i + 1].
struct SegmentPlace {
    size_t segment = 0;
    float t = 0.0f;         // 0..1 along the segment
    float dist2 = INFINITY;  // squared straight distance
};

// The place on segment i nearest to `point`, as every search here works it out.
inline SegmentPlace PlaceOnSegment(const PathSamples& path, size_t i, const pf::Vec3& point) {
    const pf::Vec3& a = path.points[i];
    const pf::Vec3 ab = path.points[i + 1] - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-12f ? std::clamp(glm::dot(point - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const pf::Vec3 q = a + ab * t;
    return {i, t, glm::dot(point - q, point - q)};
}
// Where the place on segment `place.segment` lies along and across the path, with its offset.
PathProjection ProjectionAt(const PathSamples& path, const SegmentPlace& place, const pf::Vec3& point);

// Level direction of travel as a yaw in degrees (0 = +Z, 90 = +X).
float YawDegrees(const pf::Vec3& direction);
