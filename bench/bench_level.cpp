// A whole main-mode level, headless, played by the autoplay bot through the real main scene: the
// frame cost of the run with its track pieces, physics, tweens, models and HUD. The counter is
// simulated seconds (at 60 frames per second) per wall second.
#include "autoplay/AutoplayDirector.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "scenes/GameSystems.h"
#include "scenes/SceneList.h"
#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "runner/LevelManager.h"
#include "runner/MapBuilder.h"
#include "runner/PlayerCon.h"
#include "runner/maps/MapRecord.h"
#include "bench/MainScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using benchutil::InMainScene;

// Every iteration plays the next level in order: 30 iterations play each shipped map once.
void BM_MainLevel(benchmark::State& state) {
    AutoplayDirector* director = nullptr;
    const auto makeBot = [&] {
        director = AutoplayDirector::Create(0);
        director->quitWhenDone = false;
        director->onLevel = [](const AutoplayResult&) {};
    };
    InMainScene(state, makeBot, [&](pf::Engine& engine, pf::HeadlessBackend& backend) {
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
    });
}
BENCHMARK(BM_MainLevel)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

// A straight level with `count` track pieces at a fixed spacing (so a longer level, not a denser
// one): orbs, obstacles, glass panes, both traps, bumpers and gates, placed so the ball rolling
// down the middle meets the orbs, panes and gates and misses the rest. The ball runs on it in the
// real main scene; one iteration is one frame of the run.
MapRecord PiecesLevel(int count) {
    constexpr float kSpacing = 1.7f;
    MapRecord map;
    const float length = std::max(400.f, float(count) * kSpacing + 60.f);
    RoadItem road;
    for (float z = 6.f; z <= length; z += 6.f) road.listPoint.push_back({0.f, 0.f, z});
    map.roadList = {road};
    map.endStartPoint.position = map.endEndPoint.position = map.lastRoadPos.position = road.listPoint.back();
    for (int i = 0; i < count; ++i) {
        const float z = 12.f + float(i) * kSpacing;
        MapObjectData piece;
        switch (i % 8) {
            case 0: piece = {MapObjectType::Orb_blue, {0.f, 0.6f, z}}; break;
            case 1: piece = {MapObjectType::Ban_le, {2.4f, 0.f, z}}; break;
            case 2: piece = {MapObjectType::khung_kinh, {0.f, 0.f, z}}; break;
            case 3: piece = {MapObjectType::Trap_Thanh_Xoay_Ngang, {2.7f, 0.f, z}}; break;
            case 4: piece = {MapObjectType::Orb_yellow, {-2.2f, 0.6f, z}}; break;
            case 5: piece = {MapObjectType::Trap_Riu_Vang, {-2.7f, 0.f, z}}; break;
            case 6: piece = {MapObjectType::Bumper, {-2.4f, 0.f, z}}; break;
            case 7: {
                PlusMinusMultipleDivideData gate;
                gate.position = {0.f, 0.f, z};
                gate.leftScore = gate.rightScore = 1;
                map.plusMinusMultipleDivideList.push_back(gate);
                continue;
            }
        }
        map.mapObjectDatas.push_back(piece);
    }
    return map;
}

void BM_PiecesOnALevel(benchmark::State& state) {
    InMainScene(state, [] {}, [&](pf::Engine&, pf::HeadlessBackend& backend) {
        backend.RunFrames(3);
        MapBuildSettings settings;
        settings.mapObjectSO = AssetHolder::Ins()->mapObjectSO;
        LevelStorageSO storage = BuildLevelStorage({PiecesLevel(int(state.range(0)))}, settings);
        LevelManager* levels = LevelManager::Ins();
        levels->levelStorage = &storage;
        DataManager::Ins()->gameData.curLevelPrefabs = 0;
        levels->ReloadMap();
        backend.RunFrames(3);
        PlayerCon::SwitchToRunning();
        backend.RunFrames(60);  // past the slow start

        for (auto _ : state) backend.RunFrames(1);
        state.counters["pieces"] = double(state.range(0));
        state.counters["still_running"] = PlayerCon::Ins()->IsRunning() ? 1.0 : 0.0;
        levels->UnloadMap();  // before the storage it was built from goes
        backend.RunFrames(1);
    });
}
BENCHMARK(BM_PiecesOnALevel)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(300)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
