#include "runner/maps/PathIndex.h"

#include <algorithm>
#include <array>
#include <cmath>

PathIndex::PathIndex(const PathSamples* path, size_t runLength) : path_(path), run_(std::max<size_t>(runLength, 1)) {
    const size_t segments = SegmentCount();
    for (int k = 0; k < 3; ++k) {
        lo_[k].reserve((segments + run_ - 1) / run_);
        hi_[k].reserve((segments + run_ - 1) / run_);
    }
    for (size_t first = 0; first < segments; first += run_) {
        const size_t last = std::min(first + run_, segments);  // points first..last
        pf::Vec3 lo = path->points[first], hi = path->points[first];
        float reach = 0.0f;
        for (size_t i = first; i <= last; ++i) {
            lo = glm::min(lo, path->points[i]);
            hi = glm::max(hi, path->points[i]);
            const pf::Vec3 a = glm::abs(path->points[i]);
            reach = std::max({reach, a.x, a.y, a.z});
        }
        // Room for the rounding of a scanned place, which may fall a hair outside its segment.
        const float margin = 1e-3f + 1e-5f * reach;
        lo -= pf::Vec3(margin);
        hi += pf::Vec3(margin);
        for (int k = 0; k < 3; ++k) {
            lo_[k].push_back(lo[k]);
            hi_[k].push_back(hi[k]);
        }
    }
}

void PathIndex::LowerBounds(size_t first, size_t count, const pf::Vec3& point, double* out) const {
    const double px = point.x, py = point.y, pz = point.z;
    const double *lx = lo_[0].data() + first, *ly = lo_[1].data() + first, *lz = lo_[2].data() + first;
    const double *hx = hi_[0].data() + first, *hy = hi_[1].data() + first, *hz = hi_[2].data() + first;
    for (size_t r = 0; r < count; ++r) {
        // The gap on each axis: before the low side, past the high side, or none inside.
        const double gx = std::max(std::max(lx[r] - px, px - hx[r]), 0.0);
        const double gy = std::max(std::max(ly[r] - py, py - hy[r]), 0.0);
        const double gz = std::max(std::max(lz[r] - pz, pz - hz[r]), 0.0);
        out[r] = gx * gx + gy * gy + gz * gz;
    }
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
    const size_t firstRun = from / run_, lastRun = (to - 1) / run_;
    const auto runFrom = [&](size_t r) { return std::max(from, r * run_); };
    const auto runTo = [&](size_t r) { return std::min(to, (r + 1) * run_); };
    // The runs' bounds, a chunk at a time; a short range's stay for the second look.
    constexpr size_t kChunk = 32;
    std::array<double, kChunk> bound;
    const bool kept = lastRun - firstRun < kChunk;
    // A bound from the run that looks nearest, then every run that may beat it, in order: runs
    // are skipped only when all their segments lie farther than a place already found.
    size_t closest = firstRun;
    double closestBound = INFINITY;
    for (size_t chunk = firstRun; chunk <= lastRun; chunk += kChunk) {
        const size_t count = std::min(kChunk, lastRun + 1 - chunk);
        LowerBounds(chunk, count, point, bound.data());
        for (size_t k = 0; k < count; ++k)
            if (bound[k] < closestBound) {
                closestBound = bound[k];
                closest = chunk + k;
            }
    }
    const SegmentPlace inClosest = Scan(point, runFrom(closest), runTo(closest), none);
    const double limit = double(inClosest.dist2) * (1.0 + 1e-5) + 1e-12;
    SegmentPlace best = none;
    for (size_t chunk = firstRun; chunk <= lastRun; chunk += kChunk) {
        const size_t count = std::min(kChunk, lastRun + 1 - chunk);
        if (!kept) LowerBounds(chunk, count, point, bound.data());
        for (size_t k = 0; k < count; ++k) {
            const size_t r = chunk + k;
            if (r == closest) {
                // Scanning it after `best` would keep its first nearest place only if that beats best.
                if (inClosest.dist2 < best.dist2) best = inClosest;
            } else if (bound[k] <= limit) {
                best = Scan(point, runFrom(r), runTo(r), best);
            }
        }
    }
    return best;
}

PathProjection Project(const PathIndex& index, const pf::Vec3& point) {
    const PathSamples* path = index.Path();
    if (!path || path->points.size() < 2) return path ? Project(*path, point) : PathProjection{};
    return ProjectionAt(*path, index.Nearest(point, 0, index.SegmentCount()), point);
}
