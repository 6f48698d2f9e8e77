// The track pieces at work: arithmetic gates, glass, enemy-ball gates, bumpers, damaging
// obstacles, jump pads, speed zones and traps, met by the player's ball through real trigger
// contacts; the fade by distance; the power-boost rule and one-shot obstacles; the cause a lost
// level keeps.
#include "RunnerFixture.h"

#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "runner/Bumper.h"
#include "runner/DamageObstacle.h"
#include "runner/EnemyBallModel.h"
#include "runner/EnemyBalls.h"
#include "runner/Gate.h"
#include "runner/GateLook.h"
#include "runner/Glass.h"
#include "runner/JumpPad.h"
#include "runner/MapObject.h"
#include "runner/MapBuilder.h"
#include "runner/MapObjectTemplates.h"
#include "runner/MovingTurd.h"
#include "runner/NearbyPieces.h"
#include "runner/PlusMinusMultipleDivide.h"
#include "runner/SpeedUpZone.h"
#include "runner/TrapRiuVang.h"
#include "runner/TrapThanhXoayNgang.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using runnertest::Runner;
using S = ScoreHandleType;
using T = MapObjectType;

// Puts track pieces on or ahead of the player's ball, steps frames until a piece reports contact,
// then checks score, looks, motion or the cause of a loss. PieceRun supplies the helpers: Build
// makes the scene, Run gets the ball rolling, and Place, ArithmeticGate and Enemy add pieces,
// mostly at spots measured from the ball by At. That order matters, because At reads where the
// ball is at the moment of the call. Score changes and trap angles are also checked as plain
// functions in tables, without a scene.
constexpr int kIntMax = std::numeric_limits<int>::max();

class PieceRun : public Runner {
public:  // the cases of the tables below call the helpers too
    // Counts the zero-score events since Build. A test that sets the score to zero itself must
    // clear it before counting.
    int zeroReports = 0;

    // The scene; `score` is the saved starting score upgrade (the ball's score at the start).
    void Build(int score = 5) {
        // The score goes into the saved data through BuildScene's callback, so the ball starts
        // with it instead of being changed afterwards.
        BuildScene([score](GameData& d) { d.playerScore = score; });
        PlayerBalls::playerZeroScore.Add([this] { ++zeroReports; });
    }
    // Needs Build first. Tests about distance, colour or fading leave it out, so that the ball
    // does not roll away from the spot they measured from.
    void Run() {
        StartRun();
        RunPastSlowStart();
    }
    // UpdateScore takes a change and not a total, so going from 9 to 4 passes -5. Score listeners
    // hear it like any other change, which the enemy-ball tests rely on.
    void SetScore(int score) { Ball().UpdateScore(score - Ball().Score); }
    // Forward is +z. With the ball rolling, At(2.f) is two units ahead only at the time of the
    // call, so a piece should be placed straight away.
    pf::Vec3 At(float ahead = 0.f) { return BallNode()->Position() + pf::Vec3(0.f, 0.f, ahead); }

    // A piece from its template, placed from `record` at `at` (the ball's place by default).
    MapObject* Place(T type, const pf::Vec3& at, MapObjectData record = {}) {
        // The record's type is overwritten with `type`, so callers fill in only the values they
        // test. Record and position are set before the next frame runs.
        MapObject* piece = pf::Instantiate(MapObjectTemplate(type));
        record.mapObjectType = type;
        piece->pieceData = record;
        piece->GetTransform()->SetPosition(at);
        return piece;
    }
    // Gives the first C found on the piece's object or below it, or null when there is none.
    template <class C>
    C* Behaviour(MapObject* piece) {
        std::vector<C*> found;
        piece->Owner()->GetComponentsInChildren<C>(found, true);
        return found.empty() ? nullptr : found.front();
    }
    // The saved starting score goes into building the look. With 5 saved, a plus of 3 comes out as
    // 8, while a times 2 stays 2.
    PlusMinusMultipleDivide* ArithmeticGate(S left, int l, S right, int r, const pf::Vec3& at) {
        PlusMinusMultipleDivideData data;
        data.leftType = left, data.leftScore = l, data.rightType = right, data.rightScore = r;
        data.position = at;
        pf::BuildScope build;
        const ArithmeticGateLook look = BuildArithmeticGateLook(nullptr, data, Data().playerScore);
        return PlusMinusMultipleDivide::AddTo(look, data);
    }
    // Each CubeizerPoint holds three positions, with the far end listed first and the two nearer
    // ones after it. With no path given the ball has nowhere to roll.
    EnemyBalls* Enemy(int score, const pf::Vec3& at, std::vector<CubeizerPoint> path = {}) {
        EnemyBallData data;
        data.position = at;
        data.initScore = score;
        data.cubeizerPointList = std::move(path);
        return BuildEnemyBall(nullptr, data, nullptr);
    }
    static float Alpha(const pf::MeshRenderer* r) { return r->material->color.a; }
};

