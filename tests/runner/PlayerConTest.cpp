// The player controller: the state protocol, what it derives from the saved record, the models it
// builds from the saved choices, the enemy labels it fades at start-up, and the links the shell uses.
#include "RunnerFixture.h"

#include "data/GameConfigSO.h"
#include "platform/physics/Collider.h"
#include "platform/render/TrailRenderer.h"
#include "runner/PlayerIdleState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using runnertest::MakeBall;
using runnertest::Runner;

// Drives the player controller inside a full runner scene: it puts its own states in place of the
// real ones, changes the saved record and reads the results, swaps the model builders, and calls
// the hooks. RecordingState writes entries and exits to a log that several states share, so the
// order between them can be compared, and counts its updates. Whatever the controller reads while
// starting has to be prepared in the callbacks given to BuildScene; the saved values behind
// PowerTime, Income and StartScore can change later.
struct RecordingState : PlayerState {
    std::vector<std::string>* log = nullptr;
    std::string name;
    PlayerState* switchOnEnter = nullptr;
    int updates = 0;
    RecordingState(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void EnterState(PlayerCon& p) override {
        log->push_back(name + " enter");
        if (switchOnEnter) p.SwitchState(switchOnEnter);
    }
    void UpdateState(PlayerCon&) override { ++updates; }
    void ExitState(PlayerCon&) override { log->push_back(name + " exit"); }
};

class Controller : public Runner {};

TEST_F(Controller, StartsIdleAndSwitchesOnlyToAnotherState) {
    BuildScene();
    EXPECT_EQ(player->currentState, player->idleState.get());

    std::vector<std::string> log;
    RecordingState a(&log, "a"), b(&log, "b");
    player->SwitchState(&a);
    player->SwitchState(&a);  // already current: neither exit nor entry again
    player->SwitchState(&b);
    // The idle state that was left first does not write to this log, so it opens with the entry of
    // a.
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a exit", "b enter"}));
    backend.RunFrames(3);
    // One update per frame, for the current state alone; a was replaced before any frame ran.
    EXPECT_EQ(b.updates, 3);
    EXPECT_EQ(a.updates, 0);
}

TEST_F(Controller, ASwitchRequestedByAnEntryNests) {
    BuildScene();
    std::vector<std::string> log;
    RecordingState c(&log, "c"), d(&log, "d");
    // The request comes while c is still inside its own EnterState. The controller therefore has
    // to count c as current before entering it, or c would get no exit, and must not set c again
    // once the inner switch has returned.
    c.switchOnEnter = &d;
    player->SwitchState(&c);
    EXPECT_EQ(log, (std::vector<std::string>{"c enter", "c exit", "d enter"}));
    EXPECT_EQ(player->currentState, &d);
}

TEST_F(Controller, NoStateStepsWhileTheGameIsPaused) {
    BuildScene();
    std::vector<std::string> log;
    RecordingState a(&log, "a");
    player->SwitchState(&a);
    GameManager::Ins()->PauseGame();
    backend.RunFrames(5);
    EXPECT_EQ(a.updates, 0);
    GameManager::Ins()->UnpauseGame();
    backend.RunFrames(2);
    // Exactly the two frames after the pause; the five paused ones are not made up for.
    EXPECT_EQ(a.updates, 2);
}

TEST_F(Controller, PressingStartTwiceEntersTheRunOnce) {
    int starts = 0;
    BuildScene();
    RunnerLinks::level_start = [&](const std::string&) { ++starts; };
    StartRun();
    StartRun();
    // The second start finds the run already going, so the link is not called again.
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(player->IsRunning());
    EXPECT_TRUE(GameHooks::isPlayerRunning());
}

struct RecordCase {
    int boostLevel;
    float powerTime;
    int incomeMoneyValue;
    float income;
};

TEST_F(Controller, PowerTimeIncomeAndStartScoreFollowTheSavedRecord) {
    BuildScene();
    // Level 1 gives 2 and each further level 0.2, so level 4 gives 2 + 3 × 0.2 = 2.6, while level
    // 0 gives none. Income adds 0.05 per step to 1: 6 steps make 1.3.
    const RecordCase cases[] = {{0, 0.f, 0, 1.f}, {1, 2.f, 1, 1.05f}, {4, 2.6f, 6, 1.3f}, {10, 3.8f, 10, 1.5f}};
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "boost " << c.boostLevel << ", income " << c.incomeMoneyValue);
        // Changed after the scene was built, so the controller has to read the record at each call
        // and not keep a value from its start.
        Data().boostLevel = c.boostLevel;
        Data().incomeMoneyValue = c.incomeMoneyValue;
        EXPECT_NEAR(player->PowerTime(), c.powerTime, 1e-5f);
        EXPECT_NEAR(player->Income(), c.income, 1e-5f);
    }
    Data().playerScore = 17;
    EXPECT_EQ(player->StartScore(), 17);
}

