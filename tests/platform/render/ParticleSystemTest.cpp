// CPU particles: emission, lifetime, play states and space.
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

namespace pf {
namespace {

// Sets the fields of a particle system by hand and checks how many particles live, how they move
// and look, and whether the system plays. Time passes either through whole engine frames of 1/60 s
// or through direct Simulate calls with a chosen step. The fixture turns steady emission and
// automatic play off, so a test starts with no particles and switches on what it needs.
class ParticleTest : public ::testing::Test {
protected:
    ParticleTest() : backend(engine) {
        BuildScope build;  // fields are set before the creation hooks run
        go = GameObject::Create("Effect");
        ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->emissionRate = 0.f;
        // Both ends of the range are 1 s, so all particles of a burst die together.
        ps->lifetime = Vec2(1.f);
    }
    Engine engine;
    HeadlessBackend backend;
    GameObject* go = nullptr;
    ParticleSystem* ps = nullptr;
};

TEST_F(ParticleTest, ABurstLivesItsLifetimeThenTheSystemIsDead) {
    ps->Emit(25);
    EXPECT_EQ(ps->ParticleCount(), 25);
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_FALSE(ps->IsPlaying());
    backend.RunFrames(54);  // 0.9 s
    EXPECT_EQ(ps->ParticleCount(), 25);
    // 62 frames in total make 1.03 s, just past the 1 s lifetime.
    backend.RunFrames(8);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

// Unwatched headless runs keep the systems' cycles (what game code can ask) but no particles.
TEST_F(ParticleTest, UnwatchedRunsKeepTheCyclesButMakeNoParticles) {
    ps->looping = false;
    ps->duration = 0.5f;
    ps->emissionRate = 40.f;
    ps->burstCount = 5;
    App::SetSkipUnseenWork(true);
    ps->Play();
    ps->Emit(10);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsPlaying());
    // 20 frames are 0.33 s of the 0.5 s cycle; the 40 reached below are 0.67 s.
    backend.RunFrames(20);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);
    backend.RunFrames(20);  // past its duration: a one-shot stops as it would with particles
    EXPECT_FALSE(ps->IsPlaying());
    App::SetSkipUnseenWork(false);
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 5);
}

TEST_F(ParticleTest, EmissionFollowsRateBurstsAndTheParticleCap) {
    struct Case {
        std::string name;
        float rate;
        int burst;
        bool looping;
        float duration;
        int cap;
        float seconds;
        int expected;
        bool playing;
    };
    // Looping bursts fire at 0, 0.25 and 0.5 s within the 0.6 s run, so 3 × 10 = 30. The one-shot
    // emits for its 0.25 s only: 40 × 0.25 = 10.
    const Case cases[] = {
        {"rate for half a second", 40.f, 0, true, 5.f, 500, 0.5f, 20, true},
        {"burst at start", 0.f, 12, true, 5.f, 500, 0.1f, 12, true},
        {"looping bursts every cycle", 0.f, 10, true, 0.25f, 500, 0.6f, 30, true},
        {"one-shot stops after its duration", 40.f, 0, false, 0.25f, 500, 0.6f, 10, false},
        {"the cap holds", 1000.f, 0, true, 5.f, 30, 0.5f, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the live particles, which would otherwise last 10 s and be counted in the
        // next case.
        ps->Stop(true);
        ps->emissionRate = c.rate;
        ps->burstCount = c.burst;
        ps->looping = c.looping;
        ps->duration = c.duration;
        ps->maxParticles = c.cap;
        ps->lifetime = Vec2(10.f);
        ps->Play();
        // Adding 0.5 rounds to the nearest step count, so a float product just under 60 still
        // gives 60 steps.
        for (int i = 0; i < int(c.seconds * 100.f + 0.5f); ++i) ps->Simulate(0.01f);
        EXPECT_NEAR(ps->ParticleCount(), c.expected, 1);
        EXPECT_EQ(ps->IsPlaying(), c.playing);
        EXPECT_TRUE(ps->IsAlive());
    }
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_GT(ps->ParticleCount(), 0);  // stopping lets live ones finish
    ps->Clear();
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, GravityColourAndSizeOverLife) {
    ps->startSpeed = Vec2(0.f);
    ps->gravity = Vec3(0, -10.f, 0);
    ps->startColorA = ps->startColorB = Vec4(1, 0, 0, 1);
    ps->endColor = Vec4(0, 0, 1, 0);
    ps->startSize = Vec2(2.f);
    ps->endSizeScale = 0.5f;
    ps->lifetime = Vec2(2.f);
    ps->Emit(1);
    for (int i = 0; i < 100; ++i) ps->Simulate(0.01f);  // 1 s: half its life
    const Particle& p = ps->Particles()[0];
    // Half of 10 × 1² is 5; moving in steps of 0.01 s can be off by about 0.05, which the
    // tolerance covers.
    EXPECT_NEAR(p.position.y, -5.f, 0.1f);
    EXPECT_NEAR(p.color.r, 0.5f, 0.01f);
    EXPECT_NEAR(p.color.b, 0.5f, 0.01f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.01f);
    // Size runs from 2 to 2 × 0.5 = 1, so it is 1.5 at half life.
    EXPECT_NEAR(p.size, 1.5f, 0.01f);
    ps->colorOverLife = [](float life, const Vec4&) { return Vec4(life, 1.f, 0.f, 1.f); };
    ps->Simulate(0.5f);
    // 1.5 s of a 2 s life is 0.75, which the callback puts into red in place of the blend from
    // start to end colour.
    EXPECT_NEAR(ps->Particles()[0].color.r, 0.75f, 0.01f);
}

TEST_F(ParticleTest, WorldParticlesStayBehindAMovingEmitterLocalOnesFollowIt) {
    ps->startSpeed = Vec2(0.f);
    ps->lifetime = Vec2(5.f);
    ps->worldSpace = true;
    ps->Emit(1);
    go->GetTransform()->SetPosition(Vec3(10, 0, 0));
    ps->Emit(1);
    EXPECT_NEAR(ps->Particles()[0].position.x, 0.f, 1e-5f);
    EXPECT_NEAR(ps->Particles()[1].position.x, 10.f, 1e-5f);
    ps->Clear();
    ps->worldSpace = false;
    ps->Emit(1);
    EXPECT_NEAR(glm::length(ps->Particles()[0].position), 0.f, 1e-5f);  // relative to the emitter
}

TEST_F(ParticleTest, ConeAndPlayOnAwake) {
    // A zero angle leaves no spread, so all five velocities equal the up axis times the speed of
    // 3.
    ps->coneAngle = 0.f;
    ps->startSpeed = Vec2(3.f);
    go->GetTransform()->SetEuler(Vec3(90, 0, 0));  // up axis now points along +Z
    ps->Emit(5);
    for (const Particle& p : ps->Particles()) EXPECT_NEAR(glm::distance(p.velocity, Vec3(0, 0, 3)), 0.f, 1e-4f);

    GameObject* other = GameObject::Create("Auto");
    other->SetActive(false);
    ParticleSystem* autoPlay = other->AddComponent<ParticleSystem>();
    // Set while the object is still inactive, so the burst on activation already uses it;
    // playOnAwake keeps its default here, unlike in the fixture.
    autoPlay->burstCount = 7;
    EXPECT_FALSE(autoPlay->IsPlaying());
    other->SetActive(true);  // enabling starts it
    EXPECT_TRUE(autoPlay->IsPlaying());
    EXPECT_EQ(autoPlay->ParticleCount(), 7);
}

}  // namespace
}  // namespace pf
