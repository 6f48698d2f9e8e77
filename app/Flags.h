#pragma once
// Command-line flags of `numroll`. Parsing is strict: an unknown flag or a bad value is an error.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<int> frames;
    std::optional<uint64_t> seed;
    std::string dataDir;
    bool offline = false;
    std::string scene;             // start in this registered scene instead of the boot scene
    int windowWidth = 540;
    int windowHeight = 960;
    std::string screenshot;
    float screenshotAfter = 1.f;
    std::optional<int> autoplay;
    std::string mode = "main";     // main | towerun | snowbrawl
    std::string remoteConfig;
};

struct ParseResult {
    Options options;
    std::string error;  // empty on success
};

ParseResult ParseFlags(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
