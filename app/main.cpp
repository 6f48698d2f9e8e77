// numroll: the game. Flags choose the backend (window or headless) and the run's set-up.
#include "app/Flags.h"
#include "app/ReplaySession.h"
#include "app/Run.h"

#include "platform/core/Random.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Exit code 2 marks a run refused for its arguments, as in Replay below.
int BadFlags(const std::string& error) {
    std::fprintf(stderr, "numroll: %s\n%s", error.c_str(), app::Usage().c_str());
    return 2;
}

// --replay FILE: the recorded run's own flags and seed, shown as asked.
int Replay(const app::Options& shown) {
    // Never into a folder that holds anything: a player's record is not to be overwritten.
    std::error_code ec;
    // A folder that does not exist yet is accepted. If its contents cannot be read, is_empty
    // reports false and the replay is refused.
    if (!shown.dataDir.empty() && std::filesystem::exists(shown.dataDir, ec) && !std::filesystem::is_empty(shown.dataDir, ec)) {
        std::fprintf(stderr, "numroll: --data-dir '%s' of a replay must be new or empty\n", shown.dataDir.c_str());
        return 2;
    }
    app::Recording recording;
    if (const std::string why = app::ReplayPlayer::Load(shown.replay, recording); !why.empty()) {
        std::fprintf(stderr, "numroll: %s\n", why.c_str());
        return 2;
    }
    app::ParseResult parsed = app::ParseFlags(recording.args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "numroll: the replay '%s' holds a bad flag (%s)\n", shown.replay.c_str(), parsed.error.c_str());
        return 2;
    }
    // The recorded options shape the game; only the folder, window size and screenshot settings
    // come from this command line. The folder is replaced even when empty, so the recorded run's
    // own folder is not reused.
    app::Options& o = parsed.options;
    o.seed = recording.seed;
    o.dataDir = shown.dataDir;
    o.windowWidth = shown.windowWidth;
    o.windowHeight = shown.windowHeight;
    o.screenshot = shown.screenshot;
    o.screenshotAfter = shown.screenshotAfter;
    pf::Random::Seed(recording.seed);
    app::ReplayPlayer player(recording);
    app::Replay replay;
    replay.player = &player;
    // Without windowGiven the replay runs headless, whichever backend made the recording.
    return shown.windowGiven && !shown.headless ? app::RunWindow(o, replay) : app::RunHeadless(o, replay);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseFlags(args);
    if (!parsed.error.empty()) return BadFlags(parsed.error);
    const app::Options& o = parsed.options;
    if (o.help) {
        std::printf("%s", app::Usage().c_str());
        return 0;
    }
    if (o.version) {
        std::printf("numroll %s\n", NUMROLL_VERSION);
        return 0;
    }
    // Taken before any seeding, because Replay seeds the generator from the recording.
    if (!o.replay.empty()) return Replay(o);
    // Held in a variable because the recorder must store the very seed the generator gets; a clock
    // value read twice could differ.
    const uint64_t seed = o.seed ? *o.seed : uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    pf::Random::Seed(seed);
    // main owns the recorder and app::Replay only points to it, so it must outlive the run.
    std::unique_ptr<app::ReplayRecorder> recorder;
    app::Replay replay;
    if (!o.record.empty()) {
        recorder = std::make_unique<app::ReplayRecorder>(o.record, app::GameShapingFlags(args), seed, !o.headless);
        replay.recorder = recorder.get();
    }
    if (o.headless) return app::RunHeadless(o, replay);
    return app::RunWindow(o, replay);
}
