/*
 * Checks how scene loads replace or add objects, how activation can be held back, and how the
 * random numbers and the clock behave. Scenes are registered as builder lambdas that run when the
 * scene is activated, not when LoadScene is called. The scene tests therefore ask for a load, step
 * the backend, and only then look for objects by name.
 */
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

namespace pf {
namespace {

// The count is static and outlives a test, so SetUp sets it back to 0.
struct Marker : Behaviour {
    static inline int created = 0;
    void OnCreate() override { ++created; }
};

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        Marker::created = 0;
        engine.RegisterScene("Boot", 0, [] { GameObject::Create("boot object")->AddComponent<Marker>(); });
        engine.RegisterScene("Game", 1, [] { GameObject::Create("game object")->AddComponent<Marker>(); });
        engine.RegisterScene("Extra", 2, [] { GameObject::Create("extra object"); });
    }
    Engine engine;
    HeadlessBackend backend{engine};
};

TEST_F(Scenes, SingleLoadDestroysAllButSurvivors) {
    engine.LoadScene(0);
    backend.Step();
    EXPECT_EQ(engine.ActiveSceneName(), "Boot");
    auto* keeper = GameObject::Create("keeper");
    SurviveLoads(keeper);
    // A Ref turns false once its object is destroyed, where a plain pointer would dangle.
    Ref<GameObject> boot = GameObject::Find("boot object");
    ASSERT_TRUE(boot);
    engine.LoadScene("Game");
    backend.Step();
    EXPECT_EQ(engine.ActiveSceneName(), "Game");
    EXPECT_FALSE(boot);
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
    EXPECT_NE(GameObject::Find("game object"), nullptr);
    EXPECT_EQ(Marker::created, 2);
}

TEST_F(Scenes, AdditiveLoadKeepsEverything) {
    engine.LoadScene("Boot");
    backend.Step();
    engine.LoadScene(2, LoadMode::Additive);
    backend.Step();
    EXPECT_NE(GameObject::Find("boot object"), nullptr);
    EXPECT_NE(GameObject::Find("extra object"), nullptr);
    EXPECT_EQ(engine.ActiveSceneName(), "Boot");
}

TEST_F(Scenes, HeldActivationWaitsUntilReleased) {
    auto load = engine.LoadScene("Game");
    load->allowActivation = false;
    bool completed = false;
    load->onCompleted.push_back([&] { completed = true; });
    backend.RunFrames(5);
    // Held loads stop at 0.9; the last tenth, the objects and the callback come with the step
    // after release.
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(GameObject::Find("game object"), nullptr);
    load->allowActivation = true;
    backend.Step();
    EXPECT_FLOAT_EQ(load->progress, 1.f);
    EXPECT_TRUE(load->isDone);
    EXPECT_TRUE(completed);
    EXPECT_NE(GameObject::Find("game object"), nullptr);
}

TEST_F(Scenes, UnknownSceneIsAnError) {
    EXPECT_EQ(engine.LoadScene("Nope"), nullptr);
    EXPECT_EQ(engine.LoadScene(7), nullptr);
}

TEST(Random, SameSeedRepeats) {
    Random::Seed(42);
    const float a = Random::Value();
    const int b = Random::Range(0, 100);
    Random::Seed(42);
    EXPECT_EQ(Random::Value(), a);
    EXPECT_EQ(Random::Range(0, 100), b);
    for (int i = 0; i < 100; ++i) {
        // The upper bound is excluded, so only 3 and 4 can come out.
        const int v = Random::Range(3, 5);
        EXPECT_TRUE(v == 3 || v == 4);
    }
}

TEST(Time, FixedStepsFollowScaledTimeAndFrameClamp) {
    Engine engine;
    engine.Tick(1.f);  // clamped to 1/3 s
    EXPECT_NEAR(engine.Clock().deltaTime, 1.f / 3.f, 1e-6f);
    // Only whole steps run: 16 of 0.02 s make 0.32 s, and the remaining 0.013 s is too short for a
    // 17th.
    EXPECT_EQ(engine.Clock().physicsStepCount, 16u);  // 0.333 / 0.02
    engine.Clock().timeScale = 0.5f;
    engine.Tick(0.04f);
    // Half of 0.04 s, as the scale applies to deltaTime but not to unscaledDeltaTime.
    EXPECT_NEAR(engine.Clock().deltaTime, 0.02f, 1e-6f);
    EXPECT_NEAR(engine.Clock().unscaledDeltaTime, 0.04f, 1e-6f);
    EXPECT_EQ(engine.Clock().frameCount, 2u);
}

}  // namespace
}  // namespace pf
