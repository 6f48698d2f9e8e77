#include "runner/maps/PathIndex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    for (int k = 0; k < 3; ++k) {
        loF_[k].assign(lo_[k].begin(), lo_[k].end());
        hiF_[k].assign(hi_[k].begin(), hi_[k].end());
        loF_[k].resize(lo_[k].size() + 4, 0.0f);
        hiF_[k].resize(hi_[k].size() + 4, 0.0f);
    }
    quads_.assign((segments + 3) / 4, Quad{});
    for (size_t i = 0; i < segments; ++i) {
        Quad& q = quads_[i / 4];
        const size_t k = i % 4;
        const pf::Vec3& a = path->points[i];
        const pf::Vec3 ab = path->points[i + 1] - a;
        q.ax[k] = a.x, q.ay[k] = a.y, q.az[k] = a.z;
        q.bx[k] = ab.x, q.by[k] = ab.y, q.bz[k] = ab.z;
        q.len2[k] = glm::dot(ab, ab);
    }
}

void PathIndex::LowerBounds(size_t first, size_t count, const pf::Vec3& point, double* out) const {
    const double px = point.x, py = point.y, pz = point.z;
    const double *lx = lo_[0].data() + first, *ly = lo_[1].data() + first, *lz = lo_[2].data() + first;
    const double *hx = hi_[0].data() + first, *hy = hi_[1].data() + first, *hz = hi_[2].data() + first;
    size_t r = 0;
#if defined(__SSE2__)
    // Two runs at a time, each step as the single one below: max(b, a) here is std::max(a, b).
    const __m128d vx = _mm_set1_pd(px), vy = _mm_set1_pd(py), vz = _mm_set1_pd(pz), zero = _mm_setzero_pd();
    const auto gap = [&](const double* lo, const double* hi, __m128d p) {
        const __m128d before = _mm_sub_pd(_mm_loadu_pd(lo + r), p), past = _mm_sub_pd(p, _mm_loadu_pd(hi + r));
        return _mm_max_pd(zero, _mm_max_pd(past, before));
    };
    for (; r + 2 <= count; r += 2) {
        const __m128d gx = gap(lx, hx, vx), gy = gap(ly, hy, vy), gz = gap(lz, hz, vz);
        _mm_storeu_pd(out + r, _mm_add_pd(_mm_add_pd(_mm_mul_pd(gx, gx), _mm_mul_pd(gy, gy)), _mm_mul_pd(gz, gz)));
    }
#endif
    for (; r < count; ++r) {
        // The gap on each axis: before the low side, past the high side, or none inside.
        const double gx = std::max(std::max(lx[r] - px, px - hx[r]), 0.0);
        const double gy = std::max(std::max(ly[r] - py, py - hy[r]), 0.0);
        const double gz = std::max(std::max(lz[r] - pz, pz - hz[r]), 0.0);
        out[r] = gx * gx + gy * gy + gz * gz;
    }
}

uint64_t PathIndex::RunsWithin(size_t first, size_t count, const pf::Vec3& point, double limit) const {
    // A float bound rounds at each of its eight steps, each time by at most 2^-24 of the result (the
    // terms are never negative), so lowered by 1e-6 it lies below the exact one; the limit rounds up.
    constexpr float kLower = 1.0f - 1e-6f;
    float top = float(limit);
    if (double(top) < limit) top = std::bit_cast<float>(std::bit_cast<uint32_t>(top) + 1);  // (never negative)
    const float *lx = loF_[0].data() + first, *ly = loF_[1].data() + first, *lz = loF_[2].data() + first;
    const float *hx = hiF_[0].data() + first, *hy = hiF_[1].data() + first, *hz = hiF_[2].data() + first;
    uint64_t bits = 0;
#if defined(__SSE2__)
    const __m128 vx = _mm_set1_ps(point.x), vy = _mm_set1_ps(point.y), vz = _mm_set1_ps(point.z), zero = _mm_setzero_ps();
    const __m128 lower = _mm_set1_ps(kLower), vtop = _mm_set1_ps(top);
    for (size_t r = 0; r < count; r += 4) {
        const auto gap = [&](const float* lo, const float* hi, __m128 p) {
            const __m128 before = _mm_sub_ps(_mm_loadu_ps(lo + r), p), past = _mm_sub_ps(p, _mm_loadu_ps(hi + r));
            return _mm_max_ps(zero, _mm_max_ps(past, before));
        };
        const __m128 gx = gap(lx, hx, vx), gy = gap(ly, hy, vy), gz = gap(lz, hz, vz);
        const __m128 bound = _mm_add_ps(_mm_add_ps(_mm_mul_ps(gx, gx), _mm_mul_ps(gy, gy)), _mm_mul_ps(gz, gz));
        bits |= uint64_t(_mm_movemask_ps(_mm_cmple_ps(_mm_mul_ps(bound, lower), vtop))) << r;
    }
    if (count < 64) bits &= (uint64_t(1) << count) - 1;
#else
    for (size_t r = 0; r < count; ++r) {
        const float gx = std::max(std::max(lx[r] - point.x, point.x - hx[r]), 0.0f);
        const float gy = std::max(std::max(ly[r] - point.y, point.y - hy[r]), 0.0f);
        const float gz = std::max(std::max(lz[r] - point.z, point.z - hz[r]), 0.0f);
        if ((gx * gx + gy * gy + gz * gz) * kLower <= top) bits |= uint64_t(1) << r;
    }
#endif
    return bits;
}

