#include "app/DataFolder.h"
#include "app/ReplaySession.h"
#include "app/Run.h"
#include "app/Startup.h"
#include "scenes/GameSystems.h"

#include "platform/backend/sdl/ProcessClock.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/OpenUrl.h"
#include "platform/render/TextRaster.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include "app/WebPage.h"
#include "platform/store/PersistFiles.h"
#endif

#include <cstdio>
#include <memory>
#include <string>

namespace app {
namespace {

// The per-user folder SDL names for this game (e.g. ~/.local/share/numroll/); on the page, the
// folder the shell keeps in the browser's IndexedDB.
std::string UserDataFolder() {
#ifdef __EMSCRIPTEN__
    return kPageDataFolder;
#else
    char* path = SDL_GetPrefPath("numroll", "numroll");
    if (!path) return {};
    std::string out = path;
    SDL_free(path);
    return out;
#endif
}

// Everything one windowed run holds, destroyed in reverse order (the game before the folder,
// the window, the engine). On the heap: in the browser it must outlive main.
struct WindowRun {
    pf::Engine engine;
    pf::SdlBackend window{engine};
    std::unique_ptr<DataFolder> data;
    std::unique_ptr<scenes::GameSystems> systems;
};

}  // namespace

int RunWindow(const Options& options, const Replay& replay) {
#ifdef __EMSCRIPTEN__
    if (replay.recorder || replay.player) {
        std::fprintf(stderr, "numroll: --record and --replay are not available in the browser\n");
        return 2;
    }
#endif
    auto run = std::make_unique<WindowRun>();
    pf::SdlBackend& window = run->window;
    // The level maps are read, and the fonts found, while the window opens; SDL's video starts
    // first, as it may fork (an error there is reported by Open below).
    window.StartVideo();
    scenes::PrefetchContent();
    pf::TextRaster::PrepareInBackground();
    pf::WindowOptions wo;
    wo.width = options.windowWidth;
    wo.height = options.windowHeight;
    wo.multisamples = options.msaa;
    switch (window.Open(wo)) {
    case pf::WindowOpen::Ok:
        // Web pages (the privacy policy) open in the desktop's browser (in the browser: a new tab).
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
    run->data = std::make_unique<DataFolder>(dataPath, /*temporary=*/dataPath.empty());
    const DataFolder& data = *run->data;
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
    run->systems = StartGame(run->engine, options, data.Path(), scenes::Device::Window, exitCode);
    if (!run->systems) return exitCode;
    pf::Log::Info("app: window open " + std::to_string(int(opened * 1000.0 + 0.5)) + " ms, game built " +
                  std::to_string(int(pf::SecondsSinceProcessStart() * 1000.0 + 0.5)) + " ms after start");

    if (!options.screenshot.empty()) window.ScreenshotAfter(options.screenshot, options.screenshotAfter);
    if (options.frames) window.StopAfterFrames(*options.frames);
#ifdef __EMSCRIPTEN__
    WindowRun* page = run.release();
    // A hidden page gets no frames and may be closed without another word: the game pauses, which
    // saves, and the saved files go back to IndexedDB at once.
    WatchPageVisibility([page](bool hidden) {
        page->window.SetPageHidden(hidden);
        if (hidden) pf::PersistFilesNow();
    });
    window.RunInBrowser([page] { PublishFrame(page->engine); },
                        [page](int) {
                            WatchPageVisibility({});
                            delete page;
                        });
    return 0;
#else
    const int code = window.Run();
    if (!replay.recorder && !replay.player) return code;
    return EndRun(run->engine, replay, code);
#endif
}

}  // namespace app
