// The player's ball: size from score, the score's floor and notifications, orbs and enemy balls
// met through real trigger contacts, the bump, jump, fall, bounce and death, and the rider's
// delayed copies of the ball's jumps and falls.
#include "RunnerFixture.h"

#include "platform/physics/SphereCollider.h"
#include "runner/HumanTrialsItemOnPath.h"

#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

namespace {

using runnertest::MakeBall;
using runnertest::Runner;
using runnertest::StandInEnemyBall;

// Runs the player's ball in a full runner scene and checks its score, size, contacts and movements
// over simulated frames. The set-up builds the scene first and then subscribes to the two score
// events, so each test can compare the exact sequence of reports. Contacts are produced by placing
// a collider at the ball's centre and stepping, while movements are started by direct calls and
// sampled at chosen times. The fixture's own name hides the inherited accessor, which is why the
// ball is reached as Runner::Ball().
class Ball : public Runner {
protected:
    std::vector<int> reported;
    int zeroReports = 0;

    void SetUp() override {
        BuildScene();
        PlayerBalls::playerGetScore.Add([this](int s) { reported.push_back(s); });
        PlayerBalls::playerZeroScore.Add([this] { ++zeroReports; });
    }
    // UpdateScore takes a change, so the difference is passed: from 5 to 150 it adds 145. The
    // records are wiped afterwards, so a test sees only the reports caused by its own actions.
    void SetScore(int score) {
        Runner::Ball().UpdateScore(score - Runner::Ball().Score);
        reported.clear();
        zeroReports = 0;
    }
    // Where the ball's collider sits (its centre): contacts are made there.
    pf::Vec3 BallCentre() { return Runner::Ball().playerCollider->GetTransform()->Position(); }
    // Makes a trigger sphere centred on the ball's collider, so the two overlap as soon as physics
    // runs. The tag alone decides how the ball treats it.
    pf::GameObject* Orb(const std::string& tag) {
        pf::GameObject* orb = pf::GameObject::Create("Orb");
        orb->SetTag(tag);
        orb->GetTransform()->SetPosition(BallCentre());
        orb->AddComponent<pf::SphereCollider>(0.4f)->SetTrigger(true);
        return orb;
    }
    float Pivot() { return Runner::Ball().modelPivot->LocalScale().x; }
};

struct SizeCase {
    int score;
    float size;
};

TEST_F(Ball, SizeFollowsTheScoreBetween13And22) {
    // Size grows by 0.0036 a point from 1.3: 125 gives 1.3 + 0.45 = 1.75 and 250 reaches the limit
    // of 2.2. At 1000 the rule alone would give 4.9, so the test applies the limit before
    // comparing.
    for (const SizeCase c : {SizeCase{0, 1.3f}, SizeCase{125, 1.75f}, SizeCase{250, 2.2f}, SizeCase{1000, 2.2f}}) {
        SCOPED_TRACE(testing::Message() << "score " << c.score);
        EXPECT_NEAR(std::min(Runner::Ball().CalculateSize(c.score), Balls::kMaxSize), c.size, 1e-5f);
        SetScore(c.score);
        // The size is tweened, so the pivot is read only after 0.4 s, when it has settled.
        backend.RunFrames(Frames(0.4f));
        EXPECT_NEAR(Pivot(), c.size, 1e-4f);
    }
    // The static version applies the limit itself, unlike the member called above.
    EXPECT_NEAR(Balls::CalculateSizeStatic(125), 1.75f, 1e-5f);
    EXPECT_NEAR(Balls::CalculateSizeStatic(1000), 2.2f, 1e-6f);
    StandInEnemyBall probe;
    EXPECT_NEAR(probe.CalculateSize(1000), 4.9f, 1e-4f);  // the base rule is limited only when applied
}

TEST_F(Ball, ASecondSizeChangeStartsFromTheScaleReachedSoFar) {
    SetScore(0);
    backend.RunFrames(Frames(0.4f));
    SetScore(125);
    backend.RunFrames(6);
    const float reached = Pivot();
    EXPECT_GT(reached, 1.3f);
    EXPECT_LT(reached, 1.75f);
    SetScore(250);
    backend.Step();
    // One frame into the second change the scale must not have dropped below what was reached, as
    // it would if the tween began again from 1.3, nor have jumped straight to 2.2.
    EXPECT_GE(Pivot(), reached);
    EXPECT_LT(Pivot(), 2.2f);
    backend.RunFrames(Frames(0.4f));
    EXPECT_NEAR(Pivot(), 2.2f, 1e-4f);
}

TEST_F(Ball, TheScoreNeverGoesBelowZeroAndEveryChangeIsReported) {
    SetScore(2);
    // 2 − 5 would be −3; the score is held at 0, and the report carries the held value, not the
    // raw sum.
    Runner::Ball().UpdateScore(-5);
    EXPECT_EQ(Runner::Ball().Score, 0);
    Runner::Ball().UpdateScore(0);  // a change of 0 at 0 reports zero again
    Runner::Ball().UpdateScore(1);
    EXPECT_EQ(reported, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(zeroReports, 2);
    EXPECT_EQ(Runner::Ball().ballDisplayUI->levelText->text, "1");
}

TEST_F(Ball, TheScoreStopsAtTheTopOfTheIntRangeInsteadOfWrapping) {
    const int top = std::numeric_limits<int>::max();
    SetScore(top - 10);
    // (top − 10) + top does not fit in an int, so the sum has to be limited before it is stored.
    // The next call adds 1 at the limit and is still reported, which gives the second entry in the
    // list.
    Runner::Ball().UpdateScore(top);
    EXPECT_EQ(Runner::Ball().Score, top);
    Runner::Ball().UpdateScore(1);
    EXPECT_EQ(Runner::Ball().Score, top);
    EXPECT_EQ(reported, (std::vector<int>{top, top}));
    EXPECT_EQ(zeroReports, 0);
    // The excess is not remembered: taking 5 away counts from the limit itself.
    Runner::Ball().UpdateScore(-5);
    EXPECT_EQ(Runner::Ball().Score, top - 5);
}

struct OrbCase {
    const char* tag;
    int playerScore;
    int plusInitScore;
    int before;
    int after;
};

class Orbs : public Ball, public testing::WithParamInterface<OrbCase> {};

TEST_P(Orbs, AnOrbChangesTheScoreByItsColourAndIsGone) {
    const OrbCase& c = GetParam();
    Data().playerScore = c.playerScore;
    Runner::Ball().plusInitScore = c.plusInitScore;
    SetScore(c.before);
    // The reference turns false once the object is destroyed, so it can still be tested after the
    // orb has gone.
    const pf::Ref<pf::GameObject> orb = Orb(c.tag);
    backend.RunFrames(3);
    EXPECT_EQ(Runner::Ball().Score, c.after);
    EXPECT_FALSE(orb);
    // A single entry over three frames shows that one orb counts once, and that a yellow orb's
    // double gain arrives as one change.
    EXPECT_EQ(reported, (std::vector<int>{c.after}));
    EXPECT_EQ(zeroReports, c.after == 0 ? 1 : 0);
}

// The unit is playerScore + plusInitScore. Blue adds it, red takes it away and yellow adds it
// twice: red with 1 and 100 turns 150 into 49, yellow with the same values turns 1 into 1 + 2 ×
// 101 = 203. Red with 10 at a score of 4 stops at 0 and must also raise the zero report.
INSTANTIATE_TEST_SUITE_P(Colours, Orbs,
                         testing::Values(OrbCase{"Orb blue", 1, 0, 5, 6}, OrbCase{"Orb blue", 1, 0, 0, 1},
                                         OrbCase{"Orb red", 1, 0, 5, 4}, OrbCase{"Orb red", 1, 100, 150, 49},
                                         OrbCase{"Orb red", 10, 0, 4, 0}, OrbCase{"Orb yellow", 3, 0, 5, 11},
                                         OrbCase{"Orb yellow", 1, 100, 1, 203}));

TEST_F(Ball, AnUntaggedTouchChangesNothing) {
    SetScore(5);
    const pf::Ref<pf::GameObject> other = Orb("Untagged");
    backend.RunFrames(3);
    EXPECT_EQ(Runner::Ball().Score, 5);
    EXPECT_TRUE(other);
}

struct EnemyCase {
    int player;
    int enemy;
    bool powered;
    int after;
    bool eaten;
};

class EnemyContact : public Ball, public testing::WithParamInterface<EnemyCase> {};

TEST_P(EnemyContact, TheBiggerOrPoweredBallEatsElseItLosesThreeAndIsThrownBack) {
    const EnemyCase& c = GetParam();
    StartRun();
    RunPastSlowStart();
    if (c.powered) {
        Data().boostLevel = 1;
        Running().PowerBoost();
    }
    // Set after the run and the boost have started, so the contact begins with exactly the case's
    // score and with empty records.
    SetScore(c.player);
    StandInEnemyBall* enemy = MakeBall(BallCentre(), c.enemy);
    // An eaten enemy is destroyed during the steps below, so its fate is read through this
    // reference and not through the raw pointer.
    const pf::Ref<StandInEnemyBall> ref(enemy);
    backend.Step();
    backend.Step();
    EXPECT_EQ(Runner::Ball().Score, c.after);
    EXPECT_EQ(!ref, c.eaten);
    EXPECT_EQ(Runner::Ball().hitBall.Get() == nullptr, c.eaten);  // remembered; gone once eaten
    EXPECT_EQ(Running().isKnockingBack, !c.eaten);
    EXPECT_EQ(zeroReports, c.after == 0 ? 1 : 0);
}

// Equal scores count as a win: 10 against 10 gives 20, while 10 against 11 loses three and gives
// 7. A loss at 2 stops at 0. With the boost, 3 eats 50 and gives 53.
INSTANTIATE_TEST_SUITE_P(Scores, EnemyContact,
                         testing::Values(EnemyCase{10, 10, false, 20, true}, EnemyCase{10, 11, false, 7, false},
                                         EnemyCase{2, 5, false, 0, false}, EnemyCase{3, 50, true, 53, true}));

TEST_F(Ball, ABumperRaisesTheBallOnceAndLowersItOnce) {
    struct BumpCase {
        std::vector<bool> calls;
        float height;
    };
    // Repeated calls in the same direction must not add up: two raises give 0.2, not 0.4, and
    // lowering a ball that was never raised leaves it at 0 instead of −0.2.
    for (const BumpCase& c : {BumpCase{{true}, 0.2f}, BumpCase{{true, true}, 0.2f}, BumpCase{{true, false}, 0.f},
                              BumpCase{{false}, 0.f}, BumpCase{{true, false, false, true}, 0.2f}}) {
        // One ball serves all the cases, so both the height and the flag are put back; a flag left
        // true would make the next raise do nothing.
        BallNode()->SetLocalPosition(pf::Vec3(0.f));
        Runner::Ball().isBumped = false;
        for (bool up : c.calls) Runner::Ball().MakeBallBump(up);
        EXPECT_NEAR(BallNode()->LocalPosition().y, c.height, 1e-6f);
        EXPECT_EQ(Runner::Ball().isBumped, c.height > 0.f);
    }
}

TEST_F(Ball, TheRiderRepeatsAJumpAfterItsLagAndLandsSooner) {
    pf::Transform* ballHeight = player->ballHeightControl;
    pf::Transform* riderHeight = player->humanHeightControl;
    ASSERT_NEAR(player->human->GetDelayTime(), 0.4f, 1e-4f);
    Runner::Ball().MakeBallJump(0.f, 3.f, 1.2f);
    // Each wait is the difference between two moments, so the checks fall at 0.38, 0.6, 1.22, 1.29
    // and 1.34 s after the jump. The first lies just before the rider's lag of 0.4 s ends.
    backend.RunFrames(Frames(0.38f));
    EXPECT_GT(ballHeight->LocalPosition().y, 1.f);
    EXPECT_EQ(riderHeight->LocalPosition().y, 0.f);
    backend.RunFrames(Frames(0.6f - 0.38f));
    EXPECT_GT(riderHeight->LocalPosition().y, 0.3f);
    backend.RunFrames(Frames(1.22f - 0.6f));
    EXPECT_NEAR(ballHeight->LocalPosition().y, 0.f, 1e-4f);  // the ball's jump lasts 1.2 s
    EXPECT_GT(riderHeight->LocalPosition().y, 0.f);
    backend.RunFrames(Frames(1.29f - 1.22f));
    EXPECT_GT(riderHeight->LocalPosition().y, 0.f);         // 0.4 + 0.912 s: still in the air
    // The rider's jump lasts 0.76 of the ball's, 1.2 × 0.76 = 0.912 s, so it lands at 1.312 s,
    // between the checks at 1.29 and 1.34 s.
    backend.RunFrames(Frames(1.34f - 1.29f));
    EXPECT_NEAR(riderHeight->LocalPosition().y, 0.f, 1e-4f);
}

TEST_F(Ball, AFallDropsTheBallAtOnceAndTheRiderAfterItsLag) {
    player->ballHeightControl->SetLocalPosition({0.f, 10.f, 0.f});
    player->humanHeightControl->SetLocalPosition({0.f, 10.f, 0.f});
    Running().BallHeightOffset = 10.f;
    Runner::Ball().MakeBallFall(0.8f, -10.f);
    // The stored height is already 0 when the call returns, before any frame has moved the ball.
    EXPECT_EQ(Running().BallHeightOffset, 0.f);
    backend.RunFrames(Frames(0.38f));
    EXPECT_LT(player->ballHeightControl->LocalPosition().y, 10.f);
    EXPECT_EQ(player->humanHeightControl->LocalPosition().y, 10.f);
    backend.RunFrames(Frames(0.84f - 0.38f));
    EXPECT_NEAR(player->ballHeightControl->LocalPosition().y, 0.f, 1e-4f);
    // The rider starts 0.4 s late and has the same 0.8 s to fall, so it is down by 1.2 s, just
    // before this check.
    backend.RunFrames(Frames(1.24f - 0.84f));
    EXPECT_NEAR(player->humanHeightControl->LocalPosition().y, 0.f, 1e-4f);
}

TEST_F(Ball, ABounceRisesAndLandsWhilePushingTheBallBack) {
    const pf::Vec3 start = BallNode()->Position();
    Runner::Ball().MakeBallBounce();
    backend.RunFrames(Frames(0.25f));
    EXPECT_GT(BallNode()->Position().y, start.y + 2.f);
    // By 0.55 s in all the ball is back at its starting height and stays 3.8 behind where it
    // began.
    backend.RunFrames(Frames(0.3f));
    EXPECT_NEAR(BallNode()->Position().y, start.y, 1e-3f);
    EXPECT_NEAR(BallNode()->Position().z, start.z - 3.8f, 1e-3f);
}

TEST_F(Ball, DeathHidesTheBallAndResetBringsItBack) {
    Data().playerScore = 4;
    SetScore(40);
    // The bump and the booster effect are switched on so that the reset below has something to
    // undo.
    Runner::Ball().MakeBallBump(true);
    Runner::Ball().SetBallEffect(PlayerBallEffectBonus::Booster);
    Runner::Ball().MakeBallDeath();
    EXPECT_FALSE(Runner::Ball().Owner()->ActiveSelf());
    EXPECT_EQ(player->human->curAnim, "Idle");

    // Called on an inactive object, so Reset must not depend on frames reaching the ball. The size
    // is checked with no frame run in between: it is set at once, not tweened.
    Runner::Ball().Reset();
    EXPECT_TRUE(Runner::Ball().Owner()->ActiveSelf());
    EXPECT_EQ(Runner::Ball().Score, 4);
    EXPECT_NEAR(Pivot(), Runner::Ball().CalculateSize(4), 1e-5f);
    EXPECT_EQ(BallNode()->LocalPosition(), pf::Vec3(0.f));
    EXPECT_FALSE(Runner::Ball().isBumped);
    EXPECT_EQ(Runner::Ball().curEffect, PlayerBallEffectBonus::Normal);
    EXPECT_FALSE(Runner::Ball().boosterPart->IsPlaying());
    EXPECT_EQ(Runner::Ball().curAnim, "Idle");
}

TEST_F(Ball, PopTextsShowOnlyDuringTheRun) {
    std::vector<int> popped;
    Runner::Ball().popTextDisplayer = [&](int change) { popped.push_back(change); };
    // This change comes before the run starts, so it must not reach the displayer; only the −2
    // after StartRun does.
    Runner::Ball().UpdateScore(3);
    StartRun();
    Runner::Ball().UpdateScore(-2);
    EXPECT_EQ(popped, (std::vector<int>{-2}));
}

TEST_F(Ball, ACharacterTrialItemRemovesItselfAtOnce) {
    pf::GameObject* item = pf::GameObject::Create("Trial");
    item->AddComponent<HumanTrialsItemOnPath>();
    const pf::Ref<pf::GameObject> ref(item);
    backend.Step();
    EXPECT_FALSE(ref);
}

}  // namespace
