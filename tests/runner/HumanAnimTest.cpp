// The rider's animations by trigger name: the same name twice does not restart it, a new one
// replaces the last. Kept apart from the other runner tests: the animator's header and the tween
// curves' header cannot share a file.
#include "platform/anim/Animator.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "runner/Human.h"
#include "runner/PlainModels.h"

#include <gtest/gtest.h>

namespace {

class RiderAnimation : public ::testing::Test {
protected:
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    Human* rider = nullptr;
    pf::Animator* animator = nullptr;

    void SetUp() override {
        pf::BuildScope scope;
        pf::GameObject* model = BuildPlainRider(nullptr);
        rider = model->AddComponent<Human>();
        animator = model->GetComponent<pf::Animator>();
    }
};

TEST_F(RiderAnimation, ANewRiderStandsIdleAndTheSameNameTwiceDoesNotRestart) {
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(rider->anim, animator);
    backend.Step();
    EXPECT_EQ(rider->curAnim, "Idle");
    EXPECT_EQ(animator->CurrentState(), "Idle");

    rider->PlayAnim("Run");
    backend.RunFrames(20);
    EXPECT_EQ(animator->CurrentState(), "Run");
    const float played = animator->StateTime();
    EXPECT_GT(played, 0.2f);
    rider->PlayAnim("Run");
    backend.Step();
    EXPECT_GT(animator->StateTime(), played);  // carried on, not restarted

    rider->PlayAnim("Idle");
    EXPECT_FALSE(animator->IsTriggerSet("Run"));
    backend.Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(RiderAnimation, EveryRiderAnimationHasAStateAndTheOneShotsStandBackUp) {
    for (const char* name : {"Idle", "Run", "Die", "Kick", "Dance", "DownUp"}) EXPECT_TRUE(animator->HasState(name)) << name;
    backend.Step();
    rider->PlayAnim("Kick");
    backend.RunFrames(60);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    rider->PlayAnim("Die");
    backend.RunFrames(60);
    EXPECT_EQ(animator->CurrentState(), "Die");  // held
}

}  // namespace
