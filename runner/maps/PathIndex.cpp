#include "runner/maps/PathIndex.h"

#include <algorithm>
#include <cmath>

PathIndex::PathIndex(const PathSamples* path) : path_(path) {
    const size_t segments = SegmentCount();
    runs_.reserve((segments + kRun - 1) / kRun);
    for (size_t first = 0; first < segments; first += kRun) {
        const size_t last = std::min(first + kRun, segments);  // points first..last
        Bounds b{path->points[first], path->points[first]};
        float reach = 0.0f;
        for (size_t i = first; i <= last; ++i) {
            b.lo = glm::min(b.lo, path->points[i]);
            b.hi = glm::max(b.hi, path->points[i]);
            const pf::Vec3 a = glm::abs(path->points[i]);
            reach = std::max({reach, a.x, a.y, a.z});
        }
        // Room for the rounding of a scanned place, which may fall a hair outside its segment.
        const float margin = 1e-3f + 1e-5f * reach;
        b.lo -= pf::Vec3(margin);
        b.hi += pf::Vec3(margin);
        runs_.push_back(b);
    }
}

double PathIndex::LowerBound(size_t r, const pf::Vec3& point) const {
    const Bounds& b = runs_[r];
    double d2 = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double p = point[k];
        const double gap = p < b.lo[k] ? double(b.lo[k]) - p : p > b.hi[k] ? p - double(b.hi[k]) : 0.0;
        d2 += gap * gap;
    }
    return d2;
}

SegmentPlace PathIndex::Scan(const pf::Vec3& point, size_t from, size_t to, SegmentPlace best) const {
    for (size_t i = from; i < to; ++i) {
        const SegmentPlace here = PlaceOnSegment(*path_, i, point);
        if (here.dist2 < best.dist2) best = here;
    }
    return best;
}

SegmentPlace PathIndex::Nearest(const pf::Vec3& point, size_t from, size_t to) const {
    to = std::min(to, SegmentCount());
    SegmentPlace none;
    none.segment = from;
    if (from >= to) return none;
    const size_t firstRun = from / kRun, lastRun = (to - 1) / kRun;
    const auto runFrom = [&](size_t r) { return std::max(from, r * kRun); };
    const auto runTo = [&](size_t r) { return std::min(to, (r + 1) * kRun); };
    // A bound from the run that looks nearest, then every run that may beat it, in order: runs
    // are skipped only when all their segments lie farther than a place already found.
    size_t closest = firstRun;
    double closestBound = INFINITY;
    for (size_t r = firstRun; r <= lastRun; ++r)
        if (const double lb = LowerBound(r, point); lb < closestBound) {
            closestBound = lb;
            closest = r;
        }
    const SegmentPlace inClosest = Scan(point, runFrom(closest), runTo(closest), none);
    const double limit = double(inClosest.dist2) * (1.0 + 1e-5) + 1e-12;
    SegmentPlace best = none;
    for (size_t r = firstRun; r <= lastRun; ++r) {
        if (r == closest) {
            // Scanning it after `best` would keep its first nearest place only if that beats best.
            if (inClosest.dist2 < best.dist2) best = inClosest;
        } else if (LowerBound(r, point) <= limit) {
            best = Scan(point, runFrom(r), runTo(r), best);
        }
    }
    return best;
}

PathProjection Project(const PathIndex& index, const pf::Vec3& point) {
    const PathSamples* path = index.Path();
    if (!path || path->points.size() < 2) return path ? Project(*path, point) : PathProjection{};
    return ProjectionAt(*path, index.Nearest(point, 0, index.SegmentCount()), point);
}
