#pragma once
// Checks a Towerun level before it ships: a road that can be run, a finish at its end, every piece
// on the road at the height of the road it stands on and with values that act, raised roads that
// begin with a step-up wall and end with a drop, and a way through that keeps at least one ball.
#include "towerun/levels/TowerunLevelRecord.h"

#include <string>
#include <vector>

// Every problem found, each naming the field; empty when the level is good.
std::vector<std::string> ValidateTowerunLevel(const TowerunLevelRecord& level);
