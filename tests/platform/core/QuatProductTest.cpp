/*
 * Checks that QuatProduct gives the same bits as glm's quaternion product, down to rounding and
 * the sign of a zero. One set of 508 samples feeds both tests. The first multiplies pairs from it;
 * the second feeds each result into the next product, where one differing bit could carry on.
 */
#include "platform/core/QuatProduct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace pf {
namespace {

// Compares bytes because == calls 0 and -0 equal, and a NaN unequal to itself.
bool SameBits(const glm::quat& a, const glm::quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Rotations as the game makes them and odd ones: signed zeros, turns about one axis, tiny and
// huge parts, unnormalised products.
std::vector<glm::quat> Samples() {
    std::vector<glm::quat> out = {
        glm::quat(1, 0, 0, 0),          glm::quat(1, -0.f, 0, -0.f),   glm::quat(-0.f, 0, 1, 0),
        glm::quat(0.7071068f, 0, 0.7071068f, 0), glm::quat(0.7071068f, -0.f, -0.7071068f, -0.f),
        glm::quat(0.5f, 0.5f, -0.5f, 0.5f), glm::quat(1e-15f, -1e-15f, 1e15f, 3.f),
        glm::quat(std::numeric_limits<float>::denorm_min(), 0, -0.f, 1),
    };
    // The seed is fixed but the order in which a call's arguments are evaluated is not, so the
    // samples may differ between compilers.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> part(-1.f, 1.f);
    std::uniform_real_distribution<float> big(-1e4f, 1e4f);
    for (int i = 0; i < 400; ++i) out.push_back(glm::normalize(glm::quat(part(rng), part(rng), part(rng), part(rng))));
    for (int i = 0; i < 100; ++i) out.push_back(glm::quat(big(rng), part(rng), big(rng), part(rng)));
    return out;
}

TEST(QuatProduct, MatchesGlmBitForBit) {
    const std::vector<glm::quat> samples = Samples();
    for (size_t i = 0; i < samples.size(); ++i)
        for (size_t j = 0; j < samples.size(); j += 7) {
            const glm::quat& a = samples[i];
            // j is an offset from i, not an index: i = 505 with j = 7 pairs sample 505 with sample
            // 512 % 508 = 4.
            const glm::quat& b = samples[(i + j) % samples.size()];
            const glm::quat expected = a * b;
            const glm::quat got = QuatProduct(a, b);
            ASSERT_TRUE(SameBits(got, expected)) << i << " · " << (i + j) % samples.size() << ": (" << got.w << ", "
                                                 << got.x << ", " << got.y << ", " << got.z << ") vs ("
                                                 << expected.w << ", " << expected.x << ", " << expected.y << ", "
                                                 << expected.z << ")";
        }
}

// A chain multiplied from the end up, as world rotations are: every step still glm's.
TEST(QuatProduct, ChainsMatchGlmBitForBit) {
    const std::vector<glm::quat> samples = Samples();
    glm::quat viaGlm = samples[3], fast = samples[3];
    for (size_t i = 0; i < samples.size(); ++i) {
        viaGlm = samples[i] * viaGlm;
        fast = QuatProduct(samples[i], fast);
        // Both chains are normalised after the same steps (i = 4, 9, 14 and so on), so only the
        // product can set them apart.
        if (i % 5 == 4) {
            viaGlm = glm::normalize(viaGlm);
            fast = glm::normalize(fast);
        }
        ASSERT_TRUE(SameBits(fast, viaGlm)) << "after " << i;
    }
}

}  // namespace
}  // namespace pf
