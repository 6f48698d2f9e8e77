#include "platform/ui/MatrixProduct.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace pf {
namespace {

bool SameBits(const glm::mat3& a, const glm::mat3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Screen matrices as layouts make them (scale, card-flip turns, places in pixels) and odd ones:
// signed zeros, zero scale, denormals, huge parts.
std::vector<glm::mat3> Samples() {
    const float tiny = std::numeric_limits<float>::denorm_min();
    std::vector<glm::mat3> out = {
        glm::mat3(1.f),
        glm::mat3(glm::vec3(0.5625f, 0, 0), glm::vec3(0, 0.5625f, 0), glm::vec3(540.f, 960.f, 1.f)),
        glm::mat3(glm::vec3(-0.f, 0, 0), glm::vec3(0, -0.f, 0), glm::vec3(-0.f, 0.f, 1.f)),
        glm::mat3(glm::vec3(0, 0, 0), glm::vec3(0, 0, 0), glm::vec3(12.5f, -7.25f, 1.f)),
        glm::mat3(glm::vec3(tiny, -tiny, 0), glm::vec3(1e30f, -1e-30f, 0), glm::vec3(3e38f, -3e38f, 1.f)),
        glm::mat3(glm::vec3(0.7071068f, 0.7071068f, 0), glm::vec3(-0.7071068f, 0.7071068f, 0), glm::vec3(-0.f, 3.f, 1.f)),
    };
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> part(-2.f, 2.f);
    std::uniform_real_distribution<float> place(-2000.f, 2000.f);
    for (int i = 0; i < 300; ++i)
        out.push_back(glm::mat3(glm::vec3(part(rng), part(rng), 0), glm::vec3(part(rng), part(rng), 0),
                                glm::vec3(place(rng), place(rng), 1.f)));
    for (int i = 0; i < 100; ++i)  // every part filled
        out.push_back(glm::mat3(glm::vec3(part(rng), place(rng), part(rng)), glm::vec3(place(rng), part(rng), part(rng)),
                                glm::vec3(part(rng), part(rng), place(rng))));
    return out;
}

TEST(MatrixProduct, MatchesGlmBitForBit) {
    const std::vector<glm::mat3> samples = Samples();
    for (size_t i = 0; i < samples.size(); ++i)
        for (size_t j = 0; j < samples.size(); j += 5) {
            const glm::mat3& a = samples[i];
            const glm::mat3& b = samples[(i + j) % samples.size()];
            ASSERT_TRUE(SameBits(MatrixProduct(a, b), a * b)) << i << " · " << (i + j) % samples.size();
        }
}

// A chain down a UI tree, each rect's screen matrix its parent's times its own.
TEST(MatrixProduct, ChainsMatchGlmBitForBit) {
    const std::vector<glm::mat3> samples = Samples();
    glm::mat3 viaGlm = samples[1], fast = samples[1];
    for (size_t i = 0; i < samples.size(); ++i) {
        viaGlm = viaGlm * samples[i];
        fast = MatrixProduct(fast, samples[i]);
        ASSERT_TRUE(SameBits(fast, viaGlm)) << "after " << i;
        if (i % 8 == 7) viaGlm = fast = samples[i];  // keep the parts in range
    }
}

}  // namespace
}  // namespace pf
