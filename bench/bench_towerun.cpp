// A whole Towerun level, headless, played by the Towerun bot through the real scenes and screens:
// the frame cost of the stack, its pieces, physics, tweens and screens. The bot enters from the main
// scene; after one untimed level, every iteration is the next shipped level, from the start tap to the end screen's "No
// thanks". The counter is simulated seconds (at 60 frames per second) per wall second.
#include "autoplay/TowerunAutoplay.h"
#include "bench/MainScene.h"

namespace {

void BM_TowerunLevel(benchmark::State& state) {
    TowerunAutoplay* bot = nullptr;
    const auto makeBot = [&] {
        bot = TowerunAutoplay::Create(0);
        bot->quitWhenDone = false;
        bot->onLevel = [](const TowerunAutoplayResult&) {};
    };
    benchutil::InMainScene(state, makeBot, [&](pf::Engine& engine, pf::HeadlessBackend& backend) {
        // One level first, untimed: it makes the ball skins and sounds every later level reuses.
        bot->levelsToPlay = 1;
        backend.RunUntil([&] { return bot->Done(); }, 60 * 60 * 10);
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
    });
}
BENCHMARK(BM_TowerunLevel)->Iterations(12)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