#if defined(__SSE2__)
namespace {

struct QuadPlaces {
    __m128 d2, t;
};
// The nearest places on a Quad's four segments, each worked out as PlaceOnSegment does, step by
// step in the same order (max(0, t) then min(1, t) is its clamp).
template <class Quad>
QuadPlaces MeasureQuad(const Quad& q, __m128 px, __m128 py, __m128 pz) {
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), tiny = _mm_set1_ps(1e-12f);
    const __m128 ax = _mm_loadu_ps(q.ax), ay = _mm_loadu_ps(q.ay), az = _mm_loadu_ps(q.az);
    const __m128 bx = _mm_loadu_ps(q.bx), by = _mm_loadu_ps(q.by), bz = _mm_loadu_ps(q.bz);
    const __m128 len2 = _mm_loadu_ps(q.len2);
    const __m128 dot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(px, ax), bx), _mm_mul_ps(_mm_sub_ps(py, ay), by)),
                                  _mm_mul_ps(_mm_sub_ps(pz, az), bz));
    __m128 t = _mm_min_ps(one, _mm_max_ps(zero, _mm_div_ps(dot, len2)));
    t = _mm_and_ps(_mm_cmpgt_ps(len2, tiny), t);
    const __m128 ex = _mm_sub_ps(px, _mm_add_ps(ax, _mm_mul_ps(bx, t)));
    const __m128 ey = _mm_sub_ps(py, _mm_add_ps(ay, _mm_mul_ps(by, t)));
    const __m128 ez = _mm_sub_ps(pz, _mm_add_ps(az, _mm_mul_ps(bz, t)));
    return {_mm_add_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey)), _mm_mul_ps(ez, ez)), t};
}

}  // namespace
#endif

SegmentPlace PathIndex::ScanRun(const pf::Vec3& point, size_t from, size_t to, SegmentPlace best) const {
#if defined(__SSE2__)
    if (from % 4 != 0 || to != from + 4) return Scan(point, from, to, best);
    const QuadPlaces at = MeasureQuad(quads_[from / 4], _mm_set1_ps(point.x), _mm_set1_ps(point.y), _mm_set1_ps(point.z));
    alignas(16) float d2[4], t[4];
    _mm_store_ps(d2, at.d2);
    _mm_store_ps(t, at.t);
    // In order, each one only when strictly nearer: the plain scan's first nearest.
    for (size_t k = 0; k < 4; ++k)
        if (d2[k] < best.dist2) best = {from + k, t[k], d2[k]};
    return best;
#else
    return Scan(point, from, to, best);
#endif
}

