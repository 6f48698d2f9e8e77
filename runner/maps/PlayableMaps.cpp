#include "runner/maps/PlayableMaps.h"

#include "runner/maps/MapLoader.h"
#include "runner/maps/MapValidator.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <optional>
#include <system_error>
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

PlayableMaps ReadAndCheck(const std::filesystem::path& folder) {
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

struct Prefetch {
    std::filesystem::path folder;
    std::future<PlayableMaps> result;
};
std::mutex g_prefetchMutex;
std::optional<Prefetch> g_prefetch;   // at most one under way; waited for at exit when never taken

}  // namespace

void PrefetchPlayableMaps(const std::filesystem::path& folder) {
#ifndef __EMSCRIPTEN__
    std::lock_guard lock(g_prefetchMutex);
    try {
        g_prefetch = Prefetch{folder, std::async(std::launch::async, ReadAndCheck, folder)};
    } catch (const std::system_error&) {
        g_prefetch.reset();   // no thread to be had: the load reads the folder itself
    }
#else
    (void)folder;
#endif
}

PlayableMaps LoadPlayableMaps(const std::filesystem::path& folder) {
    std::future<PlayableMaps> fetched;
    {
        std::lock_guard lock(g_prefetchMutex);
        if (g_prefetch && g_prefetch->folder == folder) {
            fetched = std::move(g_prefetch->result);
            g_prefetch.reset();
        }
    }
    return fetched.valid() ? fetched.get() : ReadAndCheck(folder);
}
