/*
 * Turns a start point and waypoints into a curve that is read by share of its length instead of by
 * raw curve parameter. Build lays out control points per type, then walks the curve and tabulates
 * running distance against the parameter u. PointAt turns a percentage into a distance, finds the
 * two samples around it, interpolates u and evaluates the curve there. UpAt uses the same table to
 * blend up vectors derived from the sampled positions. These const lookups write mutable members,
 * so threads sharing one path need their own locking.
 */
#include "platform/tween/Path.h"

#include <algorithm>
#include <cmath>

namespace pf {
namespace {

constexpr Vec3 kWorldUp{0.f, 1.f, 0.f};

// Centripetal Catmull-Rom (Barry-Goldman form; knots spaced by the square root of the chords,
// precomputed in `k`): unlike the uniform form it never loops or cusps when waypoints are
// unevenly spaced, which road paths are.
Vec3 CatmullRom(const Vec3* p, const float* k, float u) {
    // Reads four consecutive entries of both arrays and runs from p[1] to p[2]. The knots must
    // increase strictly because their gaps are divisors. At u = 0, t equals t1, so a1, a2 and b1
    // come out as p[1] and so does the result.
    const float t0 = k[0], t1 = k[1], t2 = k[2], t3 = k[3];
    const float t = t1 + (t2 - t1) * u;
    const Vec3 a1 = p[0] * ((t1 - t) / (t1 - t0)) + p[1] * ((t - t0) / (t1 - t0));
    const Vec3 a2 = p[1] * ((t2 - t) / (t2 - t1)) + p[2] * ((t - t1) / (t2 - t1));
    const Vec3 a3 = p[2] * ((t3 - t) / (t3 - t2)) + p[3] * ((t - t2) / (t3 - t2));
    const Vec3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
    const Vec3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
    return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

Vec3 Bezier(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float s = 1.f - t;
    return s * s * s * p0 + 3.f * s * s * t * p1 + 3.f * s * t * t * p2 + t * t * t * p3;
}

// Up of a LookRotation along `forward` with world up (same construction as Transform's).
Vec3 DefaultUp(const Vec3& forward) {
    Vec3 right = glm::cross(kWorldUp, forward);
    // A vertical direction is parallel to world up and leaves no cross product to normalise, so
    // the x axis takes over: forward (0, 1, 0) gives right (0, 0, 1) and up (1, 0, 0).
    if (glm::length(right) < 1e-6f) right = glm::cross(std::abs(forward.y) < 0.99f ? kWorldUp : Vec3(1, 0, 0), forward);
    return glm::normalize(glm::cross(forward, glm::normalize(right)));
}

}  // namespace

std::string Path::CheckLayout(PathType type, size_t waypointCount) {
    if (waypointCount == 0) return "a path needs at least one waypoint";
    if (type == PathType::CubicBezier && waypointCount % 3 != 0)
        return "a cubic Bézier path needs three waypoints per segment (end, control out, control in); got " +
               std::to_string(waypointCount);
    return {};
}

void Path::Clear() {
    segments_ = 0;
    // Left set, this flag would make UpAt skip BuildUps and return world up for the rebuilt path.
    // hints_ needs no reset, since SampleIndex checks a remembered index before using it.
    upsBuilt_ = false;
    points_.clear();
    knots_.clear();
    samples_.clear();
    positions_.clear();
    ups_.clear();
}

size_t Path::StorageBytes() const {
    return points_.capacity() * sizeof(Vec3) + knots_.capacity() * sizeof(float) + samples_.capacity() * sizeof(Sample) +
           positions_.capacity() * sizeof(Vec3) + ups_.capacity() * sizeof(Vec3);
}

bool Path::Build(PathType type, const Vec3& start, std::span<const Vec3> waypoints, int resolution) {
    Clear();
    if (!CheckLayout(type, waypoints.size()).empty()) return false;
    type_ = type;
    switch (type) {
        case PathType::Linear:
            points_.push_back(start);
            points_.insert(points_.end(), waypoints.begin(), waypoints.end());
            segments_ = int(waypoints.size());
            resolution = 1;  // straight segments are measured exactly
            break;
        case PathType::CatmullRom: {
            // Mirrored end controls keep the spline's ends heading along the first/last chord.
            points_.push_back(start * 2.f - waypoints[0]);
            points_.push_back(start);
            points_.insert(points_.end(), waypoints.begin(), waypoints.end());
            const Vec3 last = waypoints.back();
            const Vec3 beforeLast = waypoints.size() > 1 ? waypoints[waypoints.size() - 2] : start;
            points_.push_back(last * 2.f - beforeLast);
            segments_ = int(waypoints.size());
            knots_.resize(points_.size());
            knots_[0] = 0.f;
            // Chords of 4 and 9 give knot gaps of 2 and 3. The floor gives coincident waypoints a
            // small gap too, because CatmullRom divides by it.
            for (size_t i = 1; i < points_.size(); ++i)
                knots_[i] = knots_[i - 1] + std::max(std::sqrt(glm::length(points_[i] - points_[i - 1])), 1e-4f);
            break;
        }
        case PathType::CubicBezier:
            // Reordered into the usual P0 P1 P2 P3 chain: start, (out, in, end) per segment.
            points_.push_back(start);
            for (size_t i = 0; i < waypoints.size(); i += 3) {
                points_.push_back(waypoints[i + 1]);
                points_.push_back(waypoints[i + 2]);
                // The end goes in last because it doubles as P0 of the next segment; segment s
                // therefore begins at index 3 * s, as Evaluate expects.
                points_.push_back(waypoints[i]);
            }
            segments_ = int(waypoints.size() / 3);
            break;
    }
    resolution = std::max(1, resolution);

    const size_t count = size_t(segments_) * size_t(resolution) + 1;
    samples_.reserve(count);
    positions_.clear();
    positions_.reserve(count);
    float distance = 0.f;
    Vec3 previous = Evaluate(0.f);
    samples_.push_back({0.f, 0.f});
    positions_.push_back(previous);
    for (int s = 0; s < segments_; ++s) {
        for (int i = 1; i <= resolution; ++i) {
            const float u = float(s) + float(i) / float(resolution);
            const Vec3 p = Evaluate(u);
            // Chords are summed, so a curved path measures slightly short and a higher resolution
            // narrows the gap. The running total cannot decrease, which SearchSample's binary
            // search relies on.
            distance += glm::length(p - previous);
            samples_.push_back({distance, u});
            positions_.push_back(p);
            previous = p;
        }
    }

    return true;
}

// Rotation-minimising frame by double reflection (Wang et al. 2008): the up vector follows the
// tangent's turns and never spins about it. Worked out on the first UpAt from the sampled points:
// only stable-roll tweens read it.
void Path::BuildUps() const {
    upsBuilt_ = true;
    const size_t count = positions_.size();
    ups_.resize(count);
    Vec3 tangentPrev(0.f);
    for (size_t i = 0; i < count; ++i) {
        Vec3 tangent = positions_[std::min(i + 1, count - 1)] - positions_[i > 0 ? i - 1 : 0];
        const float len = glm::length(tangent);
        // Coincident neighbours give no direction, so the previous tangent carries on; the first
        // sample has none and takes +z.
        tangent = len > 1e-6f ? tangent / len : (i > 0 ? tangentPrev : Vec3(0, 0, 1));
        if (i == 0) {
            ups_[0] = DefaultUp(tangent);
        } else {
            // The first reflection is in the plane square to the step from the last sample; the
            // second turns the reflected tangent onto the new one. On a straight run up is
            // perpendicular to both v1 and v2 and passes through unchanged.
            const Vec3 v1 = positions_[i] - positions_[i - 1];
            const float c1 = glm::dot(v1, v1);
            Vec3 up = ups_[i - 1];
            Vec3 t = tangentPrev;
            if (c1 > 1e-12f) {
                up -= (2.f / c1) * glm::dot(v1, up) * v1;
                t -= (2.f / c1) * glm::dot(v1, t) * v1;
            }
            const Vec3 v2 = tangent - t;
            const float c2 = glm::dot(v2, v2);
            if (c2 > 1e-12f) up -= (2.f / c2) * glm::dot(v2, up) * v2;
            // Re-orthogonalise against drift.
            up -= glm::dot(up, tangent) * tangent;
            const float upLen = glm::length(up);
            ups_[i] = upLen > 1e-6f ? up / upLen : ups_[i - 1];
        }
        tangentPrev = tangent;
    }
}

Vec3 Path::Evaluate(float u) const {
    // Truncation floors every u the clamp keeps (u >= 0); anything below lands on segment 0 either way.
    const int s = std::clamp(int(u), 0, segments_ - 1);
    // With 3 segments, u = 3 is clamped to segment 2 and t becomes 1, which is the path's end. The
    // clamp above needs segments_ to be at least 1.
    const float t = std::clamp(u - float(s), 0.f, 1.f);
    const size_t i = size_t(s);
    switch (type_) {
        case PathType::Linear: return points_[i] + (points_[i + 1] - points_[i]) * t;
        case PathType::CatmullRom: return CatmullRom(&points_[i], &knots_[i], t);
        case PathType::CubicBezier:
            return Bezier(points_[3 * i], points_[3 * i + 1], points_[3 * i + 2], points_[3 * i + 3], t);
    }
    return points_[0];
}

size_t Path::SampleIndex(float distance, int hint) const {
    // The sample before `distance` is the one whose span holds it; the remembered answer, or the
    // span after it, is tried before the search.
    size_t& at = hints_[hint & 1];
    const size_t n = samples_.size();
    const Sample* s = samples_.data();
    // The remembered index may date from a larger table, hence the bounds tests before s[at] is
    // read. A distance equal to the full length fails both half-open tests and goes to the search.
    if (at + 1 < n) {
        if (s[at].distance <= distance && distance < s[at + 1].distance) return at;
        if (at + 2 < n && s[at + 1].distance <= distance && distance < s[at + 2].distance) return ++at;
    }
    at = SearchSample(distance);
    return at;
}

size_t Path::SearchSample(float distance) const {
    const auto it = std::upper_bound(samples_.begin(), samples_.end(), distance,
                                     [](float d, const Sample& s) { return d < s.distance; });
    // upper_bound lands on the first sample beyond the distance, and the one before it is wanted.
    // With distances 0, 1, 1, 2 a query of 1 gives i = 3 and returns 2, past the zero-length span.
    // The cap keeps result + 1 a valid index, provided there are at least two samples.
    const size_t i = size_t(it - samples_.begin());
    return std::min(i == 0 ? 0 : i - 1, samples_.size() - 2);
}

Vec3 Path::PointAt(float percentage, int hint) const {
    if (samples_.empty()) return Vec3(0.f);
    if (samples_.size() < 2 || Length() <= 0.f) return Evaluate(0.f);
    const float p = std::clamp(percentage, 0.f, 1.f);
    if (p >= 1.f) return Evaluate(float(segments_));
    const float d = p * Length();
    const size_t i = SampleIndex(d, hint);
    const Sample& a = samples_[i];
    const Sample& b = samples_[i + 1];
    const float span = b.distance - a.distance;
    // Constant speed comes from this step: samples at distances 2 and 4 with u 0.1 and 0.2 give,
    // for d = 3, f = 0.5 and u = 0.15.
    const float f = span > 0.f ? (d - a.distance) / span : 0.f;
    return Evaluate(a.u + (b.u - a.u) * f);
}

Vec3 Path::UpAt(float percentage, int hint) const {
    if (!upsBuilt_) BuildUps();
    if (ups_.empty()) return kWorldUp;
    if (ups_.size() < 2 || Length() <= 0.f) return ups_[0];
    const float d = std::clamp(percentage, 0.f, 1.f) * Length();
    const size_t i = SampleIndex(d, hint);
    const float span = samples_[i + 1].distance - samples_[i].distance;
    const float f = span > 0.f ? std::clamp((d - samples_[i].distance) / span, 0.f, 1.f) : 0.f;
    const Vec3 up = ups_[i] + (ups_[i + 1] - ups_[i]) * f;
    const float len = glm::length(up);
    // Opposite neighbours can cancel out halfway; the earlier sample's up then stands in.
    return len > 1e-6f ? up / len : ups_[i];
}

Vec3 Path::Knot(int index) const {
    if (segments_ == 0) return Vec3(0.f);
    return Evaluate(float(std::clamp(index, 0, segments_)));
}

}  // namespace pf
