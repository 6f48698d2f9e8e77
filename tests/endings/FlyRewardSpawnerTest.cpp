// Reward flights: when icons move, where they scatter, which actions run, and that the pool only
// grows to what the flights need.
#include "endings/FlyReward.h"
#include "endings/FlyRewardSpawner.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pf::Vec3;

// Runs reward flights on a headless engine and checks where the icons are after a known number of
// frames. Build makes one spawner, optionally with preloaded icons, and must come before any
// flight because the helpers read icons from the spawner's children. A test starts a flight, finds
// its icon while it is active, steps the backend, then checks position, scale, callbacks and the
// pool counts. The annulus test needs no frames and calls the scatter function directly.
class Flights : public ::testing::Test {
protected:
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    pf::TweenSystem tweens;
    FlyRewardSpawner* spawner = nullptr;
    const Vec3 origin{100.f, 200.f, 0.f};
    const Vec3 target{700.f, 1800.f, 0.f};

    Flights() { engine.AddSystem(&tweens); }

    // Fills a single preload list, the one Money flights draw from. It is assigned while the build
    // scope is still open, so the spawner has its preloads before the scope ends.
    void Build(std::vector<::FlyReward*> preloaded = {}) {
        pf::BuildScope scope;
        pf::GameObject* go = pf::GameObject::Create("Rewards");
        spawner = go->AddComponent<FlyRewardSpawner>();
        spawner->flyRewardPreloads = {ListFlyReward{std::move(preloaded)}};
    }
    // Rounds up to whole frames and adds one spare, so running this many frames outlasts the given
    // time.
    static int Frames(float seconds) { return int(std::ceil(seconds / pf::HeadlessBackend::kFrameTime)) + 1; }

    // The icons under the spawner (idle or flying).
    std::vector<::FlyReward*> Icons() const {
        std::vector<::FlyReward*> out;
        spawner->Owner()->GetComponentsInChildren<::FlyReward>(out, true);
        return out;
    }
    ::FlyReward* Flying() const {
        // Returns the first active icon in child order, or null when all are idle. That is
        // unambiguous only while a single icon flies.
        for (::FlyReward* icon : Icons())
            if (icon->Owner()->ActiveSelf()) return icon;
        return nullptr;
    }
};

TEST_F(Flights, ASingleFlightWithoutSpawnTimeMovesAtOnceAndLandsOnTime) {
    Build();
    int arrived = 0;
    spawner->FlyRewardSingle(FlyRewardType::Money, origin, target, 0.f, 0.4f, [&] { ++arrived; });
    ::FlyReward* icon = Flying();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->CachedTransform()->Position(), origin);
    // One frame of a 0.4 s linear flight covers about 4% of the way: roughly 67 of the 1600 units
    // in y.
    backend.Step();
    const Vec3 after = icon->CachedTransform()->Position();
    EXPECT_GT(after.y, origin.y);  // linear: moving in the very first frame
    EXPECT_NEAR((after.y - origin.y) / (target.y - origin.y), pf::HeadlessBackend::kFrameTime / 0.4f, 0.01f);
    backend.RunFrames(20);  // 0.35 s in all
    EXPECT_EQ(arrived, 0);
    // 26 frames in all, about 0.43 s, so the 0.4 s flight has just ended.
    backend.RunFrames(5);
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(icon->Owner()->ActiveSelf());
    EXPECT_EQ(icon->CachedTransform()->Position(), target);
    EXPECT_EQ(spawner->IdleCount(FlyRewardType::Money), 1);
}

TEST_F(Flights, SpawnTimeHoldsTheIconAtTheOriginAndEasesShapeTheFlight) {
    Build();
    spawner->FlyRewardSingle(FlyRewardType::Money, origin, target, 0.1f, 0.4f, nullptr, pf::Ease::InExpo);
    ::FlyReward* icon = Flying();
    // Taking off the spare frame and one more stops just short of the 0.1 s hold, so the icon must
    // not have moved yet.
    backend.RunFrames(Frames(0.1f) - 2);
    EXPECT_EQ(icon->CachedTransform()->Position(), origin);
    // About 0.3 s in all, of which 0.2 s is flight. In-expo at one half gives 2^-5, about 0.03,
    // where a linear flight would already be at 0.5.
    backend.RunFrames(Frames(0.2f));
    // In-expo: barely started half-way through the flight.
    EXPECT_LT((icon->CachedTransform()->Position().y - origin.y) / (target.y - origin.y), 0.1f);
    backend.RunFrames(Frames(0.3f));
    EXPECT_EQ(icon->CachedTransform()->Position(), target);
}

TEST_F(Flights, TheScaledFlightGrowsTheIconToFullSize) {
    Build();
    spawner->FlyRewardSingleScale(FlyRewardType::Money, origin, target, 0.1f, 0.3f, nullptr, 0.25f);
    ::FlyReward* icon = Flying();
    EXPECT_EQ(icon->CachedTransform()->LocalScale(), Vec3(0.25f));
    // Past the 0.1 s hold but well inside the 0.3 s flight. A scale strictly between start and
    // full size shows that the growth belongs to the flight and is not over when the hold ends.
    backend.RunFrames(Frames(0.2f));
    const float mid = icon->CachedTransform()->LocalScale().x;
    EXPECT_GT(mid, 0.25f);
    EXPECT_LT(mid, 1.f);
    backend.RunFrames(Frames(0.3f));
    EXPECT_EQ(icon->CachedTransform()->LocalScale(), Vec3(1.f));
}

