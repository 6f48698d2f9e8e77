/*
 * Turns control points into a dense polyline with a running arc length, then answers questions
 * about places on it. The samplers add each point together with its distance, so the two arrays
 * stay the same length and the distances never fall, which the binary search for a segment relies
 * on. A lookup clamps the arc length, finds the segment, interpolates the position and takes the
 * axes from the segment's direction; offsets, angles and cuts build on that. Projection goes the
 * other way: it scans the segments for the nearest place and reads the frame there.
 */
#include "runner/maps/TrackPath.h"

#include "runner/maps/MapRecord.h"

#include <algorithm>
#include <cmath>

namespace {

// The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. The curve meets p0 and
// p1 and is only drawn towards c0 and c1.
pf::Vec3 Bezier(const pf::Vec3& p0, const pf::Vec3& c0, const pf::Vec3& c1, const pf::Vec3& p1, float t) {
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * c0 + 3.0f * u * t * t * c1 + t * t * t * p1;
}

// Runs from b at t = 0 to c at t = 1. The outer points only set the end tangents, (c - a) / 2 and
// (d - b) / 2, so neighbouring pieces join without a kink.
pf::Vec3 CatmullRom(const pf::Vec3& a, const pf::Vec3& b, const pf::Vec3& c, const pf::Vec3& d, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * b) + (c - a) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 +
                   (3.0f * b - a - 3.0f * c + d) * t3);
}

void Append(PathSamples& path, const pf::Vec3& p) {
    // Measured before the push, while back() is still the previous point. A repeated point adds 0,
    // so equal distances can follow each other.
    const float d = path.points.empty() ? 0.0f : path.distance.back() + glm::length(p - path.points.back());
    path.points.push_back(p);
    path.distance.push_back(d);
}

// Index i with distance[i] <= s <= distance[i + 1].
size_t SegmentAt(const PathSamples& path, float s) {
    // The entry before the first distance greater than s. With distances 0, 2, 5, s = 2 gives
    // segment 1, and s = 5 gives 2, which the last line limits to 1. Needs two points, or size() -
    // 2 wraps round.
    const auto it = std::upper_bound(path.distance.begin(), path.distance.end(), s);
    const size_t i = size_t(std::max<std::ptrdiff_t>(it - path.distance.begin() - 1, 0));
    return std::min(i, path.points.size() - 2);
}

// Forward turned a quarter in the ground plane, so +Z gives +X. A vertical forward has no level
// part and falls back to +X.
pf::Vec3 LevelRight(const pf::Vec3& forward) {
    const pf::Vec3 r(forward.z, 0.0f, -forward.x);
    const float len = glm::length(r);
    return len > 1e-6f ? r / len : pf::Vec3(1.0f, 0.0f, 0.0f);
}

}  // namespace

PathSamples SampleBezier(const pf::Vec3& start, std::span<const pf::Vec3> layout, int perSegment) {
    PathSamples path;
    perSegment = std::max(perSegment, 1);
    Append(path, start);
    pf::Vec3 from = start;
    // Each triple holds the end first and then its two controls; an incomplete triple at the tail
    // is not read. Sampling starts at i = 1 because the piece's start is already in the path.
    for (size_t k = 0; k + 2 < layout.size(); k += 3) {
        const pf::Vec3& end = layout[k];
        for (int i = 1; i <= perSegment; ++i)
            Append(path, Bezier(from, layout[k + 1], layout[k + 2], end, float(i) / float(perSegment)));
        from = end;
    }
    return path;
}

PathSamples SampleCatmullRom(std::span<const pf::Vec3> points, int perSegment) {
    PathSamples path;
    perSegment = std::max(perSegment, 1);
    if (points.empty()) return path;
    Append(path, points[0]);
    const size_t n = points.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        // The ends lack an outer neighbour, so one is mirrored: points 0 and 10 get -10 in front
        // and 20 behind. A single point skips this loop and stays a one-sample path.
        const pf::Vec3 a = i == 0 ? 2.0f * points[0] - points[1] : points[i - 1];
        const pf::Vec3 d = i + 2 < n ? points[i + 2] : 2.0f * points[n - 1] - points[n - 2];
        for (int k = 1; k <= perSegment; ++k)
            Append(path, CatmullRom(a, points[i], points[i + 1], d, float(k) / float(perSegment)));
    }
    return path;
}