// --- arithmetic gates ---------------------------------------------------------------------------

TEST(ArithmeticGate, TheChangeOfEachOperationKeepsTheDividesRemainderAndNeverWraps) {
    // `change` is the amount to add and not the new score: times 2 at 5 gives 5, not 10.
    struct Case {
        S type;
        int operand, score, change;
    };
    // A divide leaves the quotient plus what is left over: 9 by 2 is 4 and 1, so 5 remains and the
    // change is -4. Dividing by 0 or 1 changes nothing. A minus is not cut at zero here: 6 off a
    // score of 5 is still -6. Near the int limit the change is just what is missing to the limit,
    // so adding it to the score cannot overflow.
    const Case cases[] = {
        {S::Plus, 8, 5, 8},           {S::Minus, 6, 5, -6},        {S::Multiple, 2, 5, 5},
        {S::Multiple, 3, 0, 0},       {S::Divide, 2, 9, -4},       {S::Divide, 3, 10, -6},   // 10 ÷ 3 gives 4
        {S::Divide, 3, 12, -8},       {S::Divide, 2, 7, -3},       {S::Divide, 2, 1, 0},
        {S::Divide, 0, 9, 0},         {S::Divide, 1, 9, 0},
        // A score past the int range stops at its end.
        {S::Multiple, 3, kIntMax / 2, kIntMax - kIntMax / 2}, {S::Multiple, 1000, 5000000, kIntMax - 5000000},
        {S::Plus, kIntMax, 10, kIntMax - 10},
        {ScoreHandleType(7), 3, 10, 0},  // not an operation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.operand << " at " << c.score);
        EXPECT_EQ(PlusMinusMultipleDivide::ScoreChange(c.type, c.operand, c.score), c.change);
    }
    EXPECT_EQ(PlusMinusMultipleDivide::GetIt(S::Divide), "\xC3\xB7");
    EXPECT_EQ(PlusMinusMultipleDivide::GetIt(S::Multiple), "x");
}

// `after` is the score once the gate is passed, and the two flags say which half's glass must be
// switched off by then. Only the half that was taken goes.
struct HalfCase {
    const char* what;
    float side;  // where the ball is steered before the gate
    int after;
    bool leftGone, rightGone;
};

class GateHalf : public PieceRun, public testing::WithParamInterface<HalfCase> {};

TEST_P(GateHalf, PlusAndMinusOperandsAreRaisedAndTheBallTakesTheHalfOnItsSideOnce) {
    const HalfCase& c = GetParam();
    Build(5);
    Run();
    // The 30 frames give the ball time to move over before the gate is placed, so its side is
    // settled when it arrives.
    Running().targetSidePos = c.side;
    backend.RunFrames(30);
    PlusMinusMultipleDivide* gate = ArithmeticGate(S::Plus, 3, S::Multiple, 2, At(8.f));
    // Lets the gate start up before its labels and operands are read.
    backend.Step();
    EXPECT_EQ(gate->leftText->text, "+8");
    EXPECT_EQ(gate->rightText->text, "x2");
    EXPECT_EQ(gate->leftScore, 8);
    // Green helps: both halves here.
    EXPECT_GT(gate->leftRenderer->material->color.g, gate->leftRenderer->material->color.r);
    backend.RunUntil([&] { return gate->isTrigger; }, 120);
    // Ten frames more after the contact: a half applied a second time would show in the score.
    backend.RunFrames(10);
    EXPECT_EQ(Ball().Score, c.after);
    EXPECT_EQ(!gate->leftGlass->ActiveSelf(), c.leftGone);
    EXPECT_EQ(!gate->rightGlass->ActiveSelf(), c.rightGone);
}

// Both start from 5. The right half doubles it to 10, the left adds the raised 8 and gives 13. A
// ball exactly on the centre line counts as right.
INSTANTIATE_TEST_SUITE_P(Sides, GateHalf,
                         testing::Values(HalfCase{"on the centre line: the right half", 0.f, 10, false, true},
                                         HalfCase{"left: the raised plus", -2.f, 13, true, false}));

