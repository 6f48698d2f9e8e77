// One Snowbrawl match, headless, with the most bots a level places (five), the player steered by
// the autoplay bot through the pointer: the frame cost of the arena with its characters, snow
// grid, snowballs, physics and match screen. realtime_x is simulated seconds (at 60 frames per
// second) per wall second over the whole match with its scene load; play_realtime_x the same while
// the clock runs.
#include "autoplay/SnowbrawlAutoplay.h"
#include "data/DataManager.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "scenes/GameSystems.h"
#include "scenes/SceneList.h"
#include "shell/MiniGameManager.h"
#include "snowbrawl/GameManagerSnowbrawl.h"
#include "snowbrawl/LevelManagerSnowbrawl.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kAllBotsLevel = 4;

void BM_SnowbrawlMatchAllBots(benchmark::State& state) {
    pf::Log::SetEcho(false);
    char pattern[] = "/tmp/numroll-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern) ? pattern : "/tmp";
    double simulated = 0.0, wall = 0.0, playSimulated = 0.0, playWall = 0.0;
    int bots = 0;
    {
        pf::Engine engine;
        pf::HeadlessBackend backend(engine);
        pf::Random::Seed(1);
        auto systems = std::make_unique<scenes::GameSystems>(engine, folder, scenes::Device::Headless);
        if (!systems->Ok()) {
            state.SkipWithError(systems->Error().c_str());
        } else {
            scenes::RegisterAll(engine);
            engine.LoadScene(scenes::kServicesPosition);
            engine.ProcessSceneLoads();
            MiniGameManager::Instance.Get()->ChangeScene(Scene::Snowbrawl);
            SnowbrawlAutoplay* bot = SnowbrawlAutoplay::Create(0);
            bot->quitWhenDone = false;
            bot->takeRevive = false;
            bot->onMatch = [](const SnowbrawlAutoplayResult&) {};
            for (auto _ : state) {
                // Every match at the level that places every bot (a win would raise it).
                backend.RunUntil([] { return GameManagerSnowbrawl::Ins.Get() && DataManager::Ins(); }, 600);
                if (DataManager* data = DataManager::Ins()) data->gameData.snowbrawl_LevelIndex = kAllBotsLevel;
                const uint64_t startFrame = pf::Time().frameCount;
                const auto start = std::chrono::steady_clock::now();
                ++bot->matchesToPlay;
                // The clock's part alone: from the start of play to the end of the match.
                const auto playing = [] {
                    const LevelManagerSnowbrawl* level = LevelManagerSnowbrawl::Instance.Get();
                    return level && level->IsPlaying();
                };
                backend.RunUntil(playing, 60 * 60);
                const uint64_t playFrame = pf::Time().frameCount;
                const auto playStart = std::chrono::steady_clock::now();
                backend.RunUntil([&] { return !playing(); }, 60 * 60 * 5);
                playWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - playStart).count();
                playSimulated += double(pf::Time().frameCount - playFrame) / 60.0;
                backend.RunUntil([&] { return bot->Done(); }, 60 * 60 * 5);
                wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                simulated += double(pf::Time().frameCount - startFrame) / 60.0;
                if (!bot->results.empty()) bots = bot->results.back().bots;
            }
        }
        systems.reset();
    }
    state.counters["realtime_x"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["play_realtime_x"] = playWall > 0.0 ? playSimulated / playWall : 0.0;
    state.counters["bots"] = bots;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    pf::Log::SetEcho(true);
}
BENCHMARK(BM_SnowbrawlMatchAllBots)->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace

BENCHMARK_MAIN();