PathSamples SampleTrack(const MapRecord& map, int perSegment) {
    if (map.isBeizerPath) {
        const std::vector<pf::Vec3> layout = BeizerPath(map);
        return SampleBezier(kTrackStart, layout, perSegment);
    }
    // The spline has no separate start argument, so the start goes in as its first point.
    std::vector<pf::Vec3> points{kTrackStart};
    const std::vector<pf::Vec3> road = RoadPath(map);
    points.insert(points.end(), road.begin(), road.end());
    return SampleCatmullRom(points, perSegment);
}

std::vector<pf::Vec3> CatmullRomToBezier(std::span<const pf::Vec3> points) {
    std::vector<pf::Vec3> layout;
    const size_t n = points.size();
    if (n < 2) return layout;
    layout.reserve((n - 1) * 3);
    // Answers for one index past either end with the mirrored point SampleCatmullRom uses; this
    // needs the two points checked above.
    auto at = [&](std::ptrdiff_t i) -> pf::Vec3 {
        if (i < 0) return 2.0f * points[0] - points[1];
        if (i >= std::ptrdiff_t(n)) return 2.0f * points[n - 1] - points[n - 2];
        return points[size_t(i)];
    };
    // A bezier control lies a third of the tangent from its end, and the tangent is half the
    // neighbours' difference, hence the sixth. For points 0, 6, 12 the first piece is pushed as 6,
    // 2, 4.
    for (std::ptrdiff_t i = 1; i < std::ptrdiff_t(n); ++i) {
        layout.push_back(at(i));
        layout.push_back(at(i - 1) + (at(i) - at(i - 2)) / 6.0f);
        layout.push_back(at(i) - (at(i + 1) - at(i - 1)) / 6.0f);
    }
    return layout;
}

std::vector<pf::Vec3> Resample(const PathSamples& path, float step) {
    std::vector<pf::Vec3> out;
    if (path.points.empty()) return out;
    const float length = path.Length();
    // A zero or negative step would keep the loop below from ending.
    step = std::max(step, 1e-3f);
    // Stops short of the length so the end is added once, by the line after. Length 10 with step 4
    // gives 0, 4, 8 and the end, so the last gap may be shorter.
    for (float s = 0.0f; s < length; s += step) out.push_back(FrameAt(path, s).position);
    out.push_back(path.points.back());
    return out;
}

// The point count is no valid segment, so the hint fails and the search runs.
PathFrame FrameAt(const PathSamples& path, float s) { return FrameAt(path, s, path.points.size()); }

PathFrame FrameAt(const PathSamples& path, float s, size_t near) {
    PathFrame frame;
    if (path.points.empty()) return frame;
    if (path.points.size() == 1) {
        frame.position = path.points[0];
        return frame;
    }
    const PathPoint at = PointOnPath(path, s, near);
    frame = SegmentAxes(path, at.segment);
    frame.position = at.position;
    return frame;
}

// Needs at least two points, which FrameAt checks before calling.
PathPoint PointOnPath(const PathSamples& path, float s, size_t near) {
    s = std::clamp(s, 0.0f, path.Length());
    // The segment SegmentAt finds, without the search when it is `near`.
    // (compared so that a hint near size_t's top cannot wrap round into range)
    const bool onNear = near < path.points.size() - 1 && path.distance[near] <= s && s < path.distance[near + 1];
    const size_t i = onNear ? near : SegmentAt(path, s);
    const pf::Vec3& a = path.points[i];
    const pf::Vec3& b = path.points[i + 1];
    const float span = path.distance[i + 1] - path.distance[i];
    // Repeated points make a segment of no length; its start is used instead of dividing by zero.
    const float t = span > 1e-6f ? (s - path.distance[i]) / span : 0.0f;
    return {i, a + (b - a) * t};
}

