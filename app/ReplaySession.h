#pragma once
// `--record FILE` and `--replay FILE`. The recorder sees every frame's pointer events where the
// input latches them (whoever fed them: the mouse, a finger or the bot), the frame times of a
// window run and every clock reading, and writes them with the run's start when the run ends.
// The player gives all of that back at the same frames; while it plays, nothing else reaches the
// input, so a bot that runs along (for its level lines) only watches.
#include "app/ReplayFile.h"

#include <string>
#include <vector>

namespace app {

class ReplayRecorder {
public:
    ReplayRecorder(std::string file, std::vector<std::string> args, uint64_t seed, bool window);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Takes the starting record from the data folder and starts listening: after the backend is
    // made (it resets the input), before the game opens the folder.
    void Start(const std::string& dataPath);
    // Writes the file; false (after one line on stderr) when it cannot be written.
    bool Finish(uint64_t lastFrame, const std::string& summary, bool quit);

private:
    std::string file_;
    Recording recording_;
    int lastWidth_ = 0, lastHeight_ = 0;
};

class ReplayPlayer {
public:
    // Reads and checks a file against this program and its content. Empty on success, else the
    // one line to print.
    static std::string Load(const std::string& file, Recording& out);

    explicit ReplayPlayer(const Recording& recording) : r_(recording) {}
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Puts the recorded starting record into a fresh data folder.
    bool SeedData(const std::string& dataPath) const;
    // Starts feeding (after the backend is made). Headless, the recorded screen size is used as
    // it was; in a window, positions are scaled from the recorded screen to the window's.
    void Start(bool headless);
    // The time of the frame about to run.
    float NextFrameTime();
    const Recording& Data() const { return r_; }

private:
    void Feed(std::vector<pf::RawPointerEvent>& events);

    const Recording& r_;
    bool headless_ = true;
    size_t nextEvents_ = 0, nextTime_ = 0, nextClock_ = 0;
    int recordedWidth_ = 0, recordedHeight_ = 0;  // the recorded screen at this point of the run
};

}  // namespace app
