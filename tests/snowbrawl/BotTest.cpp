// The bots' states and their transitions, the defence, and what a takedown by the player pays.
#include "tests/snowbrawl/ArenaFixture.h"

#include "platform/ui/RectTransform.h"
#include "snowbrawl/Snow.h"
#include "snowbrawl/SnowBall.h"

#include <glm/geometric.hpp>

namespace {

// Steps bots through their states by hand and checks the transitions, the counter-throw against a
// thrown snowball and the coins a takedown pays. Arena() has to run first, because it sets `bot`,
// which Update() dereferences. Update() alternates one engine frame with one call of the current
// state, so a transition made in one pass is acted on in the next. The tests of the knock-down and
// of the payout load and start the match themselves and let plain frames do the work.
class Bots : public ArenaTest {
protected:
    Bot* bot = nullptr;
    // One bot, held (the test runs its states), the player far away.
    void Arena(int level = 0) {
        Load(level);
        // Held before Start(), so no frame of the running match has the bots acting on their own
        // before the test takes over.
        HoldAll();
        Start();
        bot = BotAt(0);
        Place(ThePlayer(), 0.f, -8.f, 0.f);
        Frames(1);
    }
    void Update(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            backend.Step();
            // A fallen bot gets no state update. `currentState` is read afresh on each pass, which
            // is why a switch and its effect can take two updates.
            if (!bot->IsFall()) bot->currentState->UpdateState(*bot);
        }
    }
};

TEST_F(Bots, TheStartSwitchesEveryBotToPatrolWithItsIndicator) {
    Load(2);
    EXPECT_EQ(BotAt(0)->currentState, &BotAt(0)->idleState) << "idle, not entered, on the home screen";
    EXPECT_FALSE(BotAt(0)->indicatorObj->ActiveSelf());
    Start();
    for (Bot* b : Game()->botActives) {
        EXPECT_EQ(b->currentState, &b->patrolState);
        EXPECT_TRUE(b->indicatorObj->ActiveSelf());
    }
}

TEST_F(Bots, IdleWaitsItsRandomDurationThenPatrols) {
    Arena();
    bot->SwitchState(&bot->idleState);
    const float duration = bot->idleState.duration;
    EXPECT_GE(duration, bot->idleState.durationMin);
    EXPECT_LE(duration, bot->idleState.durationMax);
    // The cast drops the fraction: 1.99 s gives 119 frames, so the bot must still be idle after
    // 118, and the two further frames reach 120 (2 s), past the duration.
    const int frames = int(duration * 60.f);
    Update(frames - 1);
    EXPECT_EQ(bot->currentState, &bot->idleState);
    Update(1);
    Update(1);
    EXPECT_NE(bot->currentState, &bot->idleState) << "on patrol (or already attacking what it saw)";
}

TEST_F(Bots, PatrolWalksToAPileAheadAndCollectsIt) {
    Arena();
    Place(bot, -7.5f, -7.5f, 0.f);  // facing north along the west column of piles
    bot->SwitchState(&bot->patrolState);
    Update(1);
    Snow* target = bot->patrolState.currentSnow.Get();
    ASSERT_NE(target, nullptr);
    EXPECT_NEAR(target->GetTransform()->Position().x, -7.5f, bot->patrolState.halfBoxSize.x + 0.5f)
        << "a pile in the search box ahead";
    EXPECT_GT(target->GetTransform()->Position().z, -7.5f);
    // Read after the first update, so growth up to that point isn't counted.
    const int power = bot->Power();
    // RunUntil steps the engine itself, so the condition runs the state directly. Update() would
    // step a second time on each pass.
    ASSERT_TRUE(backend.RunUntil([&] {
        if (!bot->IsFall()) bot->currentState->UpdateState(*bot);
        return !target->isSpawned;
    }, 600));
    EXPECT_GT(bot->Power(), power) << "walking over snow grows the snowball";
}

TEST_F(Bots, APatrollingBotFacingNoPileStandsStill) {
    Arena();
    // North of the last row of piles and facing away from them, so the search ahead finds nothing.
    Place(bot, 0.f, 8.8f, 0.f);  // at the north wall, facing it
    bot->SwitchState(&bot->patrolState);
    Update(30);
    EXPECT_EQ(bot->patrolState.currentSnow.Get(), nullptr);
    EXPECT_NEAR(bot->charPivot->Position().z, 8.8f, 1e-4f);
}

