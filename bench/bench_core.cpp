// Frame cost of the engine's own work: behaviours' steps and waiting routines.
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

// The update does next to nothing, so the measured time is mostly the engine's cost of calling it.
struct Idle : pf::Behaviour {
    int frames = 0;
    void OnUpdate() override { ++frames; }
};

void BM_FrameIdleBehaviours(benchmark::State& state) {
    pf::Engine engine;
    pf::HeadlessBackend backend(engine);
    for (int64_t i = 0; i < state.range(0); ++i) pf::GameObject::Create("idle")->AddComponent<Idle>();
    backend.Step();  // first-frame hooks
    for (auto _ : state) backend.Step();
    // One item is one behaviour in one frame: 10000 per iteration here.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameIdleBehaviours)->Arg(10000);

struct Waiter : pf::Behaviour {
    void OnStart() override {
        // The lambda captures nothing, so the routine does not depend on the temporary closure
        // after this call. Its hour-long waits keep it waiting in nearly every measured frame.
        StartRoutine([]() -> pf::Routine {
            while (true) co_await pf::WaitSeconds{3600.f};
        }());
    }
};

void BM_FrameRoutines(benchmark::State& state) {
    pf::Engine engine;
    pf::HeadlessBackend backend(engine);
    auto* host = pf::GameObject::Create("host");
    for (int64_t i = 0; i < state.range(0); ++i) host->AddComponent<Waiter>();
    // Untimed, so that starting the routines stays out of the measurement.
    backend.Step();
    for (auto _ : state) backend.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameRoutines)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
