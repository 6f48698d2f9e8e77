#include "runner/maps/PlayableMaps.h"

#include "runner/maps/MapLoader.h"
#include "runner/maps/MapValidator.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

namespace {

// One file read and checked: the map, or the line that says why it is left out.
struct Checked {
    std::optional<MapRecord> map;
    std::string problem;
};

Checked Check(const std::filesystem::path& file) {
    Checked out;
    MapLoadResult one = LoadMapFile(file);
    if (!one.Ok()) {
        out.problem = one.error;
        return out;
    }
    const std::vector<MapProblem> problems = ValidateMap(one.map);
    if (!problems.empty()) {
        // The first problem is the message; a map with one fault often has knock-on ones.
        out.problem = file.string() + ": " + problems.front().field + ": " + problems.front().message;
        return out;
    }
    out.map = std::move(one.map);
    return out;
}

// Reading and checking are the start-up's largest part and each file stands alone, so a few
// threads share the files (the page has one thread); the results keep the files' order.
std::vector<Checked> CheckAll(const std::vector<std::filesystem::path>& files) {
    std::vector<Checked> results(files.size());
#ifdef __EMSCRIPTEN__
    const size_t workers = 1;
#else
    const size_t workers = std::min<size_t>({files.size(), std::max(1u, std::thread::hardware_concurrency()), 4});
#endif
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < files.size();) results[i] = Check(files[i]);
    };
    std::vector<std::thread> helpers;
    for (size_t w = 1; w < workers; ++w) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
    return results;
}

}  // namespace

PlayableMaps LoadPlayableMaps(const std::filesystem::path& folder) {
    PlayableMaps result;
    std::string error;
    const std::vector<std::filesystem::path> files = ListMapFiles(folder, &error);
    if (!error.empty()) {
        result.error = error;
        return result;
    }
    std::vector<Checked> checked = CheckAll(files);
    for (size_t i = 0; i < files.size(); ++i) {
        if (!checked[i].map) {
            result.problems.push_back(std::move(checked[i].problem));
            continue;
        }
        result.maps.push_back(std::move(*checked[i].map));
        result.files.push_back(files[i]);
    }
    if (result.maps.empty())
        result.error = folder.string() + ": expected at least one playable map file (*.json), found " +
                       (files.empty() ? std::string("none") : "none of " + std::to_string(files.size()) + " fit to play");
    return result;
}