TEST_F(PieceRun, AMultiplyingGateAtZeroLeavesZeroAndRaisesTheZeroScore) {
    Build(1);
    // Far ahead, and the run is never started, so the score changes only through the direct Handle
    // calls below.
    PlusMinusMultipleDivide* gate = ArithmeticGate(S::Multiple, 3, S::Multiple, 3, At(60.f));
    backend.Step();
    SetScore(0);
    // SetScore(0) may itself report a zero score, so the count starts again here and the 1 below
    // belongs to the gate alone.
    zeroReports = 0;
    // Three times zero is a change of zero, yet the event must still be raised.
    gate->Handle(S::Multiple, 3);
    EXPECT_EQ(Ball().Score, 0);
    EXPECT_EQ(zeroReports, 1);
    SetScore(9);
    // 9 by 2 is 4 with 1 left over, so 5 remains.
    gate->Handle(S::Divide, 2);
    EXPECT_EQ(Ball().Score, 5);
}

// --- glass and fading ---------------------------------------------------------------------------

TEST_F(PieceRun, GlassBreaksOnTheBallAndFadesInByDistance) {
    Build();
    // Without a configuration curve the fade is linear: full up to 25, gone 75 further.
    struct FadeCase {
        float distance, alpha;
    };
    // At 62.5 the pane is 37.5 past the start of the fade, half of 75, so alpha is 0.5. At 200 the
    // line would run below zero, and the alpha must stop at 0.
    for (const FadeCase& c : {FadeCase{10.f, 1.f}, FadeCase{62.5f, 0.5f}, FadeCase{100.f, 0.f}, FadeCase{200.f, 0.f}}) {
        SCOPED_TRACE(testing::Message() << "at " << c.distance);
        MapObject* pane = Place(T::khung_kinh, BallNode()->Position() + pf::Vec3(0.f, 0.f, c.distance));
        backend.Step();
        const Glass* glass = Behaviour<Glass>(pane);
        ASSERT_NE(glass, nullptr);
        // The glass is see-through even when fully faded in, so the fade scales kDefaultAlpha and
        // not 1.
        EXPECT_NEAR(Alpha(glass->glassRenderere), c.alpha * Glass::kDefaultAlpha, 1e-4f);
        pf::Destroy(pane->Owner());
        // Lets the destroy take effect before the next pane is placed.
        backend.Step();
    }
    const int before = Ball().Score;
    // A Ref turns false once its object is destroyed, which a plain pointer could not tell.
    const pf::Ref<MapObject> pane(Place(T::khung_kinh, At()));
    backend.RunFrames(3);
    EXPECT_FALSE(pane) << "broken";
    EXPECT_EQ(Ball().Score, before);
}

TEST_F(PieceRun, GatesAndPadsFadeTheirLabelsAndGlassByTheirOwnOffsets) {
    Build();
    // 50 units away: the arithmetic gate (offset 25) is a third of the way out, the enemy-ball
    // gate (offset 50) fully in, the speed zone (offset 35) at four fifths.
    PlusMinusMultipleDivide* gate = ArithmeticGate(S::Plus, 1, S::Minus, 1, At(50.f));
    GateData gateData;
    gateData.position = At(50.f);
    const EnemyGateLook enemyLook = BuildEnemyGateLook(nullptr, gateData);
    Gate::AddTo(enemyLook);
    // Four units to the side of the gates, so its distance is slightly over 50 and is measured
    // below instead of assumed.
    MapObject* zone = Place(T::speed, At(50.f) + pf::Vec3(4.f, 0.f, 0.f));
    backend.Step();
    // 50 is 25 past the gate's offset, a third of the 75 it takes to fade, which leaves about
    // 0.667.
    const float gateFade = 1.f - 25.f / 75.f;
    EXPECT_NEAR(gate->alpha, gateFade, 1e-3f);
    EXPECT_NEAR(Alpha(gate->leftRenderer), gateFade * gate->defaultAlpha, 1e-3f);
    EXPECT_NEAR(gate->leftText->color.a, gateFade, 1e-3f);
    EXPECT_NEAR(Alpha(enemyLook.glass), Gate::kDefaultAlpha, 1e-3f);
    const float zoneDistance = glm::distance(zone->GetTransform()->Position(), BallNode()->Position());
    EXPECT_NEAR(Behaviour<SpeedUpZone>(zone)->text->color.a, 1.f - (zoneDistance - 35.f) / 75.f, 1e-3f);
}

// --- enemy-ball gates ---------------------------------------------------------------------------

