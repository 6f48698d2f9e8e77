#include "app/Startup.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "scenes/SceneList.h"

#include <cstdio>

namespace app {

std::unique_ptr<scenes::GameSystems> StartGame(pf::Engine& engine, const Options& options, const std::string& dataPath,
                                               scenes::Device device, int& exitCode) {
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
    if (options.scene.empty()) engine.LoadScene(scenes::kBootPosition);
    else engine.LoadScene(options.scene);
    engine.ProcessSceneLoads();
    exitCode = 0;
    return systems;
}

}  // namespace app
