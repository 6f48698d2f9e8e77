#pragma once
// Builds main-mode level maps from seeds: a smooth track of road segments or bezier pieces,
// pieces spaced for a ball at 15 units per second, difficulty rising with the map index, and an
// ending area straight ahead of the track's end. The same settings always give the same map.
#include "runner/maps/MapRecord.h"

#include <cstdint>
#include <optional>

// The shipped maps of content/levels/main are maps 0 .. kShippedMapCount − 1 of this seed.
inline constexpr std::uint64_t kShippedMapSeed = 7919;
inline constexpr int kShippedMapCount = 30;

struct MapGenSettings {
    std::uint64_t seed = 1;
    int index = 0;                          // map index in the level list
    std::optional<bool> bezier;             // default: odd indexes are bezier maps
    std::optional<EndLevelType> endType;    // default: Original, EnemyBall, KickBall in turn
};

MapRecord GenerateMap(const MapGenSettings& settings);

// 0 for the first map, rising to 1 at map 20 and after.
float MapDifficulty(int index);

// The seed of map `index` in a list generated from `listSeed`.
std::uint64_t MapSeed(std::uint64_t listSeed, int index);
