// Cost of one frame of the tween phase with many tweens running.
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace pf;

// Half moves, half Catmull-Rom paths with look-ahead, all endless so the count stays put.
void BM_TweenUpdate(benchmark::State& state) {
    const int count = int(state.range(0));
    Engine engine;
    HeadlessBackend backend(engine);
    TweenSystem tweens(size_t(count) + 16);
    engine.AddSystem(&tweens);

    const std::vector<Vec3> waypoints = {{0, 0, 10}, {5, 1, 20}, {0, 2, 30}, {-5, 1, 40}, {0, 0, 50}};
    for (int i = 0; i < count; ++i) {
        Transform* t = GameObject::Create("t" + std::to_string(i))->GetTransform();
        t->SetPosition(Vec3(float(i % 32), 0.f, float(i / 32)));
        if (i % 2 == 0) {
            Tween::Move(t, t->Position() + Vec3(0, 3, 0), 1.f + float(i % 7) * 0.1f).SetLoops(-1, LoopType::Yoyo);
        } else {
            Tween::Path(t, waypoints, 15.f, PathType::CatmullRom, 10)
                .SetSpeedBased()
                .SetEase(Ease::Linear)
                .SetLookAhead(0.01f, i % 4 == 1)
                .SetLoops(-1);
        }
    }
    backend.RunFrames(2);  // starts every tween (path tables are built at the start)

    for (auto _ : state) tweens.UpdateTweens(HeadlessBackend::kFrameTime, HeadlessBackend::kFrameTime);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["active"] = double(tweens.ActiveCount());
}
BENCHMARK(BM_TweenUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
