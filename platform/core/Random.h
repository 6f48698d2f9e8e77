#pragma once
// One process-wide random generator, so a run started with the same seed repeats exactly.
#include <cstdint>
#include <random>

namespace pf::Random {

void Seed(uint64_t seed);
uint64_t CurrentSeed();
std::mt19937_64& Generator();

float Value();                          // [0, 1]
float Range(float min, float max);      // [min, max]
int Range(int min, int maxExclusive);   // [min, max); returns min when max <= min
bool Chance(float probability);

}  // namespace pf::Random