TEST_F(Bots, TheLookAheadIgnoresTheBotsOwnParts) {
    Arena();
    Place(bot, 0.f, 4.f, 90.f);  // facing east: nobody ahead, its own snowball under the ray's start
    bot->SwitchState(&bot->patrolState);
    Update(1);
    EXPECT_EQ(bot->currentState, &bot->patrolState);
    // The target is checked as well as the state: a ray that met the bot's own snowball could
    // otherwise make the bot its own target.
    EXPECT_EQ(bot->AttackTarget(), nullptr);
}

TEST_F(Bots, PatrolSpotsACharacterAheadOnlyWhileHoldingASnowball) {
    Arena();
    // On a column of piles, facing down it with a narrow search, so it walks straight on.
    bot->patrolState.halfBoxSize.x = 0.5f;
    // The six columns and rows stand 3 apart from -7.5, so x 1.5 is on a column and z 2.6 falls
    // between the piles at 1.5 and 4.5.
    Place(bot, 1.5f, 2.6f, 180.f);  // between two piles, touching neither
    Place(ThePlayer(), 1.5f, -3.f, 0.f);
    bot->SwitchState(&bot->patrolState);
    // Throwing empties the bot's hands. The snowball in flight is then destroyed, or it could go
    // on to hit the player straight ahead.
    bot->ShootTheBall();
    for (SnowBall* b : engine.FindObjectsOfType<SnowBall>())
        if (b->IsThrown()) b->DestroySelf();
    Update(1);
    EXPECT_EQ(bot->currentState, &bot->patrolState) << "no snowball, no attack";
    bot->CollectSnow();
    // Put back because the update before may have moved or turned it. Both halves then start from
    // the same view and differ only in the snowball.
    Place(bot, 1.5f, 2.6f, 180.f);  // between two piles, touching neither
    Update(1);
    EXPECT_EQ(bot->currentState, &bot->attackState);
    EXPECT_EQ(bot->AttackTarget(), ThePlayer());
}

TEST_F(Bots, AnAttackOnAStrongerTargetShootsAtOnceAndGoesIdle) {
    Arena();
    ThePlayer()->SetPower(8);
    bot->SetPower(2);
    bot->SetAttackTarget(ThePlayer());
    bot->SwitchState(&bot->attackState);
    // Read before any update: 2 against 8 is settled on entering the state, with no chase first.
    EXPECT_EQ(bot->attackState.attackSubState, AttackSubState::Shoot);
    Update(1);
    EXPECT_FALSE(bot->HaveBall());
    EXPECT_EQ(bot->currentState, &bot->idleState);
}

TEST_F(Bots, AChaseTurnsToShootingWhenTheTargetOvertakesInPower) {
    Arena();
    ThePlayer()->SetPower(1);
    // 3 against 1 makes entering the attack choose the chase.
    bot->SetPower(3);
    Place(bot, 0.f, 6.f, 180.f);
    bot->SetAttackTarget(ThePlayer());
    bot->SwitchState(&bot->attackState);
    EXPECT_EQ(bot->attackState.attackSubState, AttackSubState::Chase);
    const float z = bot->charPivot->Position().z;
    Update(5);
    EXPECT_LT(bot->charPivot->Position().z, z) << "it chases";
    ThePlayer()->SetPower(5);
    // Being overtaken takes two updates. The first, with 5 against 3, only turns the chase into
    // Shoot; the second throws and goes idle.
    Update(1);
    EXPECT_EQ(bot->attackState.attackSubState, AttackSubState::Shoot);
    Update(1);
    EXPECT_EQ(bot->currentState, &bot->idleState);
}

TEST_F(Bots, AChaseGivesUpForPatrolAsSoonAsTheTargetIsProtected) {
    Arena();
    bot->SetPower(3);
    Place(bot, 0.f, 6.f, 180.f);
    bot->SetAttackTarget(ThePlayer());
    bot->SwitchState(&bot->attackState);
    Update(3);
    ThePlayer()->SetHaveProtection(true);
    // One update is enough, and it goes straight to patrol without passing through Shoot, so the
    // snowball stays in hand.
    Update(1);
    EXPECT_EQ(bot->currentState, &bot->patrolState);
    EXPECT_TRUE(bot->HaveBall()) << "nothing thrown";
}

