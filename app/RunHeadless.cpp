/*
 * Runs the game with no window: it prepares the data folder, settles how frames are timed and
 * which work is skipped, starts the game, steps it to its stopping point and closes through
 * EndRun. The recorder or player is attached before StartGame, so the loading of the first scene
 * already falls under it. EndRun is shared with the window run and can turn a finished run into
 * exit code 1.
 */
#include "app/DataFolder.h"
#include "app/ReplaySession.h"
#include "app/Run.h"
#include "app/Startup.h"

#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace app {

std::string SummaryLine(const pf::Engine& engine) {
    const pf::TimeState& t = engine.Clock();
    char line[256];
    std::snprintf(line, sizeof line, "numroll: frames=%llu scene=%s time=%.2f timescale=%.2f",
                  (unsigned long long)t.frameCount, engine.ActiveSceneName().c_str(), t.time, double(t.timeScale));
    return line;
}

// One summary string is printed, recorded and compared, so a replay is judged on exactly what the
// user sees. Times are compared as rounded to two decimals: 12.341 and 12.344 both read 12.34 and
// match.
int EndRun(const pf::Engine& engine, const Replay& replay, int exitCode) {
    const std::string summary = SummaryLine(engine);
    std::printf("%s\n", summary.c_str());
    std::fflush(stdout);
    const bool quit = pf::App::QuitRequested();
    if (replay.recorder && !replay.recorder->Finish(engine.Clock().frameCount, summary, quit)) return 1;
    if (replay.player && (summary != replay.player->Data().summary || quit != replay.player->Data().quit)) {
        std::fprintf(stderr, "numroll: the replay went elsewhere than its recording (which ended with '%s')\n",
                     replay.player->Data().summary.c_str());
        return 1;
    }
    return exitCode;
}

int RunHeadless(const Options& options, const Replay& replay) {
    // A replay's folder is fresh (checked before): the recorded start goes in.
    DataFolder data(options.dataDir, /*temporary=*/options.dataDir.empty());
    if (!data.Ok()) return 1;
    // The recorded start has to be in the folder before StartGame builds the systems on that path.
    if (replay.player && !replay.player->SeedData(data.Path())) return 1;

    pf::Engine engine;
    pf::HeadlessBackend backend(engine);
    // Nobody sees a headless run's pixels; NUMROLL_FULL_FRAMES=1 keeps every step (tests compare both).
    const char* full = std::getenv("NUMROLL_FULL_FRAMES");
    // A window run's replay does every step the window did.
    const bool windowReplay = replay.player && replay.player->Data().window;
    // Only the exact value "1" keeps every step; unset or "0" leaves skipping on, except for a
    // window replay.
    pf::App::SetSkipUnseenWork(!(full && std::string_view(full) == "1") && !windowReplay);
    if (replay.recorder) replay.recorder->Start(data.Path());
    if (replay.player) {
        replay.player->Start(/*headless=*/true);
        backend.SetFrameTimes([&replay] { return replay.player->NextFrameTime(); });
    }
    int exitCode = 0;
    auto systems = StartGame(engine, options, data.Path(), scenes::Device::Headless, exitCode);
    if (!systems) return exitCode;

    if (replay.player) {
        const uint64_t last = replay.player->Data().lastFrame;
        // Stops once the clock reaches the recorded last frame, or sooner if the backend ends the
        // run, which then shows as a different frame count in the summary.
        while (engine.Clock().frameCount < last && backend.Step()) {}
    } else if (options.frames) {
        backend.RunFrames(*options.frames);
    } else {
        while (backend.Step()) {}
    }

    // The systems are still alive here, since they are a local of this function.
    engine.SendAppQuit();
    return EndRun(engine, replay, 0);
}

}  // namespace app
