#pragma once
// The Towerun levels, loaded once at start-up and kept for the whole program; the Towerun scene
// points its asset holder's levelStorageTowerun at them.
#include "data/AssetRecords.h"

#include <string>

struct TowerunContent {
    static constexpr const char* kLevelsDir = "levels/towerun";

    LevelStorageSO levelStorage;

    // Every level of content/levels/towerun; false with one message naming the file, the field and
    // what was expected, and an unchanged record. A folder without levels is such an error: the
    // scene could build nothing.
    bool Load(const std::string& contentDir, std::string& error);
};
