/*
 * Turns a folder into the list of levels to play. Files are listed, then loaded and validated one
 * at a time; a failure at either step adds a message and moves on to the next file.
 */
#include "runner/maps/PlayableMaps.h"

#include "runner/maps/MapLoader.h"
#include "runner/maps/MapValidator.h"

PlayableMaps LoadPlayableMaps(const std::filesystem::path& folder) {
    PlayableMaps result;
    std::string error;
    const std::vector<std::filesystem::path> files = ListMapFiles(folder, &error);
    if (!error.empty()) {
        result.error = error;
        return result;
    }
    for (const auto& file : files) {
        MapLoadResult one = LoadMapFile(file);
        if (!one.Ok()) {
            result.problems.push_back(one.error);
            continue;
        }
        const std::vector<MapProblem> problems = ValidateMap(one.map);
        if (!problems.empty()) {
            // The first problem is the message; a map with one fault often has knock-on ones.
            result.problems.push_back(file.string() + ": " + problems.front().field + ": " + problems.front().message);
            continue;
        }
        // Both lists grow together, so one index serves for a map and its file.
        result.maps.push_back(std::move(one.map));
        result.files.push_back(file);
    }
    // The messages in problems stay available beside this error. Three rejected files give "found
    // none of 3 fit to play".
    if (result.maps.empty())
        result.error = folder.string() + ": expected at least one playable map file (*.json), found " +
                       (files.empty() ? std::string("none") : "none of " + std::to_string(files.size()) + " fit to play");
    return result;
}
