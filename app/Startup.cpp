#include "app/Startup.h"

#include "autoplay/AutoplayDirector.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "scenes/SceneList.h"

#include <cstdio>

namespace app {

std::unique_ptr<scenes::GameSystems> StartGame(pf::Engine& engine, const Options& options, const std::string& dataPath,
                                               scenes::Device device, int& exitCode) {
    if (options.autoplay && options.mode != "main") {
        std::fprintf(stderr, "numroll: --autoplay plays the main mode only for now (got --mode %s)\n", options.mode.c_str());
        exitCode = 2;
        return nullptr;
    }
    pf::App::SetDataPath(dataPath);
    if (options.offline) pf::App::SetReachabilityProvider([] { return pf::Reachability::NotReachable; });

    auto systems = std::make_unique<scenes::GameSystems>(engine, dataPath, device);
    if (!systems->Ok()) {
        std::fprintf(stderr, "numroll: %s\n", systems->Error().c_str());
        exitCode = 1;
        return nullptr;
    }
    scenes::RegisterAll(engine);
    if (!options.scene.empty() && !engine.FindScene(options.scene)) {
        std::fprintf(stderr, "numroll: no scene named '%s'\n", options.scene.c_str());
        exitCode = 2;
        return nullptr;
    }
    // The bot starts in the main scene rather than behind the boot bar.
    const std::string first = !options.scene.empty() ? options.scene : options.autoplay ? "Game" : "";
    if (first.empty()) engine.LoadScene(scenes::kBootPosition);
    else engine.LoadScene(first);
    engine.ProcessSceneLoads();
    if (options.autoplay) AutoplayDirector::Create(*options.autoplay);
    exitCode = 0;
    return systems;
}

}  // namespace app
