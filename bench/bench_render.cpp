// Render frame cost with the GL backend: N lit objects (3 meshes, 4 materials) along a road and
// 50 world texts, at 540×960, sky and fog on. One repetition is one frame (built, drawn and
// finished on the GPU), so the aggregates are per-frame: median and 99th percentile.
// Runs under Mesa's software renderer in an Xvfb it starts itself when DISPLAY is unset.
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/WorldText.h"

#include "tests/common/XServer.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// An X server for this run when there is none (Xvfb picks a free display and reports it).
bool EnsureDisplay() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) return true;
    return testing_x::XServer::Shared().Running();
}

struct World {
    pf::Engine engine;
    std::unique_ptr<pf::SdlBackend> window;
    std::unique_ptr<pf::RenderSystem> render;
    int objects = -1;

    bool Open() {
        window = std::make_unique<pf::SdlBackend>(engine);
        pf::WindowOptions o;
        o.vsync = false;
        if (const char* ms = std::getenv("NUMROLL_BENCH_MSAA")) o.multisamples = std::atoi(ms);
        if (window->Open(o) != pf::WindowOpen::Ok) return false;
        render = std::make_unique<pf::RenderSystem>(pf::RenderBackendKind::GL);
        engine.AddSystem(render.get());
        window->Step();  // sets the screen and the render output
        return true;
    }

    void Build(int count) {
        for (pf::GameObject* go : std::vector<pf::GameObject*>(engine.Objects()))
            if (go && !go->GetTransform()->Parent()) engine.DestroyImmediate(go);
        pf::RenderSettings::Reset();
        pf::GameObject* cam = pf::GameObject::Create("Camera");
        cam->GetTransform()->SetPosition(pf::Vec3(0, 5, -6));
        cam->GetTransform()->SetEuler(pf::Vec3(27, 0, 0));
        cam->AddComponent<pf::Camera>()->farClip = 120.f;
        pf::GameObject* sun = pf::GameObject::Create("Sun");
        sun->GetTransform()->SetEuler(pf::Vec3(50, -30, 0));
        sun->AddComponent<pf::Light>();
        const std::shared_ptr<pf::Mesh> meshes[] = {pf::Mesh::Sphere(0.5f, 32, 16), pf::Mesh::RoundedBox(pf::Vec3(0.8f), 0.1f, 3),
                                                    pf::Mesh::Cylinder(0.4f, 1.f, 24)};
        const pf::Vec4 colours[] = {{0.3f, 0.9f, 0.45f, 1}, {1, 0.32f, 0.45f, 1}, {0.25f, 0.55f, 1, 1}, {1, 0.82f, 0.15f, 1}};
        std::shared_ptr<pf::Material> materials[4];
        for (int i = 0; i < 4; ++i) materials[i] = pf::Material::Create(colours[i]);
        for (int i = 0; i < count; ++i) {
            pf::GameObject* go = pf::GameObject::Create("Thing");
            go->GetTransform()->SetPosition(pf::Vec3(float(i % 5) - 2.f, 0.5f, 2.f + float(i / 5) * (90.f / float(count / 5 + 1))));
            go->AddComponent<pf::MeshRenderer>(meshes[i % 3], materials[(i / 3) % 4]);
        }
        for (int i = 0; i < 50; ++i) {
            pf::GameObject* go = pf::GameObject::Create("Label");
            go->GetTransform()->SetPosition(pf::Vec3(float(i % 5) - 2.f, 1.4f, 2.f + float(i) * 1.8f));
            go->AddComponent<pf::WorldText>(std::to_string(i * 7 + 3))->size = 0.6f;
        }
        objects = count;
        for (int i = 0; i < 3; ++i) Frame();  // uploads, shader warm-up
    }

    void Frame() {
        render->Render();
        glFinish();
    }
};

World* TheWorld() {
    static World* world = [] {
        if (!EnsureDisplay()) return static_cast<World*>(nullptr);
        auto* w = new World();
        if (!w->Open()) return static_cast<World*>(nullptr);
        return w;
    }();
    return world;
}

double Percentile99(const std::vector<double>& v) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s.empty() ? 0.0 : s[std::min(s.size() - 1, size_t(double(s.size()) * 0.99))];
}

void BM_RenderFrame(benchmark::State& state) {
    World* world = TheWorld();
    if (!world) {
        state.SkipWithError("no display: Xvfb could not start");
        return;
    }
    if (world->objects != int(state.range(0))) world->Build(int(state.range(0)));
    for (auto _ : state) world->Frame();
    state.counters["draw_calls"] = world->render->LastDrawCalls();
}
BENCHMARK(BM_RenderFrame)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->Iterations(1)
    ->Repetitions(200)
    ->ComputeStatistics("p99", Percentile99)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