TEST_F(PieceRun, AnEnemyBallRollingIntoAnEnemyGateShrinksAwayAndThePlayerPassesIt) {
    Build();
    // Six units to the side and with the player's run not started, so only the enemy ball can
    // reach this gate.
    const pf::Vec3 from(6.f, 0.f, 40.f);
    EnemyBalls* enemy = Enemy(3, from, {{from + pf::Vec3(0.f, 0.f, 10.f), from + pf::Vec3(0.f, 0.f, 3.f), from + pf::Vec3(0.f, 0.f, 7.f)}});
    const pf::Ref<EnemyBalls> ref(enemy);
    GateData data;
    data.position = from + pf::Vec3(0.f, 0.f, 2.f);
    Gate::AddTo(BuildEnemyGateLook(nullptr, data));
    backend.Step();
    // Set after the Step that starts the ball up. Raising the time scale by hand stands in for the
    // waking trigger, and the path leads through the gate 2 units on.
    enemy->runSpeed = 8.f;
    enemy->curPath.SetTimeScale(5.f);
    backend.RunUntil([&] { return enemy->isShrinking; }, 120);
    ASSERT_TRUE(enemy->isShrinking);
    EXPECT_FALSE(enemy->curPath.IsActive()) << "its run ended at the gate";
    // The shrink takes kShrinkSeconds; the two extra frames leave room for the removal after it.
    backend.RunFrames(Frames(Gate::kShrinkSeconds) + 2);
    EXPECT_FALSE(ref) << "gone once shrunk";

    // The player's ball goes through one untouched.
    const int before = Ball().Score;
    data.position = At();
    Gate::AddTo(BuildEnemyGateLook(nullptr, data));
    backend.RunFrames(3);
    EXPECT_EQ(Ball().Score, before);
}

// --- bumpers and damaging obstacles ---------------------------------------------------------------

TEST_F(PieceRun, ABumperCostsOnePointLiftsTheBallAndLowersItOnceItIsPast) {
    Build();
    Run();
    bool slowed = false;
    // The assignment does two jobs: it records that the bumper asked, and its value answers yes,
    // so the slow-down checked below must follow.
    RunnerLinks::isSlowDownOnBumper = [&] { return slowed = true; };
    MapObject* piece = Place(T::Bumper, At(3.f));
    const Bumper* bumper = Behaviour<Bumper>(piece);
    backend.RunUntil([&] { return bumper->isEnterTrigger; }, 60);
    EXPECT_EQ(Ball().Score, 4);
    EXPECT_TRUE(Ball().isBumped);
    EXPECT_TRUE(slowed);
    EXPECT_TRUE(Running().isSlowDown);
    // Leaving the bumper lowers the ball but costs nothing more, so the score is still 4
    // afterwards.
    backend.RunUntil([&] { return bumper->isExitTrigger; }, 120);
    EXPECT_FALSE(Ball().isBumped);
    EXPECT_EQ(Ball().Score, 4);
}

TEST_F(PieceRun, DuringAPowerBoostBumpersAndObstaclesAreSmashedForFree) {
    Build(5);
    Run();
    Data().boostLevel = 3;
    Running().PowerBoost();
    GameManager::Ins()->IsObstacleOneShot = true;  // a boost clears it, but smashing comes first
    for (const T type : {T::Bumper, T::Ban_le, T::Chuy_gai}) {
        SCOPED_TRACE(std::string(ToString(type)));
        // The Ref tells a smashed piece, which is switched off but still exists, from a destroyed
        // one. The check on it must stop the test, because the next line goes through it.
        const pf::Ref<MapObject> piece(Place(type, At(2.f)));
        backend.RunFrames(20);
        ASSERT_TRUE(piece);
        EXPECT_FALSE(piece->Owner()->ActiveSelf()) << "smashed";
        // Unchanged, where a bumper would otherwise take 1 and an obstacle 3.
        EXPECT_EQ(Ball().Score, 5);
        EXPECT_FALSE(Running().isEndGame);
    }
}

TEST_F(PieceRun, EachTouchOfADamagingObstacleCostsThreeAndThrowsTheBallBack) {
    Build(10);
    Run();
    MapObject* post = Place(T::tru_can_static, At(2.f));
    // Waits for any drop and then checks the exact score, so a hit that cost 6 at once would fail.
    // From 10 the two touches give 7 and then 4.
    backend.RunUntil([&] { return Ball().Score < 10; }, 60);
    EXPECT_EQ(Ball().Score, 7);
    EXPECT_TRUE(Running().isKnockingBack);
    EXPECT_TRUE(post->Owner()->ActiveSelf()) << "it stays";
    // Thrown back and rolling on again, the ball meets it a second time: no once-only flag.
    backend.RunUntil([&] { return Ball().Score < 7; }, 240);
    EXPECT_EQ(Ball().Score, 4);
}

