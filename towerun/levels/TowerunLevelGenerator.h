#pragma once
// Makes Towerun levels from seeds. The first levels each teach one piece on a short straight road
// (loose balls, walls, lava, pits, jump pads, ice boxes, road money, raised roads, spinning walls);
// later ones mix them on longer, bending roads. Every level made passes the validator: the
// generator tries further seeds until it does.
#include "towerun/levels/TowerunLevelRecord.h"

#include <cstdint>

inline constexpr int kTowerunTeachingLevels = 9;

// Level `index` of the list made from `seed`.
TowerunLevelRecord GenerateTowerunLevel(int index, uint64_t seed);
