#pragma once
// The level list the game plays: every map of a folder that reads and passes the validator. A map
// that fails is left out with one message naming its file, the field (a JSON path) and what was
// expected, and the game goes on with the others.
#include "runner/maps/MapRecord.h"

#include <filesystem>
#include <string>
#include <vector>

struct PlayableMaps {
    std::vector<MapRecord> maps;                 // index in this list = map index
    std::vector<std::filesystem::path> files;    // the file of each map kept
    std::vector<std::string> problems;           // one line per map left out
    std::string error;                           // the folder cannot be read, or no map is left
    bool Ok() const { return error.empty(); }
};

PlayableMaps LoadPlayableMaps(const std::filesystem::path& folder);

// Starts reading and checking `folder` on a thread of its own, so the work overlaps other start-up
// work (the window opening); the next LoadPlayableMaps of the same folder takes that result
// instead of reading again. Does nothing in the browser build, which has one thread.
void PrefetchPlayableMaps(const std::filesystem::path& folder);