TEST_F(Controller, WithoutModelBuildersThePlainModelsStandIn) {
    BuildScene();
    pf::GameObject* model = player->ballModel.Get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetTransform()->Parent(), player->ballHolder);
    pf::Collider* collider = Ball().playerCollider;
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->IsTrigger());
    EXPECT_TRUE(collider->Owner()->CompareTag("Player Ball"));
    // Contacts report colliders, so the ball has to be found again from its collider.
    EXPECT_EQ(Balls::GetBall(collider), &Ball());

    ASSERT_TRUE(player->trail);
    EXPECT_NE(player->trail->GetComponent<pf::TrailRenderer>(), nullptr);
    ASSERT_TRUE(player->human);
    EXPECT_EQ(player->human->GetTransform()->Parent(), player->humanModelHolder);
    EXPECT_EQ(player->human->curAnim, "Idle");
}

TEST_F(Controller, TheBuilderSlotsMakeTheSavedChoicesAndAReplacedRiderKeepsItsLag) {
    GameConfigSO config;
    // One entry for each id, so that whichever choice is saved has its look. Trails are sized by
    // BallId because the chosen ball also decides the trail.
    config.playerBallList.resize(size_t(EnumCount<BallId>()));
    config.trailList.resize(size_t(EnumCount<BallId>()));
    config.alphabetList.resize(size_t(EnumCount<ItemId>()));
    std::vector<std::string> built;
    config.ballBuilder = [&](BallId id, const BallLook&) {
        built.push_back("ball " + std::string(ToString(id)));
        return pf::GameObject::Create("Ball model");  // no collider: the controller adds one
    };
    config.trailBuilder = [&](BallId id, const TrailLook&) {
        built.push_back("trail " + std::string(ToString(id)));
        return pf::GameObject::Create("Trail model");
    };
    config.riderBuilder = [&](ItemId id, const CharacterLook&) {
        built.push_back("rider " + std::string(ToString(id)));
        return pf::GameObject::Create("Rider model");
    };
    // The first callback saves the choices, the second hands over the configuration before the
    // models are built. The holder keeps only a pointer, so config has to outlive its use.
    BuildScene([](GameData& d) {
        d.curBall = BallId::Pearl;
        d.curAplhabet = ItemId::K;
    }, [&] { AssetHolder::Ins()->gameConfigSO = &config; });

    // Each builder ran once, in the order ball, trail, rider.
    EXPECT_EQ(built, (std::vector<std::string>{"ball Pearl", "trail Pearl", "rider K"}));
    ASSERT_NE(Ball().playerCollider, nullptr);
    EXPECT_EQ(Ball().playerCollider->Owner(), player->ballModel.Get());
    ASSERT_TRUE(player->human);
    const float lag = player->human->GetDelayTime();
    EXPECT_NEAR(lag, 6.f / 15.f, 1e-4f);  // the rig's rider holder trails by 6 at speed 15

    // Refs, so that the old models can be seen to go after the reset; the step below completes
    // their destruction.
    const pf::Ref<pf::GameObject> oldBall = player->ballModel;
    const pf::Ref<Human> oldRider = player->human;
    Data().curAplhabet = ItemId::Q;
    player->ResetModel();
    backend.Step();
    EXPECT_FALSE(oldBall);
    EXPECT_FALSE(oldRider);
    ASSERT_TRUE(player->human);
    EXPECT_FALSE(player->human->isSetDefault);
    // The new rider takes over the delay of the one it replaces instead of starting with another.
    EXPECT_NEAR(player->human->GetDelayTime(), lag, 1e-6f);
    EXPECT_EQ(built.back(), "rider Q");
}

TEST_F(Controller, EnemyLabelsStartFadedByDistance) {
    struct LabelCase {
        float distance;
        float alpha;
    };
    // Full up to 25 and gone 75 further on: at 62.5 the alpha is 1 - 37.5 / 75 = 0.5. Both ends
    // are also tested beyond their limits.
    const LabelCase cases[] = {{10.f, 1.f}, {25.f, 1.f}, {62.5f, 0.5f}, {100.f, 0.f}, {150.f, 0.f}};
    std::vector<Balls*> enemies;
    BuildScene({}, [&] {
        for (const LabelCase& c : cases) {
            Balls* enemy = MakeBall({0.f, 0.f, c.distance}, 5);
            enemies.push_back(enemy);
            // The balls have to be in the map's list before the controller starts, because it
            // fades the labels it finds there. No frame is run before the check, so the values
            // come from the start-up.
            map->enemyBallList.emplace_back(enemy);
        }
    });
    for (size_t i = 0; i < enemies.size(); ++i) {
        SCOPED_TRACE(testing::Message() << cases[i].distance << " units away");
        EXPECT_NEAR(enemies[i]->ballDisplayUI->Alpha(), cases[i].alpha, 1e-4f);
    }
}

TEST_F(Controller, TheShellReachesTheControllerThroughItsHooks) {
    BuildScene();
    // The hook is checked to be set before it is called.
    ASSERT_TRUE(GameHooks::isPlayerRunning);
    EXPECT_FALSE(GameHooks::isPlayerRunning());
    GameHooks::setPlayerInputLock(true);
    EXPECT_TRUE(PlayerInput::isInputLock);
    StartRun();
    EXPECT_TRUE(player->triggerEnemy->ActiveSelf());
    GameHooks::deactivateEnemyTrigger();
    // The hook switches the trigger's object off and leaves the run itself alone.
    EXPECT_FALSE(player->triggerEnemy->ActiveSelf());
}

}  // namespace
