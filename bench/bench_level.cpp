// A whole main-mode level, headless, played by the autoplay bot through the real main scene: the
// frame cost of the run with its track pieces, physics, tweens, models and HUD. The counter is
// simulated seconds (at 60 frames per second) per wall second.
#include "autoplay/AutoplayDirector.h"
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

// Every iteration plays the next level in order: 30 iterations play each shipped map once.
void BM_MainLevel(benchmark::State& state) {
    pf::Log::SetEcho(false);
    char pattern[] = "/tmp/numroll-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern) ? pattern : "/tmp";
    {
        pf::Engine engine;
        pf::HeadlessBackend backend(engine);
        auto systems = std::make_unique<scenes::GameSystems>(engine, folder, scenes::Device::Headless);
        if (!systems->Ok()) {
            state.SkipWithError(systems->Error().c_str());
            return;
        }
        scenes::RegisterAll(engine);
        AutoplayDirector* director = AutoplayDirector::Create(0);
        director->quitWhenDone = false;
        director->onLevel = [](const AutoplayResult&) {};
        engine.LoadScene("Game");
        engine.ProcessSceneLoads();

        uint64_t frames = 0;
        int ended = 0;
        for (auto _ : state) {
            director->levelsToPlay += 1;
            const uint64_t before = engine.Clock().frameCount;
            backend.RunUntil([&] { return director->Done(); }, 60 * 60 * 10);
            frames += engine.Clock().frameCount - before;
            ended += director->results.back().reachedEnd ? 1 : 0;
        }
        state.counters["sim_s_per_wall_s"] =
            benchmark::Counter(double(frames) * pf::HeadlessBackend::kFrameTime, benchmark::Counter::kIsRate);
        state.counters["frames_per_level"] = double(frames) / double(state.iterations());
        state.counters["ended"] = double(ended);
        systems.reset();
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    pf::Log::SetEcho(true);
}
BENCHMARK(BM_MainLevel)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
