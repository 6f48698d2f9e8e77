// One frame of the whole engine with its real systems, read end to end: physics steps (hooks,
// simulation and its events, routines waiting on the step), first-frame hooks, per-frame steps,
// routines, tweens, late steps, end-of-frame routines, render, and destruction last.
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pf {
namespace {

std::vector<std::string> g_log;

// True when the renderer's last frame shows the marker where the end-of-frame routine put it.
bool MarkerMovedInTheLastRender() {
    for (const MeshInstance& m : RenderSystem::Current().LastFrame().instances)
        if (Vec3(m.model[3]) == Vec3(3, 0, 12)) return true;
    return false;
}

struct Probe : Behaviour {
    bool destroyInLateStep = false;
    void OnStart() override { g_log.push_back("first frame"); }
    void OnFixedUpdate() override { g_log.push_back("physics-step hook"); }
    void OnTriggerEnter(Collider*) override { g_log.push_back("trigger event"); }
    void OnUpdate() override { g_log.push_back("per-frame step"); }
    void OnLateUpdate() override {
        g_log.push_back("late step");
        if (destroyInLateStep) Destroy(Owner());
    }
    void OnDestroy() override { g_log.push_back("destroyed"); }
};
struct Host : Behaviour {};

TEST(FrameOrder, OneFrameRunsEveryPhaseInItsPlace) {
    g_log.clear();
    Engine engine;
    HeadlessBackend backend{engine};
    TweenSystem tweens;
    PhysicsWorld physics;
    RenderSystem render{RenderBackendKind::Null};
    engine.AddSystem(&tweens);
    engine.AddSystem(&physics);
    engine.AddSystem(&render);
    Draw2D::Clear();

    GameObject::Create("Main Camera")->AddComponent<Camera>();
    GameObject* gate = GameObject::Create("gate");
    gate->GetTransform()->SetPosition(Vec3(0, 0, 10));
    gate->AddComponent<BoxCollider>(Vec3(2.f))->SetTrigger(true);
    GameObject* ball = GameObject::Create("ball");
    ball->GetTransform()->SetPosition(Vec3(0, 0, 10));
    ball->AddComponent<SphereCollider>(0.5f);
    ball->AddComponent<Rigidbody>()->SetKinematic(true);
    ball->AddComponent<MeshRenderer>(Mesh::Sphere(), Material::Create());
    Probe* probe = ball->AddComponent<Probe>();
    GameObject* marker = GameObject::Create("marker");
    marker->GetTransform()->SetPosition(Vec3(0, 0, 12));
    marker->AddComponent<MeshRenderer>(Mesh::Box(), Material::Create());
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    // 1/60 s frames against 0.02 s steps: the first frame has no physics step, the second one.
    backend.Step();
    ASSERT_EQ(engine.Clock().physicsStepCount, 0u);
    ASSERT_EQ(g_log, (std::vector<std::string>{"first frame", "per-frame step", "late step"}));
    g_log.clear();

    probe->destroyInLateStep = true;
    host->StartRoutine([]() -> Routine {
        co_await NextPhysicsStep{};
        g_log.push_back("physics-step routine");
    }());
    host->StartRoutine([]() -> Routine {
        co_await NextFrame{};
        g_log.push_back("routine");
    }());
    host->StartRoutine([](GameObject* moved) -> Routine {
        co_await EndOfFrame{};
        g_log.push_back("end-of-frame routine");
        moved->GetTransform()->SetPosition(Vec3(3, 0, 12));  // the render shows where this put it
    }(marker));
    bool tweened = false;
    Tween::Float(0.f, 1.f, 1.f, [&](float) {
        if (!tweened) g_log.push_back("tween");
        tweened = true;
    });
    Ref<GameObject> ballRef = ball;
    bool renderedBeforeDestroy = false;
    struct Watch : Behaviour {
        bool* seen = nullptr;
        void OnDestroy() override { *seen = MarkerMovedInTheLastRender(); }
    };
    ball->AddComponent<Watch>()->seen = &renderedBeforeDestroy;

    backend.Step();
    ASSERT_EQ(engine.Clock().physicsStepCount, 1u);
    EXPECT_EQ(g_log, (std::vector<std::string>{"physics-step hook", "trigger event", "physics-step routine",
                                               "per-frame step", "routine", "tween", "late step",
                                               "end-of-frame routine", "destroyed"}));
    // Rendered after the end-of-frame routine (the marker shows where it moved it) and before the
    // destruction (whose hook saw that render); an object that is to go is not drawn.
    EXPECT_TRUE(MarkerMovedInTheLastRender());
    EXPECT_EQ(render.LastFrame().instances.size(), 1u);
    EXPECT_FALSE(ballRef);
    EXPECT_TRUE(renderedBeforeDestroy);
    Draw2D::Clear();
}

}  // namespace
}  // namespace pf