TEST_F(PieceRun, TheMovingObstacleAndTheTrapsHitLikeAnyDamagingObstacle) {
    Build(10);
    // Nothing is hit in this test. It checks that the templates carry the right parts; what a
    // DamageObstacle does on contact is covered by the test above.
    EXPECT_NE(Behaviour<MovingTurd>(Place(T::tru_can_dynamic, At(100.f))), nullptr);
    for (const T trap : {T::Trap_Riu_Vang, T::Trap_Thanh_Xoay_Ngang}) {
        MapObject* piece = Place(trap, At(120.f));
        std::vector<DamageObstacle*> parts;
        piece->Owner()->GetComponentsInChildren<DamageObstacle>(parts, true);
        // Must stop the test on failure, since front() on an empty list is undefined.
        ASSERT_EQ(parts.size(), 1u) << ToString(trap);
        EXPECT_EQ(parts.front()->Owner()->Name(), "Hit");
    }
}

// --- jump pads and speed zones ------------------------------------------------------------------

TEST_F(PieceRun, AJumpPadJumpsTheBallOnceWithItsRecordsValues) {
    Build();
    Run();
    // The pad must take these values from its record, as the checks after the contact show.
    MapObjectData record;
    record.destHeight = 0.f;
    record.jumpForce = 3.f;
    record.jumpTime = 0.8f;
    MapObject* piece = Place(T::jump, At(2.f), record);
    const JumpPad* pad = Behaviour<JumpPad>(piece);
    backend.RunUntil([&] { return pad->isTrigger; }, 60);
    EXPECT_FLOAT_EQ(pad->jumpForce, 3.f);
    EXPECT_FLOAT_EQ(pad->jumpTime, 0.8f);
    // 0.4 is half of the 0.8 the jump lasts, so the ball should be near its highest point. With
    // the 0.5 below the total is 0.9, past the landing.
    backend.RunFrames(ScaledFrames(0.4f));
    EXPECT_GT(player->ballHeightControl->LocalPosition().y, 1.5f) << "in the air";
    backend.RunFrames(ScaledFrames(0.5f));
    EXPECT_NEAR(player->ballHeightControl->LocalPosition().y, 0.f, 1e-3f) << "landed";
}

TEST_F(PieceRun, ASpeedZoneSpeedsTheRunUpForItsDurationOnce) {
    Build();
    Run();
    MapObjectData record;
    record.duration = 1.f;
    MapObject* piece = Place(T::speed, At(3.f), record);
    const SpeedUpZone* zone = Behaviour<SpeedUpZone>(piece);
    backend.RunUntil([&] { return zone->isTrigger; }, 60);
    EXPECT_FLOAT_EQ(zone->duration, 1.f);
    EXPECT_TRUE(Running().curSpeedupTween.IsActive());
    // Halfway through the duration of 1, when the multiplier must be clearly raised.
    backend.RunFrames(ScaledFrames(0.5f));
    EXPECT_GT(Running().RunMultiplier(), 1.2f);
    // Comes to 1.82 since the contact, well past the duration, when the multiplier must be exactly
    // 1 again and not merely close to it.
    backend.RunFrames(ScaledFrames(0.6f + 0.72f) + 2);
    EXPECT_FLOAT_EQ(Running().RunMultiplier(), 1.f);
}

// --- traps --------------------------------------------------------------------------------------

