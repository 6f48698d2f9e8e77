// The virtual-camera brain: the highest priority wins, changes blend and report it, follow and
// noise move the real camera.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"

#include <gtest/gtest.h>

namespace {

// One real camera with its brain, and two virtual cameras that differ in position, field of view
// and priority, so each result shows which of them drove it. At the start A wins, 20 against 10.
// Tests call Refresh themselves, so its argument is the only time that passes for the brain.
struct Rig {
    pf::Engine engine;
    pf::Camera* camera = nullptr;
    pf::CameraBrain* brain = nullptr;
    pf::VirtualCamera* a = nullptr;
    pf::VirtualCamera* b = nullptr;
    Rig() {
        pf::GameObject* go = pf::GameObject::Create("Camera");
        camera = go->AddComponent<pf::Camera>();
        brain = go->AddComponent<pf::CameraBrain>();
        brain->blendSeconds = 1.f;
        pf::GameObject* ga = pf::GameObject::Create("A");
        ga->GetTransform()->SetPosition(pf::Vec3(0.f, 10.f, 0.f));
        a = ga->AddComponent<pf::VirtualCamera>();
        a->priority = 20;
        a->fieldOfView = 40.f;
        pf::GameObject* gb = pf::GameObject::Create("B");
        gb->GetTransform()->SetPosition(pf::Vec3(10.f, 0.f, 0.f));
        b = gb->AddComponent<pf::VirtualCamera>();
        b->priority = 10;
        b->fieldOfView = 80.f;
    }
    pf::Vec3 At() const { return camera->GetTransform()->Position(); }
};

TEST(VirtualCamera, TheFirstChoiceIsTakenAtOnceAndAPriorityChangeBlends) {
    Rig r;
    r.brain->Refresh(0.f);
    EXPECT_EQ(r.brain->ActiveVirtualCamera(), r.a);
    EXPECT_EQ(r.At(), pf::Vec3(0.f, 10.f, 0.f));
    EXPECT_FALSE(r.brain->IsBlending());
    r.a->priority = 0;
    // A zero step picks the new winner without advancing the blend, so the next Refresh starts
    // from exactly 0.
    r.brain->Refresh(0.f);
    EXPECT_EQ(r.brain->ActiveVirtualCamera(), r.b);
    EXPECT_TRUE(r.brain->IsBlending());
    // Half of the one-second blend: x goes from 0 to 10 and gives 5, the field of view from 40 to
    // 80 gives 60.
    r.brain->Refresh(0.5f);
    EXPECT_NEAR(r.At().x, 5.f, 1e-3f) << "half-way (smoothstep at its middle)";
    EXPECT_NEAR(r.camera->fieldOfView, 60.f, 1e-3f);
    // 0.5 + 0.6 passes the full second, so the blend must end exactly on B and not overshoot.
    r.brain->Refresh(0.6f);
    EXPECT_FALSE(r.brain->IsBlending());
    EXPECT_EQ(r.At(), pf::Vec3(10.f, 0.f, 0.f));
}

TEST(VirtualCamera, FollowKeepsItsOffsetWithDampingAndNoiseShakesOnlyWhileSet) {
    Rig r;
    // With A disabled B wins in spite of its lower priority.
    r.a->SetEnabled(false);
    pf::GameObject* target = pf::GameObject::Create("Target");
    r.b->follow = target->GetTransform();
    r.b->followOffset = pf::Vec3(0.f, 5.f, -5.f);
    // No damping: the camera lands on target plus offset in one Refresh, even with a zero step.
    r.b->damping = 0.f;
    r.brain->Refresh(0.f);
    EXPECT_EQ(r.At(), pf::Vec3(0.f, 5.f, -5.f));
    target->GetTransform()->SetPosition(pf::Vec3(3.f, 0.f, 0.f));
    r.b->damping = 5.f;
    r.brain->Refresh(0.1f);
    EXPECT_GT(r.At().x, 0.f);
    EXPECT_LT(r.At().x, 3.f) << "damped";
    // Four more seconds in small steps let the damped follow settle.
    for (int i = 0; i < 200; ++i) r.brain->Refresh(0.02f);
    EXPECT_NEAR(r.At().x, 3.f, 1e-3f);
    r.b->noiseAmplitude = 2.f;
    r.brain->Refresh(0.013f);
    EXPECT_GT(glm::length(r.At() - pf::Vec3(3.f, 5.f, -5.f)), 1e-3f);
    r.b->noiseAmplitude = 0.f;
    // Back at the settled place after one step, so the shake is added on top of the followed
    // position and does not build up in it.
    r.brain->Refresh(0.02f);
    EXPECT_NEAR(glm::length(r.At() - pf::Vec3(3.f, 5.f, -5.f)), 0.f, 1e-3f);
}

}  // namespace
