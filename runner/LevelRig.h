#pragma once
// The level content of the main mode, loaded once at start-up and kept for the whole program
// (the track look, the track-piece templates and the level list), and the level manager as the
// main scene lays it out. The scene points its asset holder at these records.
#include "data/AssetRecords.h"

#include <memory>
#include <string>

class LevelManager;
class TrackLook;

struct LevelContent {
    static constexpr const char* kLevelsDir = "levels/main";

    std::shared_ptr<TrackLook> look;
    MapObjectSO mapObjectSO;
    LevelStorageSO levelStorage;

    // Reads content/track_look.json and every map of content/levels/main; false with one message
    // naming the file, the field and what was expected. Nothing is replaced on failure.
    bool Load(const std::string& contentDir, std::string& error);
};

// After the scene's asset holder: points its levelStorage and mapObjectSO at the content (where
// they are still empty) and makes the LevelManager, and the scene's directional light when it has
// none (the background theme sets its colour and direction).
LevelManager* BuildLevelManager(LevelContent& content);
