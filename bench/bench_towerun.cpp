// A whole Towerun level, headless, played by the Towerun bot through the real scenes and screens:
// the frame cost of the stack, its pieces, physics, tweens and screens. Every iteration is the
// next shipped level, from the start tap to the end screen's "No thanks". The counter is simulated
// seconds (at 60 frames per second) per wall second.
#include "autoplay/TowerunAutoplay.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "scenes/GameSystems.h"
#include "scenes/SceneList.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

void BM_TowerunLevel(benchmark::State& state) {
    pf::Log::SetEcho(false);
    char pattern[] = "/tmp/numroll-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern) ? pattern : "/tmp";
    {
        pf::Engine engine;
        pf::HeadlessBackend backend(engine);
        auto systems = std::make_unique<scenes::GameSystems>(engine, folder, scenes::Device::Headless);
        if (!systems->Ok()) {
            state.SkipWithError(systems->Error().c_str());
        } else {
            scenes::RegisterAll(engine);
            TowerunAutoplay* bot = TowerunAutoplay::Create(0);
            bot->quitWhenDone = false;
            bot->onLevel = [](const TowerunAutoplayResult&) {};
            engine.LoadScene(scenes::kServicesPosition, pf::LoadMode::Additive);
            engine.ProcessSceneLoads();
            engine.LoadScene("Game");
            engine.ProcessSceneLoads();
            uint64_t frames = 0;
            int ended = 0;
            for (auto _ : state) {
                bot->levelsToPlay += 1;
                const uint64_t before = engine.Clock().frameCount;
                backend.RunUntil([&] { return bot->Done(); }, 60 * 60 * 10);
                frames += engine.Clock().frameCount - before;
                ended += !bot->results.empty() && bot->results.back().reachedEnd ? 1 : 0;
            }
            state.counters["sim_s_per_wall_s"] =
                benchmark::Counter(double(frames) * pf::HeadlessBackend::kFrameTime, benchmark::Counter::kIsRate);
            state.counters["frames_per_level"] = double(frames) / double(state.iterations());
            state.counters["ended"] = double(ended);
        }
        systems.reset();
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    pf::Log::SetEcho(true);
}
BENCHMARK(BM_TowerunLevel)->Iterations(12)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