TEST_F(Flights, ABurstRunsThePreActionOnTheFirstIconAndThePostActionOnTheLast) {
    struct Case {
        int count;
        std::vector<std::string> calls;
    };
    // With one icon the first is also the last, and only the pre action runs; the post action
    // needs at least two.
    const Case cases[] = {{1, {"pre"}}, {2, {"pre", "post"}}, {5, {"pre", "post"}}};
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<std::string> calls;
        spawner->FlyReward(FlyRewardType::Money, c.count, origin, target, 0.05f, 0.1f, [&] { calls.push_back("pre"); },
                           [&] { calls.push_back("post"); });
        // Allows each icon its full 0.05 s spawn time plus 0.1 s flight one after another, and 0.2
        // s to spare: 0.95 s for five icons.
        backend.RunFrames(Frames(float(c.count) * 0.15f + 0.2f));
        EXPECT_EQ(calls, c.calls);
        // Idle equal to created means every icon is back, so the next, larger burst can reuse
        // them. The bursts of 1, 2 and 5 therefore create 5 icons, not 8.
        EXPECT_EQ(spawner->IdleCount(FlyRewardType::Money), spawner->CreatedCount());
    }
    EXPECT_EQ(spawner->CreatedCount(), 5);  // the pool grew to the largest burst only
}

TEST_F(Flights, BurstIconsScatterIntoTheFourQuadrantsInTurn) {
    pf::Random::Seed(3);
    Build();
    spawner->FlyReward(FlyRewardType::Money, 8, origin, target, 0.f, 1.f, nullptr, nullptr);
    // Spawn time 0: all placed at once; none has moved off its scatter point yet.
    std::vector<::FlyReward*> icons = Icons();
    ASSERT_EQ(icons.size(), 8u);
    // Icon i goes to quadrant i % 4, so icons 0 and 4 share the first. This relies on the children
    // being listed in the order they were launched.
    const pf::Vec2 signs[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (size_t i = 0; i < icons.size(); ++i) {
        const Vec3 offset = icons[i]->CachedTransform()->Position() - origin;
        EXPECT_EQ(offset.x >= 0.f, signs[i % 4].x > 0.f) << i;
        EXPECT_EQ(offset.y >= 0.f, signs[i % 4].y > 0.f) << i;
        const float r2 = offset.x * offset.x + offset.y * offset.y;
        // The inner constant bounds the squared distance, while the outer one is a plain radius
        // and is squared here for the comparison.
        EXPECT_GE(r2, FlyRewardSpawner::kAnnulusInner);
        EXPECT_LE(r2, FlyRewardSpawner::kAnnulusOuter * FlyRewardSpawner::kAnnulusOuter);
    }
}

TEST_F(Flights, PreloadedIconsAreUsedBeforeNewOnesAreMade) {
    std::vector<::FlyReward*> preloaded;
    {
        pf::BuildScope scope;
        for (int i = 0; i < 2; ++i) {
            pf::GameObject* go = pf::GameObject::Create("Preloaded");
            // Idle icons are inactive, so the preloaded ones start that way.
            go->SetActive(false);
            preloaded.push_back(go->AddComponent<::FlyReward>());
        }
    }
    Build(preloaded);
    EXPECT_EQ(spawner->IdleCount(FlyRewardType::Money), 2);
    spawner->FlyReward(FlyRewardType::Money, 2, origin, target, 0.f, 0.1f, nullptr, nullptr);
    EXPECT_EQ(spawner->CreatedCount(), 0);
    // No frame has run since the burst, so neither preloaded icon has landed and a third must be
    // made.
    spawner->FlyRewardSingle(FlyRewardType::Money, origin, target, 0.f, 0.1f, nullptr);
    EXPECT_EQ(spawner->CreatedCount(), 1);  // both preloaded ones are in flight
}

TEST(Annulus, PointsLieInTheirQuadrantBetweenTheBounds) {
    pf::Engine engine;
    pf::BuildScope scope;
    auto* spawner = pf::GameObject::Create("Rewards")->AddComponent<FlyRewardSpawner>();
    spawner->quadrant = {pf::Vec2(1, 1), pf::Vec2(-1, 1), pf::Vec2(-1, -1), pf::Vec2(1, -1)};
    pf::Random::Seed(5);
    // Indices from 4 to 7 wrap round to the same four quadrants: 5 draws from quadrant 1.
    for (int q = 0; q < 8; ++q)
        for (int draw = 0; draw < 50; ++draw) {
            const pf::Vec2 p = spawner->RandomPositionInsideAnnulus(20.f, 40.f, q);
            EXPECT_GE(glm::dot(p, p), 20.f);
            EXPECT_LE(glm::length(p), 40.f + 1e-4f);
            EXPECT_EQ(p.x >= 0.f, spawner->quadrant[size_t(q % 4)].x > 0.f);
            EXPECT_EQ(p.y >= 0.f, spawner->quadrant[size_t(q % 4)].y > 0.f);
        }
    // An inner bound beyond the circle cannot be met: the point still comes back.
    const pf::Vec2 p = spawner->RandomPositionInsideAnnulus(5000.f, 40.f, 0);
    EXPECT_LE(glm::length(p), 40.f + 1e-4f);
}

}  // namespace
