#include "app/DataFolder.h"
#include "app/Run.h"
#include "app/Startup.h"

#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace app {

int RunHeadless(const Options& options) {
    DataFolder data(options.dataDir, /*temporary=*/options.dataDir.empty());
    if (!data.Ok()) return 1;

    pf::Engine engine;
    pf::HeadlessBackend backend(engine);
    // Nobody sees a headless run's pixels; NUMROLL_FULL_FRAMES=1 keeps every step (tests compare both).
    const char* full = std::getenv("NUMROLL_FULL_FRAMES");
    pf::App::SetSkipUnseenWork(!(full && std::string_view(full) == "1"));
    int exitCode = 0;
    auto systems = StartGame(engine, options, data.Path(), scenes::Device::Headless, exitCode);
    if (!systems) return exitCode;

    if (options.frames) backend.RunFrames(*options.frames);
    else while (backend.Step()) {}

    engine.SendAppQuit();
    const pf::TimeState& t = engine.Clock();
    std::printf("numroll: frames=%llu scene=%s time=%.2f timescale=%.2f\n", (unsigned long long)t.frameCount,
                engine.ActiveSceneName().c_str(), t.time, double(t.timeScale));
    std::fflush(stdout);
    return 0;
}

}  // namespace app