TEST(Traps, TheAxeSwingsBackAndForthAndTheBarTurnsOnceEveryTenOverSpeed) {
    struct AxeCase {
        float t, speed, amplitude, angle;
    };
    // One swing from side to side takes 10 / speed seconds: at speed 10 the axe goes from -35 to
    // 35 in one second and is back at two. It eases at both ends: a quarter of the way through it
    // has covered 4 * 0.25^3 = 0.0625 of the 70 degrees. A speed of zero or less gives angle 0, so
    // there is no division by zero.
    for (const AxeCase& c : {AxeCase{0.f, 10.f, 35.f, -35.f}, AxeCase{0.5f, 10.f, 35.f, 0.f}, AxeCase{1.f, 10.f, 35.f, 35.f},
                             AxeCase{1.5f, 10.f, 35.f, 0.f}, AxeCase{2.f, 10.f, 35.f, -35.f}, AxeCase{0.25f, 10.f, 35.f, -35.f + 70.f * 0.0625f},
                             AxeCase{1.f, 5.f, 20.f, 0.f}, AxeCase{3.f, 0.f, 35.f, 0.f}, AxeCase{3.f, -2.f, 35.f, 0.f}}) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " speed " << c.speed);
        EXPECT_NEAR(TrapRiuVang::Angle(c.t, c.speed, c.amplitude), c.angle, 1e-3f);
    }
    struct BarCase {
        float t, speed, angle;
    };
    // A full turn takes 10 / speed seconds and runs negative. At speed 10, 1.5 seconds make -540
    // degrees, which wraps to -180. At speed 5 a turn takes two seconds, so half a second gives
    // -90.
    for (const BarCase& c : {BarCase{0.f, 10.f, 0.f}, BarCase{0.25f, 10.f, -90.f}, BarCase{1.5f, 10.f, -180.f},
                             BarCase{0.5f, 5.f, -90.f}, BarCase{2.f, 0.f, 0.f}}) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " speed " << c.speed);
        EXPECT_NEAR(TrapThanhXoayNgang::Angle(c.t, c.speed), c.angle, 1e-3f);
    }
}

TEST_F(PieceRun, TrapsMoveWhileTheBallIsNearAndStandStillFarAway) {
    Build();
    MapObjectData record;
    record.speed = 10.f;
    MapObject* near = Place(T::Trap_Thanh_Xoay_Ngang, At(40.f) + pf::Vec3(2.7f, 0.f, 0.f), record);
    // Beyond the range by 40, with the same record as the near one, so distance is what keeps it
    // still.
    MapObject* far = Place(T::Trap_Thanh_Xoay_Ngang, At(NearbyPieces::kRange + 40.f), record);
    backend.RunFrames(ScaledFrames(0.25f));
    const auto turn = [](MapObject* piece) { return piece->GetTransform()->Find("Rotor")->LocalEuler().y; };
    // Compared by size only, because the bar turns in the negative direction.
    EXPECT_GT(std::abs(turn(near)), 20.f) << "turning";
    EXPECT_NEAR(turn(far), 0.f, 1e-3f) << "nobody can see it";
    // The far trap counts as well, although it does not move.
    EXPECT_GE(NearbyPieces::Current()->Count(), 2u);
}

// The pieces around the ball are looked up again when one joins later, in a cell of its own.
TEST_F(PieceRun, ATrapPlacedLaterInACellOfItsOwnMovesToo) {
    Build();
    MapObjectData record;
    record.speed = 10.f;
    Place(T::Trap_Thanh_Xoay_Ngang, At(20.f), record);
    // Gives the pieces around the ball time to be looked up before the second trap exists.
    backend.RunFrames(3);
    // One and a half cells to the side is more than a cell's width, so it cannot share a cell with
    // the first trap.
    MapObject* aside = Place(T::Trap_Thanh_Xoay_Ngang, At(20.f) + pf::Vec3(1.5f * NearbyPieces::kCell, 0.f, 0.f), record);
    backend.RunFrames(ScaledFrames(0.25f));
    EXPECT_GT(std::abs(aside->GetTransform()->Find("Rotor")->LocalEuler().y), 20.f);
}

// --- enemy balls ----------------------------------------------------------------------------------

TEST_F(PieceRun, AnEnemyBallIsGreenWhenBeatableAndPulsesWhenThatChanges) {
    Build(4);
    EnemyBalls* enemy = Enemy(5, At(30.f) + pf::Vec3(3.f, 0.f, 0.f));
    // Lets the ball start up and take its first colour: 5 against the player's 4 is out of reach,
    // so red.
    backend.Step();
    EXPECT_EQ(enemy->renderer->material, enemy->redMat);
    EXPECT_FALSE(enemy->settle);
    EXPECT_EQ(enemy->ballDisplayUI->levelText->text, "5");
    // An equal score is enough to beat it. The colour changes with the score event itself, without
    // waiting for a frame.
    SetScore(5);
    EXPECT_EQ(enemy->renderer->material, enemy->greenMat);
    EXPECT_TRUE(enemy->curBounceTween.IsActive());
    EXPECT_TRUE(enemy->settle);
    backend.RunFrames(Frames(0.2f));
    EXPECT_GT(enemy->modelPivot->LocalScale().x, enemy->rootScale * 1.05f) << "pulsing";
    // 0.5 seconds after the change in all, by which time the pulse must be over and the scale
    // exactly restored.
    backend.RunFrames(Frames(0.3f));
    EXPECT_NEAR(enemy->modelPivot->LocalScale().x, enemy->rootScale, 1e-5f) << "back to its size";
    SetScore(4);
    EXPECT_EQ(enemy->renderer->material, enemy->redMat);
    EXPECT_TRUE(enemy->curBounceTween.IsActive());
    EXPECT_FALSE(enemy->settle);
}

