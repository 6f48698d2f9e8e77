#pragma once
// Bounds over runs of consecutive segments of a sampled path, so the nearest-place searches of a
// long track look only at the parts that can hold the answer. Every answer is the one the plain
// scan over the segments in order gives (the first of equally near ones): the same along, side
// and segment to the last bit, only found with less work.
#include "runner/maps/TrackPath.h"

#include <cstddef>
#include <vector>

class PathIndex {
public:
    PathIndex() = default;
    // Keeps a pointer to `path`, which must outlive the index and not change.
    explicit PathIndex(const PathSamples* path);

    const PathSamples* Path() const { return path_; }
    size_t SegmentCount() const { return path_ && path_->points.size() > 1 ? path_->points.size() - 1 : 0; }

    // The first segment in [from, to) nearest to `point` (dist2 infinite for an empty range).
    SegmentPlace Nearest(const pf::Vec3& point, size_t from, size_t to) const;

private:
    static constexpr size_t kRun = 16;  // segments per bounds
    struct Bounds {
        pf::Vec3 lo, hi;
    };
    // Squared distance from `point` to run r's bounds, never more than any segment of it scans.
    double LowerBound(size_t r, const pf::Vec3& point) const;
    SegmentPlace Scan(const pf::Vec3& point, size_t from, size_t to, SegmentPlace best) const;

    const PathSamples* path_ = nullptr;
    std::vector<Bounds> runs_;
};

// Project over an index: the same answer as Project(*index.Path(), point).
PathProjection Project(const PathIndex& index, const pf::Vec3& point);
