#include "app/DataFolder.h"
#include "app/Run.h"

#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "scenes/SceneList.h"

#include <cstdio>

namespace app {

int RunHeadless(const Options& options) {
    DataFolder data(options.dataDir, /*temporary=*/options.dataDir.empty());
    if (!data.Ok()) return 1;
    pf::App::SetDataPath(data.Path());
    if (options.offline) pf::App::SetReachabilityProvider([] { return pf::Reachability::NotReachable; });

    pf::Engine engine;
    pf::HeadlessBackend backend(engine);
    scenes::GameSystems systems(engine, data.Path());  // the settings store, tweens, physics
    scenes::RegisterAll(engine);
    if (!options.scene.empty() && !engine.FindScene(options.scene)) {
        std::fprintf(stderr, "numroll: no scene named '%s'\n", options.scene.c_str());
        return 2;
    }
    if (options.scene.empty()) engine.LoadScene(scenes::kBootPosition);
    else engine.LoadScene(options.scene);
    engine.ProcessSceneLoads();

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
