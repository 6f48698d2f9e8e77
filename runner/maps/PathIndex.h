#pragma once
// Bounds over runs of consecutive segments of a sampled path, so the nearest-place searches of a
// long track look only at the parts that can hold the answer. Every answer is the one the plain
// scan over the segments in order gives (the first of equally near ones): the same along, side
// and segment to the last bit, only found with less work.
#include "runner/maps/TrackPath.h"

#include <array>
#include <cstddef>
#include <vector>

class PathIndex {
public:
    static constexpr size_t kRun = 16;  // segments per bounds, for searches over a whole path

    PathIndex() = default;
    // Keeps a pointer to `path`, which must outlive the index and not change. Searches over a few
    // dozen segments (a cursor's) do best with short runs: fewer segments scanned in the nearest.
    explicit PathIndex(const PathSamples* path, size_t runLength = kRun);

    const PathSamples* Path() const { return path_; }
    size_t SegmentCount() const { return path_ && path_->points.size() > 1 ? path_->points.size() - 1 : 0; }

    // The first segment in [from, to) nearest to `point` (dist2 infinite for an empty range).
    SegmentPlace Nearest(const pf::Vec3& point, size_t from, size_t to) const;
    // The same answer, looked for first on the run of segment `near` (a caller that knows where the
    // nearest place about lies: a cursor's last one). A `near` outside [from, to) tells nothing.
    SegmentPlace Nearest(const pf::Vec3& point, size_t from, size_t to, size_t near) const;

private:
    // out[k] = the squared distance from `point` to the bounds of run first + k, for `count` runs:
    // never more than any segment of the run scans.
    void LowerBounds(size_t first, size_t count, const pf::Vec3& point, double* out) const;
    // Bit k set for each run first + k (count <= 64) that may hold a place within `limit` (squared):
    // its bound, measured in floats four runs at a time and lowered past their rounding, is at most
    // `limit` (so a run left out is one LowerBounds leaves out too).
    uint64_t RunsWithin(size_t first, size_t count, const pf::Vec3& point, double limit) const;
    // `best`, or the first segment in [from, to) nearer than it.
    SegmentPlace Scan(const pf::Vec3& point, size_t from, size_t to, SegmentPlace best) const;
    // The same over [from, to) when that is a whole run of four, the four segments of one Quad:
    // nothing to mask, and the first nearest picked out lane by lane.
    SegmentPlace ScanRun(const pf::Vec3& point, size_t from, size_t to, SegmentPlace best) const;

    const PathSamples* path_ = nullptr;
    size_t run_ = kRun;
    // The runs' bounds, an array per axis for the low and the high side (searches read a few runs
    // side by side).
    std::array<std::vector<double>, 3> lo_, hi_;
    // The same bounds as floats (they are floats widened), with room for a word of four past the end.
    std::array<std::vector<float>, 3> loF_, hiF_;
    // The segments four at a time, each value laid out as PlaceOnSegment works it out (start,
    // start-to-end, its squared length), so four segments are measured side by side.
    struct Quad {
        float ax[4], ay[4], az[4], bx[4], by[4], bz[4], len2[4];
    };
    std::vector<Quad> quads_;
};

// Project over an index: the same answer as Project(*index.Path(), point).
PathProjection Project(const PathIndex& index, const pf::Vec3& point);
