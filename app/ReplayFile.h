#pragma once
// A recorded run: what it started from (version, content, seed, flags, the saved record) and
// what happened to it from outside (every pointer event with its frame, the frame times of a
// window run, the clock readings), so that playing it back gives the same run.
//
// The file is binary and compact: a magic line, then varint-coded fields and frame entries, then
// an FNV-1a 64 checksum of everything before it; a damaged or cut file is told apart from a good one.
#include "platform/input/Input.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ReplayFrame {
    uint64_t frame = 0;               // the frame (Time().frameCount) that latched these events
    std::optional<float> deltaTime;   // window runs: the frame's unscaled time
    std::optional<std::pair<int, int>> screen;  // the screen size, when it changed at this frame
    std::vector<pf::RawPointerEvent> events;
};

struct Recording {
    static constexpr const char* kMagic = "numroll-replay 1\n";

    std::string version;
    std::string contentHash;
    uint64_t seed = 0;
    std::vector<std::string> args;    // the run's flags that shape the game (not where it writes)
    bool window = false;              // recorded in a window: every frame has its time
    int screenWidth = 0, screenHeight = 0;
    bool hasStartRecord = false;      // the data folder held a saved record at the start
    std::string startRecord;          // its bytes (the settings store file)
    std::vector<ReplayFrame> frames;  // only frames with something in them (every frame in a window run)
    std::vector<int64_t> clock;       // the clock readings, in order
    uint64_t lastFrame = 0;           // the frame the run ended after
    std::string summary;              // the run's summary line
    bool quit = false;                // the game itself asked to quit at the end (the bot's last level)
};

std::string EncodeRecording(const Recording& recording);
// Empty on success, else why the bytes are no recording ("corrupt or truncated", ...).
std::string DecodeRecording(const std::string& bytes, Recording& out);

bool ReadWholeFile(const std::string& path, std::string& out);
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// A hash of every file under the content folder (names and bytes), as 16 hex digits.
std::string ContentHash(const std::string& contentDir);

}  // namespace app
