#pragma once
// Path geometry for path tweens: straight segments, a (centripetal) Catmull-Rom spline through the
// waypoints, or cubic Bézier segments. Points are looked up by path percentage at constant speed (arc length), from
// a table of `resolution` samples per segment. The table also carries a rotation-minimising up
// vector (no twist about the direction of travel) for stable-roll orientation.
//
// Bézier layout: three waypoints per segment, in the order (segment end, control leaving the
// previous waypoint, control arriving at the end); the first segment leaves `start`.
#include "platform/core/Transform.h"

#include <span>
#include <string>
#include <vector>

namespace pf {

enum class PathType { Linear, CatmullRom, CubicBezier };

inline constexpr int kDefaultPathResolution = 10;

class Path {
public:
    // Empty on success, else why the waypoints do not fit the type (the path is left empty).
    static std::string CheckLayout(PathType type, size_t waypointCount);

    // Reuses the tables' storage, so rebuilding a pooled path does not allocate once warm.
    bool Build(PathType type, const Vec3& start, std::span<const Vec3> waypoints, int resolution = kDefaultPathResolution);
    void Clear();
    size_t StorageBytes() const;  // what the tables hold on to, used or not

    bool Empty() const { return samples_.empty(); }
    PathType Type() const { return type_; }
    int SegmentCount() const { return segments_; }
    float Length() const { return samples_.empty() ? 0.f : samples_.back().distance; }

    // Lookups remember where they last were, one place per `hint` (0 or 1): a caller that walks
    // two places along the path, such as a tween and its look-ahead, gives each its own.
    // Point at `percentage` (0..1, clamped) of the length.
    Vec3 PointAt(float percentage, int hint = 0) const;
    // Up vector carried along the path without twist, starting as close to world up as it can.
    Vec3 UpAt(float percentage, int hint = 0) const;
    // The end of segment `index` (0 = the start), i.e. the waypoints the path passes through.
    Vec3 Knot(int index) const;

private:
    struct Sample {
        float distance;  // arc length from the start
        float u;         // curve parameter: segment index + fraction
    };
    Vec3 Evaluate(float u) const;
    size_t SampleIndex(float distance, int hint) const;  // last sample at or before `distance`
    size_t SearchSample(float distance) const;
    void BuildUps() const;

    PathType type_ = PathType::Linear;
    int segments_ = 0;
    std::vector<Vec3> points_;  // linear: knots; Catmull-Rom: knots with one end control each side; Bézier: 3n+1
    std::vector<float> knots_;  // Catmull-Rom: parameter of each point
    std::vector<Sample> samples_;
    // The last answer of SampleIndex per hint: a tween asks near where it was a step ago.
    mutable size_t hints_[2] = {0, 0};
    std::vector<Vec3> positions_;  // per sample
    mutable std::vector<Vec3> ups_;  // per sample, once BuildUps has run
    mutable bool upsBuilt_ = false;
};

}  // namespace pf
