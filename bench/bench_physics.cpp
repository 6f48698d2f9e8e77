// Cost of one physics step as the track grows: one kinematic ball runs along a 2 km track among
// N static triggers spread over it. Static triggers should cost next to nothing per step.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kTrackLength = 2000.f;
constexpr float kTrackHalfWidth = 4.f;
constexpr float kStep = 0.02f;
constexpr float kBallSpeed = 12.f;  // metres per second
constexpr int kWarmUpSteps = 400;   // new static proxies settle into the broad phase's fixed tree

struct Counter : pf::Behaviour {
    int64_t enters = 0;
    void OnTriggerEnter(pf::Collider*) override { ++enters; }
};

void BM_PhysicsStep(benchmark::State& state) {
    pf::Engine engine;
    pf::PhysicsWorld world;
    engine.AddSystem(&world);
    pf::Random::Seed(7);
    const int64_t triggers = state.range(0);
    for (int64_t i = 0; i < triggers; ++i) {
        pf::GameObject* go = pf::GameObject::Create("Gate");
        go->GetTransform()->SetPosition(
            pf::Vec3(pf::Random::Range(-kTrackHalfWidth, kTrackHalfWidth), 0.5f, pf::Random::Range(0.f, kTrackLength)));
        go->AddComponent<pf::BoxCollider>(pf::Vec3(1.f))->SetTrigger(true);
    }
    pf::GameObject* ball = pf::GameObject::Create("Ball");
    ball->AddComponent<pf::SphereCollider>(0.5f);
    ball->AddComponent<pf::Rigidbody>()->SetKinematic(true);
    auto* counter = ball->AddComponent<Counter>();

    float z = 0.f;
    auto step = [&] {
        z += kBallSpeed * kStep;
        if (z > kTrackLength) z -= kTrackLength;
        ball->GetTransform()->SetPosition(pf::Vec3(0.f, 0.5f, z));
        world.PhysicsStep(kStep);
    };
    for (int i = 0; i < kWarmUpSteps; ++i) step();
    const int64_t entersBefore = counter->enters;
    for (auto _ : state) step();
    state.counters["enters/step"] =
        benchmark::Counter(double(counter->enters - entersBefore) / double(state.iterations()));
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
