#pragma once
// Turns level records into map templates, as an editor would have made them: the map object with
// its MapInstance and ending points, the road surface along the track (and along its sub-roads),
// the gates, and, on road maps, the track pieces (bezier maps create theirs when the level loads,
// MapInstance::LoadObject). The level storage holds one template per shipped map.
#include "data/AssetRecords.h"
#include "platform/core/Template.h"
#include "runner/maps/MapRecord.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class MapInstance;
class TrackLook;

struct MapBuildSettings {
    std::shared_ptr<const TrackLook> look;   // the default look when null
    const MapObjectSO* mapObjectSO = nullptr; // the asset holder's when null
};

pf::Template<MapInstance> MapInstanceTemplate(std::shared_ptr<const MapRecord> record, int index,
                                              const MapBuildSettings& settings);
LevelStorageSO BuildLevelStorage(const std::vector<MapRecord>& maps, const MapBuildSettings& settings);

// The main-mode level list: every playable map of `folder` (content/levels/main). A map that does
// not read or fails the validator is logged (file, field, expectation) and left out; false, with
// an unchanged `storage`, only when no map is left.
bool LoadLevelStorage(const std::filesystem::path& folder, const MapBuildSettings& settings, LevelStorageSO& storage,
                      std::string& error);
