// Trails record where their object has been for `time` seconds.
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>

namespace pf {
namespace {

TEST(TrailRenderer, RecordsMovementDropsOldPointsAndStopsWhenNotEmitting) {
    Engine engine;
    HeadlessBackend backend(engine);
    GameObject* go = GameObject::Create("Ball");
    TrailRenderer* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.5f;

    for (int i = 0; i < 10; ++i) {  // 0.1 units a frame: a point every 5 frames
        go->GetTransform()->SetPosition(Vec3(0, 0, 0.1f * float(i)));
        backend.Step();
    }
    // The points lie at z = 0 and 0.5. The ball ends at 0.9, just 0.4 past the last point and
    // short of the 0.5 a new one needs.
    ASSERT_EQ(trail->Points().size(), 2u);
    EXPECT_NEAR(trail->Points()[1].position.z, 0.5f, 1e-5f);

    backend.RunFrames(40);  // standing still: the path ages out, the object's own point stays
    ASSERT_EQ(trail->Points().size(), 1u);
    // The remaining point sits at the object's place, 0.9, although that is less than
    // minVertexDistance from the point at 0.5.
    EXPECT_NEAR(trail->Points()[0].position.z, 0.9f, 1e-5f);

    // With emitting off, the jump to x = 5 adds no point and the last one ages out like the rest,
    // so the trail ends up empty.
    trail->emitting = false;
    go->GetTransform()->SetPosition(Vec3(5, 0, 0));
    backend.RunFrames(40);
    EXPECT_TRUE(trail->Points().empty());

    trail->emitting = true;
    backend.Step();
    ASSERT_EQ(trail->Points().size(), 1u);
    EXPECT_NEAR(trail->Points()[0].position.x, 5.f, 1e-5f);
    trail->Clear();
    EXPECT_TRUE(trail->Points().empty());
}

TEST(TrailRenderer, UnwatchedRunsRecordNoPoints) {
    Engine engine;
    HeadlessBackend backend(engine);
    GameObject* go = GameObject::Create("Ball");
    TrailRenderer* trail = go->AddComponent<TrailRenderer>();
    backend.Step();
    ASSERT_EQ(trail->Points().size(), 1u);
    App::SetSkipUnseenWork(true);
    for (int i = 0; i < 10; ++i) {
        go->GetTransform()->SetPosition(Vec3(0, 0, float(i)));
        backend.Step();
    }
    // The point recorded before the switch must go as well, or it would be joined to wherever the
    // ball is when recording resumes.
    EXPECT_TRUE(trail->Points().empty());
    App::SetSkipUnseenWork(false);
    backend.Step();
    EXPECT_EQ(trail->Points().size(), 1u);
}

TEST(TrailRenderer, ComingBackStartsAFreshTrail) {
    Engine engine;
    HeadlessBackend backend(engine);
    GameObject* go = GameObject::Create("Ball");
    TrailRenderer* trail = go->AddComponent<TrailRenderer>();
    // With no minimum distance each step that moves the ball adds a point, so five steps give
    // five.
    trail->minVertexDistance = 0.f;
    for (int i = 0; i < 5; ++i) {
        go->GetTransform()->SetPosition(Vec3(float(i), 0, 0));
        backend.Step();
    }
    EXPECT_EQ(trail->Points().size(), 5u);
    go->SetActive(false);
    // The jump happens while the object is inactive. Keeping the old points would draw a streak
    // from x = 4 to x = 100.
    go->GetTransform()->SetPosition(Vec3(100, 0, 0));
    go->SetActive(true);
    EXPECT_TRUE(trail->Points().empty());
    trail->maxPoints = 3;
    for (int i = 0; i < 6; ++i) {
        go->GetTransform()->SetPosition(Vec3(100.f + float(i), 0, 0));
        backend.Step();
    }
    // Six steps would give six points, but the cap holds the count at three, and the newest, at x
    // = 105, is among them.
    EXPECT_EQ(trail->Points().size(), 3u);
    EXPECT_NEAR(trail->Points().back().position.x, 105.f, 1e-5f);
}

}  // namespace
}  // namespace pf