TEST_F(Bots, AChaseEndsInAShotWhenItsTimeRunsOut) {
    Arena();
    bot->SetPower(3);
    Place(bot, 0.f, 6.f, 180.f);
    bot->SetAttackTarget(ThePlayer());
    // Equal bounds take the chance out of the duration, and they are set before the switch because
    // entering the state picks it. 0.5 s is 30 frames: still chasing after 29, shooting by 31.
    bot->attackState.durationMin = bot->attackState.durationMax = 0.5f;
    bot->SwitchState(&bot->attackState);
    Update(29);
    EXPECT_EQ(bot->attackState.attackSubState, AttackSubState::Chase);
    Update(2);
    EXPECT_EQ(bot->attackState.attackSubState, AttackSubState::Shoot);
    Update(1);
    EXPECT_EQ(bot->currentState, &bot->idleState);
}

TEST_F(Bots, AKnockedDownBotFreezesInItsStateAndResumesAfterStandingUp) {
    Load(0);
    // No bot is held in this test, so counter-throws are ruled out by setting their chance to 0.
    for (BotDefenseSystem* d : engine.FindObjectsOfType<BotDefenseSystem>()) d->defenseSuccessPercent = 0.f;
    Start();
    bot = BotAt(0);
    Place(bot, 0.f, 0.f, 180.f);
    Place(ThePlayer(), 0.f, -6.f, 0.f);
    Frames(1);
    bot->SetPower(3);
    bot->SetAttackTarget(ThePlayer());
    bot->SwitchState(&bot->attackState);
    // Set after the switch, which picks its own duration. 100 s outlasts the fall, so the chase
    // can't end by time.
    bot->attackState.chaseDuration = 100.f;
    bot->SnowBallBroken(ThePlayer());
    // Taken right after the hit, before the push has moved the bot. From z 0 it has room for the
    // full distance, so the arena limit doesn't shorten it.
    const pf::Vec3 down = bot->charPivot->Position();
    Seconds(1.5f);
    EXPECT_EQ(bot->currentState, &bot->attackState);
    EXPECT_NEAR(glm::length(bot->charPivot->Position() - down), Character::KNOCKBACK_DISTANCE, 0.2f) << "only the push moved it";
    // 2.1 s in all, just past the 2 s a fall lasts.
    Seconds(0.6f);
    EXPECT_FALSE(bot->IsFall());
    // One frame turns the chase into Shoot, the next makes the empty shot and goes idle.
    Frames(2);
    // Power 0 against the player's 1: the chase ends in a shot of nothing, then idle.
    EXPECT_EQ(bot->currentState, &bot->idleState);
}

// The parameter is the chance of a counter-throw. Only 0 and 1 are used, so the outcome is certain
// despite the random draw.
class Defence : public Bots, public ::testing::WithParamInterface<float> {};

TEST_P(Defence, CounterThrowsByItsProbability) {
    const float chance = GetParam();
    Arena();
    BotDefenseSystem* guard = engine.FindObjectOfType<BotDefenseSystem>();
    guard->defenseSuccessPercent = chance;
    Place(bot, 0.f, 4.f, 180.f);
    Place(ThePlayer(), 0.f, -4.f, 0.f);
    Frames(2);
    ThePlayer()->ShootTheBall();
    // Plain frames rather than Update(): the held bot's states don't run, so the count depends on
    // the guard alone.
    Frames(60);
    EXPECT_EQ(guard->counterThrows, chance > 0.f ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Never, Defence, ::testing::Values(0.f));
INSTANTIATE_TEST_SUITE_P(Always, Defence, ::testing::Values(1.f));

TEST_F(Bots, OnlyTakedownsByThePlayerPayAndShowTheBanner) {
    Load(1);
    HoldAll();
    Start();
    // A bot takes down another bot here, which is why the test needs level 1 with its two bots.
    BotAt(0)->HumanDown(BotAt(1));
    EXPECT_EQ(Level()->EarnedMoney, 0);
    EXPECT_FALSE(Match()->whoKillWhoTf->Owner()->ActiveSelf());
    BotAt(1)->SnowBallBroken(ThePlayer());
    EXPECT_EQ(Level()->EarnedMoney, Bot::kTakedownCoins);
    EXPECT_TRUE(Match()->whoKillWhoTf->Owner()->ActiveSelf());
    Seconds(1.4f);
    EXPECT_FALSE(Match()->whoKillWhoTf->Owner()->ActiveSelf()) << "gone 1 s after it slid in";
}

}  // namespace
