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
    bool windowGiven = false;      // --window was on the command line (a replay then plays in a window)
    int windowWidth = 540;
    int windowHeight = 960;
    std::optional<int> msaa;       // samples per pixel of the window (unset: 4 on a GPU, 0 on a software renderer)
    std::string screenshot;
    float screenshotAfter = 1.f;
    std::optional<int> autoplay;
    std::string mode = "main";     // main | towerun | snowbrawl
    std::string remoteConfig;
    std::string record;            // write the run to this file
    std::string replay;            // play this recorded run back
    std::string open;              // a main-mode screen to open over the home screen (UICanvasID name)
    // QA overrides of the services' settings (content/services.json).
    std::optional<double> adFill;        // fill rate of the local ad network, 0..1
    bool adFailLoad = false;             // every ad load fails
    bool adFailDisplay = false;          // every ad display fails
    std::optional<double> adSeconds;     // countdown of every full-screen ad
    std::string consentError;            // the consent update fails with this text
    bool consentForm = false;            // the consent form is required
    std::optional<double> remoteTimeout; // seconds
    std::string geoUrl;                  // IP-geolocation endpoint
    bool regionScreen = false;           // open the region notice at start
    bool debugAnalytics = false;         // behave as a debug build: most events are skipped
};

struct ParseResult {
    Options options;
    std::string error;  // empty on success
};

ParseResult ParseFlags(const std::vector<std::string>& args);
// The flags of a run that shape the game, as a recording keeps them: without those that say where
// it writes, how it shows or how long it runs (the recording knows its own end and seed).
std::vector<std::string> GameShapingFlags(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
