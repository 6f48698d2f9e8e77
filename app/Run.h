#pragma once
#include "app/Flags.h"

#include <string>

namespace pf {
class Engine;
}

namespace app {

class ReplayRecorder;
class ReplayPlayer;

// What a run records or plays back; both null for an ordinary run.
struct Replay {
    ReplayRecorder* recorder = nullptr;
    ReplayPlayer* player = nullptr;
};

// Runs the game with the options; returns the process exit code.
int RunHeadless(const Options& options, const Replay& replay = {});
// The window build: prints one line and returns 1 when there is no display.
int RunWindow(const Options& options, const Replay& replay = {});

// numroll: frames=<n> scene=<scene> time=<scaled seconds> timescale=<scale>
std::string SummaryLine(const pf::Engine& engine);
// Prints the summary line, writes the recording and checks a replay against its recording;
// returns the exit code (1 when the recording cannot be written or the replay went elsewhere).
int EndRun(const pf::Engine& engine, const Replay& replay, int exitCode);

}  // namespace app
