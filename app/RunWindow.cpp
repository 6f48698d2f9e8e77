#include "app/DataFolder.h"
#include "app/ReplaySession.h"
#include "app/Run.h"
#include "app/Startup.h"

#include "platform/backend/sdl/ProcessClock.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/OpenUrl.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace app {
namespace {

// The per-user folder SDL names for this game (e.g. ~/.local/share/numroll/).
std::string UserDataFolder() {
    char* path = SDL_GetPrefPath("numroll", "numroll");
    if (!path) return {};
    std::string out = path;
    SDL_free(path);
    return out;
}

}  // namespace

int RunWindow(const Options& options, const Replay& replay) {
    pf::Engine engine;
    pf::SdlBackend window(engine);
    pf::WindowOptions wo;
    wo.width = options.windowWidth;
    wo.height = options.windowHeight;
    switch (window.Open(wo)) {
    case pf::WindowOpen::Ok:
        // Web pages (the privacy policy) open in the desktop's browser.
        pf::SetOpenUrlHandler([](const std::string& url) {
            if (SDL_OpenURL(url.c_str()) != 0) std::fprintf(stderr, "numroll: cannot open the browser\n");
        });
        break;
    case pf::WindowOpen::NoDisplay:
        std::fprintf(stderr, "%s\n", pf::SdlBackend::kNoDisplayMessage);
        return 1;
    case pf::WindowOpen::Failed:
        std::fprintf(stderr, "numroll: %s\n", window.LastError().c_str());
        return 1;
    }

    // A replay never touches the player's folder: a fresh one (checked before) gets the recorded start.
    const std::string dataPath = replay.player ? options.dataDir : options.dataDir.empty() ? UserDataFolder() : options.dataDir;
    DataFolder data(dataPath, /*temporary=*/dataPath.empty());
    if (!data.Ok()) return 1;
    if (replay.player && !replay.player->SeedData(data.Path())) return 1;
    if (replay.recorder) replay.recorder->Start(data.Path());
    if (replay.player) {
        replay.player->Start(/*headless=*/false);
        window.SetFrameTimes([&replay] { return replay.player->NextFrameTime(); });
        window.StopAfterFrames(int(replay.player->Data().lastFrame));
    }
    const double opened = pf::SecondsSinceProcessStart();
    int exitCode = 0;
    auto systems = StartGame(engine, options, data.Path(), scenes::Device::Window, exitCode);
    if (!systems) return exitCode;
    pf::Log::Info("app: window open " + std::to_string(int(opened * 1000.0 + 0.5)) + " ms, game built " +
                  std::to_string(int(pf::SecondsSinceProcessStart() * 1000.0 + 0.5)) + " ms after start");

    if (!options.screenshot.empty()) window.ScreenshotAfter(options.screenshot, options.screenshotAfter);
    if (options.frames) window.StopAfterFrames(*options.frames);
    const int code = window.Run();
    if (!replay.recorder && !replay.player) return code;
    return EndRun(engine, replay, code);
}

}  // namespace app