TEST_F(PieceRun, AnEnemyAtTheStartingScoreIsGreenAndPulsesAgainOnTheNextBeatableChange) {
    Build(5);
    EnemyBalls* enemy = Enemy(5, At(30.f) + pf::Vec3(3.f, 0.f, 0.f));
    backend.Step();
    EXPECT_EQ(enemy->renderer->material, enemy->greenMat);
    EXPECT_FALSE(enemy->settle) << "the start-up leaves it unsettled";
    // Leaves time for anything moving at start-up to finish, so a tween active below comes from
    // the score change.
    backend.RunFrames(Frames(0.5f));
    // The ball was green already at 5, but `settle` was still false, so the first score change
    // that finds it beatable makes it pulse.
    SetScore(6);
    EXPECT_TRUE(enemy->curBounceTween.IsActive());
    EXPECT_TRUE(enemy->settle);
}

TEST_F(PieceRun, AnEnemyWaitsOnItsPathUntilTheWakingTriggerTouchesIt) {
    Build(20);
    // 70 ahead is out of the waking trigger's reach while the player stands still, and the path
    // leads 20 back towards the player.
    const pf::Vec3 from = At(70.f) + pf::Vec3(2.f, 0.f, 0.f);
    EnemyBalls* enemy = Enemy(3, from, {{from + pf::Vec3(0.f, 0.f, -20.f), from + pf::Vec3(0.f, 0.f, -5.f), from + pf::Vec3(0.f, 0.f, -15.f)}});
    backend.RunFrames(Frames(1.f));
    EXPECT_FALSE(enemy->isRunning);
    EXPECT_LT(glm::distance(enemy->transform->Position(), from), 0.01f) << "practically still";
    Run();  // the waking trigger reaches 45 ahead of the running ball
    backend.RunUntil([&] { return enemy->isRunning; }, 240);
    ASSERT_TRUE(enemy->isRunning);
    EXPECT_FLOAT_EQ(enemy->curPath.TimeScale(), 1.f);
    // Measured from where the ball is once awake, so the distance checked below was covered while
    // running.
    const float z = enemy->transform->Position().z;
    backend.RunFrames(Frames(0.5f));
    EXPECT_LT(enemy->transform->Position().z, z - 0.5f) << "rolling towards the player";
}

TEST_F(PieceRun, EnemyBallsAreEatenOrThrowTheBallBackAndDestroyedOnesHearNoMoreScores) {
    Build(10);
    Run();
    // Counted before either enemy exists. The small one listens while it lives, so an equal count
    // after it is eaten shows that it stopped listening.
    const size_t listeners = PlayerBalls::playerGetScore.Count();
    // As big as the player's 10, which still counts as beatable: it is eaten and its points are
    // added, giving 20.
    const pf::Ref<EnemyBalls> small(Enemy(10, At(2.f)));
    backend.RunFrames(20);
    EXPECT_FALSE(small) << "eaten";
    EXPECT_EQ(Ball().Score, 20);
    EXPECT_EQ(PlayerBalls::playerGetScore.Count(), listeners);
    // One more than the player's 20 is enough to be too big: the touch costs three, leaving 17.
    const pf::Ref<EnemyBalls> big(Enemy(21, At(2.f)));
    backend.RunUntil([&] { return Ball().Score < 20; }, 60);
    EXPECT_EQ(Ball().Score, 17);
    EXPECT_TRUE(Running().isKnockingBack);
    EXPECT_TRUE(big) << "it stays";
}

TEST_F(PieceRun, AnEnemyPathThatIsNotInThreesIsRefusedAndTheBallStaysPut) {
    Build();
    EnemyBalls* enemy = Enemy(3, At(60.f), {});
    enemy->cubeizerPointList.clear();
    backend.Step();
    EXPECT_FALSE(enemy->curPath.IsActive()) << "no path: it stays where it is";
    EXPECT_EQ(enemy->GetPath().size(), 0u);
    // The list is flattened to three positions for each entry, so two entries give six.
    EnemyBalls* other = Enemy(3, At(60.f), {{{0, 0, 1}, {0, 0, 2}, {0, 0, 3}}, {{0, 0, 4}, {0, 0, 5}, {0, 0, 6}}});
    EXPECT_EQ(other->GetPath().size(), 6u);
}

