#pragma once
// The product of two 3×3 matrices, bit for bit as glm's `a * b` gives it, at less cost: every
// rect a layout pass moves takes its parent's screen matrix times its own.
#include <glm/mat3x3.hpp>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pf {

inline glm::mat3 MatrixProduct(const glm::mat3& a, const glm::mat3& b) {
#if defined(__SSE2__)
    // Column j of the product is a[0]·b[j][0] + a[1]·b[j][1] + a[2]·b[j][2], summed left to right
    // in each lane as glm sums each element: the same products and the same roundings.
    const __m128 a0 = _mm_setr_ps(a[0][0], a[0][1], a[0][2], 0.f);
    const __m128 a1 = _mm_setr_ps(a[1][0], a[1][1], a[1][2], 0.f);
    const __m128 a2 = _mm_setr_ps(a[2][0], a[2][1], a[2][2], 0.f);
    glm::mat3 out;
    for (int j = 0; j < 3; ++j) {
        const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(b[j][0])), _mm_mul_ps(a1, _mm_set1_ps(b[j][1]))),
                                      _mm_mul_ps(a2, _mm_set1_ps(b[j][2])));
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, sum);
        out[j] = glm::vec3(lanes[0], lanes[1], lanes[2]);
    }
    return out;
#else
    return a * b;
#endif
}

}  // namespace pf