PathFrame SegmentAxes(const PathSamples& path, size_t i) {
    PathFrame frame;
    frame.position = pf::Vec3(0.0f);
    // Direction from the nearest samples that are apart (repeated points have none of their own).
    pf::Vec3 dir = path.points[i + 1] - path.points[i];
    // Widens the pair by one sample on each side until its ends are apart. If the whole path is
    // one spot the loop stops at both ends and forward keeps its default +Z.
    for (size_t lo = i, hi = i + 1; glm::length(dir) < 1e-6f;) {
        if (lo == 0 && hi + 1 >= path.points.size()) break;
        if (lo > 0) --lo;
        if (hi + 1 < path.points.size()) ++hi;
        dir = path.points[hi] - path.points[lo];
    }
    if (glm::length(dir) > 1e-6f) frame.forward = glm::normalize(dir);
    frame.right = LevelRight(frame.forward);
    // The order of the product matters: +Z cross +X is +Y, and swapped it would point down.
    frame.up = glm::normalize(glm::cross(frame.forward, frame.right));
    return frame;
}

pf::Vec3 PointAt(const PathSamples& path, float s, float side, float height) {
    const PathFrame f = FrameAt(path, s);
    return f.position + f.right * side + f.up * height;
}

pf::Vec3 EulerAt(const PathSamples& path, float s) {
    const PathFrame f = FrameAt(path, s);
    return pf::QuatToEuler(pf::LookRotation(f.forward, pf::Vec3(0.0f, 1.0f, 0.0f)));
}

PathProjection Project(const PathSamples& path, const pf::Vec3& point) {
    if (path.points.empty()) return {};
    if (path.points.size() == 1) {
        PathProjection one;
        const pf::Vec3 d = point - path.points[0];
        // One point has no direction, so the default axes serve and along stays 0.
        one.side = glm::dot(d, PathFrame{}.right);
        one.height = glm::dot(d, PathFrame{}.up);
        one.offset = std::sqrt(glm::dot(d, d));
        return one;
    }
    SegmentPlace best;
    for (size_t i = 0; i + 1 < path.points.size(); ++i) {
        const SegmentPlace here = PlaceOnSegment(path, i, point);
        // The strict comparison keeps the earlier segment on a tie.
        if (here.dist2 < best.dist2) best = here;
    }
    return ProjectionAt(path, best, point);
}

// The offset comes from the distance already found, while side and height use the frame looked up
// at the arc length. At a joint that lookup can land on the following segment and take its axes.
PathProjection ProjectionAt(const PathSamples& path, const SegmentPlace& place, const pf::Vec3& point) {
    const size_t i = place.segment;
    const float along = path.distance[i] + (path.distance[i + 1] - path.distance[i]) * place.t;
    const PathFrame f = FrameAt(path, along);
    const pf::Vec3 d = point - f.position;
    PathProjection p;
    p.along = along;
    p.side = glm::dot(d, f.right);
    p.height = glm::dot(d, f.up);
    p.offset = std::sqrt(place.dist2);
    return p;
}

float YawDegrees(const pf::Vec3& direction) {
    // Height is ignored and the result lies within -180..180, so -X gives -90.
    return glm::degrees(std::atan2(direction.x, direction.z));
}

PathSamples Slice(const PathSamples& path, float from, float to) {
    PathSamples out;
    if (path.Empty()) return out;
    from = std::clamp(from, 0.0f, path.Length());
    // A `to` below `from` is raised to it, so a reversed range gives a single point.
    to = std::clamp(to, from, path.Length());
    auto add = [&](const pf::Vec3& p) {
        if (!out.points.empty() && glm::length(p - out.points.back()) < 1e-5f) return;
        out.distance.push_back(out.points.empty() ? 0.0f : out.distance.back() + glm::length(p - out.points.back()));
        out.points.push_back(p);
    };
    add(PointAt(path, from, 0.0f));
    // Both comparisons are strict because the cut ends are added separately. Samples at 0, 4, 8
    // cut from 2 to 6 give points at 2, 4, 6 with distances 0, 2, 4.
    for (size_t i = 0; i < path.points.size(); ++i)
        if (path.distance[i] > from && path.distance[i] < to) add(path.points[i]);
    add(PointAt(path, to, 0.0f));
    return out;
}

PathSamples Raised(const PathSamples& path, float height) {
    PathSamples out = path;
    // Reads from the untouched path, so points already moved don't tilt the next frame. The
    // distances stay those of the original path, so one arc length names the same place on both.
    for (size_t i = 0; i < out.points.size(); ++i) out.points[i] = PointAt(path, path.distance[i], 0.0f, height);
    return out;
}