TEST_F(PieceRun, TheMapBuildsItsEnemyBallsAndGatesFromItsRecord) {
    Build();
    auto record = std::make_shared<MapRecord>();
    RoadItem road;
    // Ten points from z = 10 to z = 100. The steps are whole numbers that a float holds exactly,
    // so the last one is not lost to rounding.
    for (float z = 10.f; z <= 100.f; z += 10.f) road.listPoint.push_back({0.f, 0.f, z});
    record->roadList = {road};
    for (const int score : {3, 40}) {
        EnemyBallData e;
        // 3 % 7 = 3 gives z = 60 and 40 % 7 = 5 gives z = 100, so both balls lie within the road's
        // length.
        e.position = {1.f, 0.f, 20.f * float(score % 7)};
        e.initScore = score;
        record->enemyBallList.push_back(e);
    }
    // Default records are enough here, as only the presence of the two gates is checked.
    record->plusMinusMultipleDivideList.push_back({});
    record->gateList.push_back({});
    const MapObjectSO so = BuildMapObjectSO();
    MapBuildSettings settings;
    // The settings keep only the address, so `so` must stay alive while the map is built from
    // them.
    settings.mapObjectSO = &so;
    MapInstance* built = pf::Instantiate(MapInstanceTemplate(record, 0, settings));
    backend.Step();
    ASSERT_EQ(built->enemyBallList.size(), 2u);
    // The built list keeps the record's order, so the second entry is the ball with 40.
    EXPECT_EQ(built->enemyBallList[1].Get()->Score, 40);
    EXPECT_NE(built->Owner()->GetComponentInChildren<PlusMinusMultipleDivide>(), nullptr);
    EXPECT_NE(built->Owner()->GetComponentInChildren<Gate>(), nullptr);
}

// --- losing -------------------------------------------------------------------------------------

struct LossCase {
    const char* what;
    int score;
    bool oneShot;
    // A plain function pointer, so the lambdas in the table cannot capture and reach the helpers
    // through the PieceRun they are given.
    void (*meet)(PieceRun&);
    LoseCause cause;
};

class LevelLoss : public PieceRun, public testing::WithParamInterface<LossCase> {};

TEST_P(LevelLoss, ALostLevelKeepsItsCause) {
    const LossCase& c = GetParam();
    Build(c.score);
    Run();
    // Set once the run is under way and before the piece is placed, so it holds at the moment of
    // contact.
    GameManager::Ins()->IsObstacleOneShot = c.oneShot;
    c.meet(*this);
    backend.RunUntil([&] { return Running().isEndGame; }, 60);
    EXPECT_TRUE(Running().isEndGame);
    // Compared by name, so a failure prints the causes as words.
    EXPECT_EQ(LoseCauseName(Running().loseCause), LoseCauseName(c.cause));
}

// The cause follows the piece and not just the score reaching zero: the orb at 1 gives Zero, but
// the bumper, which also takes the last point, gives Obstacle. At 500 an ordinary hit would leave
// 497, so only the one-shot rule can end that run. The enemy's 5 beats 2, and the three points it
// takes are more than the ball has.
INSTANTIATE_TEST_SUITE_P(
    Causes, LevelLoss,
    testing::Values(
        LossCase{"a red orb takes the last point", 1, false,
                 [](PieceRun& t) { t.Place(T::Orb_Red, t.At(2.f) + pf::Vec3(0.f, 0.6f, 0.f)); },
                 LoseCause::Zero},
        LossCase{"an obstacle takes the last points", 2, false,
                 [](PieceRun& t) { t.Place(T::Ban_le, t.At(2.f)); }, LoseCause::Obstacle},
        LossCase{"a one-shot obstacle at score 500", 500, true,
                 [](PieceRun& t) { t.Place(T::Dinh, t.At(2.f)); }, LoseCause::Obstacle},
        LossCase{"a bumper takes the last point", 1, false,
                 [](PieceRun& t) { t.Place(T::Bumper, t.At(2.f)); }, LoseCause::Obstacle},
        LossCase{"a bigger enemy ball", 2, false,
                 [](PieceRun& t) { t.Enemy(5, t.At(2.f)); }, LoseCause::Enemy}));

}  // namespace
