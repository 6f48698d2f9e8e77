#pragma once
// The main scene, headless, over a temporary data folder, for the level benchmarks.
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "scenes/GameSystems.h"
#include "scenes/SceneList.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace benchutil {

// Runs `body` in the main scene, headless, over a temporary data folder; `beforeLoad` runs just
// before the scene loads.
template <class Before, class Body>
void InMainScene(benchmark::State& state, Before&& beforeLoad, Body&& body) {
    pf::Log::SetEcho(false);
    char pattern[] = "/tmp/numroll-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern) ? pattern : "/tmp";
    {
        pf::Engine engine;
        pf::HeadlessBackend backend(engine);
        pf::App::SetSkipUnseenWork(true);  // as the headless program runs
        pf::Random::Seed(1);               // the same levels every run, as `--seed 1` plays them
        auto systems = std::make_unique<scenes::GameSystems>(engine, folder, scenes::Device::Headless);
        if (systems->Ok()) {
            scenes::RegisterAll(engine);
            beforeLoad();
            engine.LoadScene("Game");
            engine.ProcessSceneLoads();
            body(engine, backend);
        } else {
            state.SkipWithError(systems->Error().c_str());
        }
        systems.reset();
    }
    pf::App::SetSkipUnseenWork(false);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    pf::Log::SetEcho(true);
}

}  // namespace benchutil
