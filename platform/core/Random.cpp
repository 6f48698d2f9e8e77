/*
 * Serves all draws from one generator, seeded from the steady clock until Seed replaces it, so an
 * extra draw in one place shifts the results of later ones.
 */
#include "platform/core/Random.h"

#include <chrono>

namespace pf::Random {
namespace {
uint64_t g_seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
std::mt19937_64 g_gen{g_seed};
}  // namespace

void Seed(uint64_t seed) {
    g_seed = seed;
    g_gen.seed(seed);
}
uint64_t CurrentSeed() { return g_seed; }
std::mt19937_64& Generator() { return g_gen; }

float Value() { return std::uniform_real_distribution<float>(0.f, 1.f)(g_gen); }

float Range(float min, float max) {
    if (max <= min) return min;
    return min + (max - min) * Value();
}

int Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The distribution includes both ends, hence the -1: Range(0, 3) yields 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(g_gen);
}

bool Chance(float probability) { return Value() < probability; }

}  // namespace pf::Random