SegmentPlace PathIndex::Scan(const pf::Vec3& point, size_t from, size_t to, SegmentPlace best) const {
#if defined(__SSE2__)
    if (from >= to) return best;
    // Four segments side by side, each worked out as PlaceOnSegment does, step by step in the
    // same order (max(0, t) then min(1, t) is its clamp); each lane keeps its first nearest.
    const __m128 px = _mm_set1_ps(point.x), py = _mm_set1_ps(point.y), pz = _mm_set1_ps(point.z);
    const __m128 zero = _mm_setzero_ps(), none = _mm_set1_ps(INFINITY);
    const __m128i below = _mm_set1_epi32(int32_t(from) - 1), end = _mm_set1_epi32(int32_t(to));
    __m128 bestD = none, bestT = zero;
    __m128i bestI = _mm_setzero_si128();
    for (size_t g = from / 4; g * 4 < to; ++g) {
        const auto [measured, t] = MeasureQuad(quads_[g], px, py, pz);
        __m128 d2 = measured;
        const __m128i index = _mm_add_epi32(_mm_set1_epi32(int32_t(g * 4)), _mm_setr_epi32(0, 1, 2, 3));
        // Lanes outside [from, to) never win.
        const __m128 inside = _mm_castsi128_ps(_mm_and_si128(_mm_cmpgt_epi32(index, below), _mm_cmplt_epi32(index, end)));
        d2 = _mm_or_ps(_mm_and_ps(inside, d2), _mm_andnot_ps(inside, none));
        const __m128 nearer = _mm_cmplt_ps(d2, bestD);
        bestD = _mm_or_ps(_mm_and_ps(nearer, d2), _mm_andnot_ps(nearer, bestD));
        bestT = _mm_or_ps(_mm_and_ps(nearer, t), _mm_andnot_ps(nearer, bestT));
        const __m128i take = _mm_castps_si128(nearer);
        bestI = _mm_or_si128(_mm_and_si128(take, index), _mm_andnot_si128(take, bestI));
    }
    // The nearest of the lanes' firsts (no lane holds a NaN), the earliest segment among equals.
    __m128 least = _mm_min_ps(bestD, _mm_shuffle_ps(bestD, bestD, _MM_SHUFFLE(2, 3, 0, 1)));
    least = _mm_min_ps(least, _mm_shuffle_ps(least, least, _MM_SHUFFLE(1, 0, 3, 2)));
    const float d = _mm_cvtss_f32(least);
    if (!(d < best.dist2)) return best;  // nothing nearer (nor any segment nearer than nothing)
    alignas(16) float t[4];
    alignas(16) int32_t index[4];
    _mm_store_ps(t, bestT);
    _mm_store_si128(reinterpret_cast<__m128i*>(index), bestI);
    int lanes = _mm_movemask_ps(_mm_cmpeq_ps(bestD, least));
    int k = std::countr_zero(unsigned(lanes));
    for (lanes &= lanes - 1; lanes; lanes &= lanes - 1)
        if (const int j = std::countr_zero(unsigned(lanes)); index[j] < index[k]) k = j;
    return {size_t(index[k]), t[k], d};
#else
    for (size_t i = from; i < to; ++i) {
        const SegmentPlace here = PlaceOnSegment(*path_, i, point);
        if (here.dist2 < best.dist2) best = here;
    }
    return best;
#endif
}

namespace {

// The index of the first of the least of values[0..count) (0 when none is below infinity), as a
// scan keeping the first strictly smaller one finds it.
size_t FirstLeast(const double* values, size_t count) {
    double least = INFINITY;
    size_t r = 0;
#if defined(__SSE2__)
    // min(v, least) keeps least where v is not smaller (a NaN too), as the scan does.
    __m128d low = _mm_set1_pd(INFINITY);
    for (; r + 2 <= count; r += 2) low = _mm_min_pd(_mm_loadu_pd(values + r), low);
    least = std::min(_mm_cvtsd_f64(low), _mm_cvtsd_f64(_mm_unpackhi_pd(low, low)));
#endif
    for (; r < count; ++r)
        if (values[r] < least) least = values[r];
    if (!(least < INFINITY)) return 0;
    size_t k = 0;
    while (!(values[k] == least)) ++k;
    return k;
}

// Bit k set for each of values[0..count) (count <= 64) that is at most `limit`; values[count]
// may be read when count is odd.
uint64_t AtMost(const double* values, size_t count, double limit) {
    uint64_t bits = 0;
    size_t r = 0;
#if defined(__SSE2__)
    const __m128d top = _mm_set1_pd(limit);
    for (; r < count; r += 2) bits |= uint64_t(_mm_movemask_pd(_mm_cmple_pd(_mm_loadu_pd(values + r), top))) << r;
    if (count < 64) bits &= (uint64_t(1) << count) - 1;
#else
    for (; r < count; ++r)
        if (values[r] <= limit) bits |= uint64_t(1) << r;
#endif
    return bits;
}

}  // namespace

SegmentPlace PathIndex::Nearest(const pf::Vec3& point, size_t from, size_t to) const {
    to = std::min(to, SegmentCount());
    SegmentPlace none;
    none.segment = from;
    if (from >= to) return none;
    const size_t firstRun = from / run_, lastRun = (to - 1) / run_;
    const auto runFrom = [&](size_t r) { return std::max(from, r * run_); };
    const auto runTo = [&](size_t r) { return std::min(to, (r + 1) * run_); };
    // The runs' bounds, measured once for both looks (a long range's in a buffer of the thread's),
    // with room for one more: the looks below read them two at a time.
    const size_t runs = lastRun + 1 - firstRun;
    constexpr size_t kLocal = 64;
    std::array<double, kLocal> local;
    double* bound = local.data();
    if (runs >= kLocal) {
        thread_local std::vector<double> many;
        if (many.size() <= runs) many.resize(runs + 1);
        bound = many.data();
    }
    LowerBounds(firstRun, runs, point, bound);
    // A bound from the run that looks nearest (the first of the least bounds), then every run
    // that may beat it, in order: runs are skipped only when all their segments lie farther than
    // a place already found.
    const size_t closest = FirstLeast(bound, runs);
    const SegmentPlace inClosest = Scan(point, runFrom(firstRun + closest), runTo(firstRun + closest), none);
    const double limit = double(inClosest.dist2) * (1.0 + 1e-5) + 1e-12;
    SegmentPlace best = none;
    for (size_t block = 0; block < runs; block += 64) {
        const size_t count = std::min<size_t>(64, runs - block);
        uint64_t near = AtMost(bound + block, count, limit);
        if (closest >= block && closest < block + count) near |= uint64_t(1) << (closest - block);
        for (; near; near &= near - 1) {
            const size_t k = block + size_t(std::countr_zero(near));
            if (k == closest) {
                // Scanning it after `best` would keep its first nearest place only if that beats best.
                if (inClosest.dist2 < best.dist2) best = inClosest;
            } else {
                best = Scan(point, runFrom(firstRun + k), runTo(firstRun + k), best);
            }
        }
    }
    return best;
}

SegmentPlace PathIndex::Nearest(const pf::Vec3& point, size_t from, size_t to, size_t near) const {
    to = std::min(to, SegmentCount());
    const size_t firstRun = from / run_, lastRun = to > 0 ? (to - 1) / run_ : 0;
    if (from >= to || near < from || near >= to || lastRun - firstRun >= 64) return Nearest(point, from, to);
    // As the search above, started from the hinted run instead of the one whose bound is least:
    // a run is passed over only when all its segments lie farther than a place already found.
    SegmentPlace none;
    none.segment = from;
    const size_t runs = lastRun + 1 - firstRun;
    const auto runFrom = [&](size_t k) { return std::max(from, (firstRun + k) * run_); };
    const auto runTo = [&](size_t k) { return std::min(to, (firstRun + k + 1) * run_); };
    const size_t hinted = near / run_ - firstRun;
    const SegmentPlace inHinted = ScanRun(point, runFrom(hinted), runTo(hinted), none);
    const double limit = double(inHinted.dist2) * (1.0 + 1e-5) + 1e-12;
    SegmentPlace best = none;
    for (uint64_t bits = RunsWithin(firstRun, runs, point, limit) | (uint64_t(1) << hinted); bits; bits &= bits - 1) {
        const size_t k = size_t(std::countr_zero(bits));
        if (k == hinted) {
            if (inHinted.dist2 < best.dist2) best = inHinted;
        } else {
            best = ScanRun(point, runFrom(k), runTo(k), best);
        }
    }
    return best;
}

PathProjection Project(const PathIndex& index, const pf::Vec3& point) {
    const PathSamples* path = index.Path();
    if (!path || path->points.size() < 2) return path ? Project(*path, point) : PathProjection{};
    return ProjectionAt(*path, index.Nearest(point, 0, index.SegmentCount()), point);
}
