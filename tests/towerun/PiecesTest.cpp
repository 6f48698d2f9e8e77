// The track pieces acting through real trigger contacts while the rider runs down a straight road.
#include "TowerunFixture.h"

#include "platform/physics/BoxCollider.h"
#include "towerun/TowerunPieces.h"
#include "towerun/WallTowerun.h"

namespace {

using towertest::LevelSketch;
using towertest::TowerunScene;
using TowerunGeometry::kPitch;

// Sends the rider down a sketched road and checks what each piece does to the stack, the earnings
// and the run. Run builds the level and starts it, and RunTo then moves the rider to a z position,
// so checks placed between pieces show the effect of one piece at a time. Pieces must be added to
// the sketch before Run, because it builds from the sketch's record. The rider starts with one
// ball and, as these tests never steer, stays in the middle lane.
class Pieces : public TowerunScene {
protected:
    void Run(const LevelSketch& level) {
        Build(level.Record());
        StartRun();
    }
};

TEST_F(Pieces, LooseBallsInTheRidersLaneAreCollectedAndOthersAreNot) {
    LevelSketch level;
    level.Add(TowerunPieceType::StackBall, 20.f, 0.f);
    level.Add(TowerunPieceType::StackBall, 24.f, 0.f);
    // Lies in the lane at x 2, beside the rider's path, and must stay there.
    level.Add(TowerunPieceType::StackBall, 28.f, 2.f);
    Run(level);
    RunTo(32.f);
    // The starting ball plus the two collected; each collected ball also earns 1.
    EXPECT_EQ(Rider().Count(), 3);
    EXPECT_EQ(Earned(), 2);
}

// centre and width are the x values that the wall's collider must have.
struct WallLayout {
    WallType type;
    float centre, width;
};
class WallLayouts : public TowerunScene, public testing::WithParamInterface<WallLayout> {};

TEST_P(WallLayouts, TheColliderAndBlocksCoverTheirLanes) {
    TowerunPieceData p;
    p.type = TowerunPieceType::WallTowerun;
    p.wallType = GetParam().type;
    p.wallHeight = 3;
    // No run is needed here, as the piece is built alone and its parts are measured directly.
    pf::GameObject* go = BuildTowerunPiece(p, nullptr);
    const auto* box = go->GetComponent<pf::BoxCollider>();
    EXPECT_NEAR(box->Center().x, GetParam().centre, 1e-5f);
    EXPECT_NEAR(box->Size().x, GetParam().width, 1e-5f);
    EXPECT_NEAR(box->Size().y, 3.f * kPitch, 1e-4f);
    // The wall stands on its base, so the centre of three rows is at half their height, 1.5
    // pitches.
    EXPECT_NEAR(box->Center().y, 1.5f * kPitch, 1e-4f);
    int blocks = 0;
    for (pf::Transform* child : go->GetTransform()->Children())
        if (child->Owner()->Name() == "WallBlock") {
            // The blocks must come in order from the bottom up: the first at 0, the next one pitch
            // higher. There is one block for each row, however many lanes the wall covers.
            EXPECT_NEAR(child->LocalPosition().y, float(blocks) * kPitch, 1e-4f);
            EXPECT_NEAR(child->LocalPosition().x, GetParam().centre, 1e-5f);
            ++blocks;
        }
    EXPECT_EQ(blocks, 3);
}

// A lane is 2 wide, with centres at -2, 0 and 2. TwoLeft covers the left and middle lanes, x -3 to
// 1, which gives centre -1 and width 4.
INSTANTIATE_TEST_SUITE_P(Types, WallLayouts,
                         testing::Values(WallLayout{WallType::Three, 0.f, 6.f}, WallLayout{WallType::TwoLeft, -1.f, 4.f},
                                         WallLayout{WallType::TwoRight, 1.f, 4.f}, WallLayout{WallType::OneLeft, -2.f, 2.f},
                                         WallLayout{WallType::OneMiddle, 0.f, 2.f}, WallLayout{WallType::OneRight, 2.f, 2.f}));

TEST_F(Pieces, AWallOfThreeWithoutBallLostTakesThreeAndWithBallLostOneTakesOne) {
    LevelSketch level;
    // Five balls from z 10 to 20 bring the stack to 6 before the first wall.
    for (int i = 0; i < 5; ++i) level.Add(TowerunPieceType::StackBall, 10.f + 2.5f * float(i));
    auto& a = level.Add(TowerunPieceType::WallTowerun, 40.f);
    a.wallHeight = 3;
    auto& b = level.Add(TowerunPieceType::WallTowerun, 60.f);
    b.wallHeight = 3;
    // The wall takes ballLost balls when that is set and its height in balls when it is not. The
    // stack goes from 6 to 3 at the first wall and to 2 here, although this wall is as high as the
    // stack that meets it.
    b.ballLost = 1;
    Run(level);
    RunTo(45.f);
    EXPECT_EQ(Rider().Count(), 3);
    RunTo(65.f);
    EXPECT_EQ(Rider().Count(), 2);
    EXPECT_FALSE(Rider().isLost);
}

TEST_F(Pieces, AWallBesideTheRidersLaneIsPassed) {
    LevelSketch level;
    // Covers x -3 to -1, so the middle lane stays free.
    level.Add(TowerunPieceType::WallTowerun, 30.f).wallType = WallType::OneLeft;
    level.Add(TowerunPieceType::WallTowerun, 40.f).wallType = WallType::TwoRight;  // x -1 .. 3: the middle too
    Run(level);
    RunTo(35.f);
    EXPECT_FALSE(Rider().isLost);
    RunTo(45.f);
    EXPECT_TRUE(Rider().isLost);
}

TEST_F(Pieces, ALevelIsLostWhenAWallIsAsHighAsTheStack) {
    LevelSketch level;
    level.Add(TowerunPieceType::StackBall, 15.f);
    // The stack is 2 as well, so passing a wall takes at least one ball more than its height.
    level.Add(TowerunPieceType::WallTowerun, 30.f).wallHeight = 2;
    Run(level);
    RunTo(40.f);
    EXPECT_TRUE(Rider().isLost);
    // The lose screen opens after a delay, which is over by now.
    Seconds(2.1f);
    EXPECT_TRUE(LoseOpen());
}

TEST_F(Pieces, LavaMeltsWhileTheRiderIsInItAndAPitSwallowsBalls) {
    LevelSketch level;
    // Six balls from z 8 to 18 and the starting one make the 7 asserted below.
    for (int i = 0; i < 6; ++i) level.Add(TowerunPieceType::StackBall, 8.f + 2.f * float(i));
    auto& lava = level.Add(TowerunPieceType::LavarPool, 35.f);
    lava.meltDuration = 0.25f;
    lava.length = 6.f;
    auto& pit = level.Add(TowerunPieceType::TheDeep, 60.f);
    pit.fallDuration = 0.5f;
    pit.length = 4.f;
    Run(level);
    RunTo(30.f);
    const int before = Rider().Count();
    ASSERT_EQ(before, 7);
    RunTo(45.f);
    const int afterLava = Rider().Count();
    EXPECT_LT(afterLava, before);
    // By the pool rule of (length + 1) / 15 the rider is in the lava for about 0.47 seconds, close
    // to two melts of 0.25. The check allows from one to three, as the exact number depends on the
    // steps in which contacts begin and end.
    EXPECT_GE(afterLava, before - 3);
    RunTo(70.f);
    Seconds(0.1f);
    EXPECT_LT(Rider().Count(), afterLava);
    EXPECT_FALSE(Rider().isLost);
}

TEST_F(Pieces, APoolOrPitOfZeroDurationIsIgnored) {
    LevelSketch level;
    level.Add(TowerunPieceType::LavarPool, 30.f).meltDuration = 0.f;
    level.Add(TowerunPieceType::TheDeep, 45.f).fallDuration = 0.f;
    Run(level);
    RunTo(55.f);
    EXPECT_FALSE(Rider().isLost);
    // The rider has nothing but the starting ball, so even a single loss would show.
    EXPECT_EQ(Rider().Count(), 1);
}

TEST_F(Pieces, AJumpPadCarriesTheStackOverAWallThatWouldEndTheRun) {
    LevelSketch level;
    auto& pad = level.Add(TowerunPieceType::JumpPadTowerun, 30.f);
    // Wider than the three lanes together, which span 6, so the rider cannot miss it.
    pad.width = 7.f;
    pad.length = 2.f;
    // The stack is a single ball against a height of 4, so the run survives only if the rider is
    // in the air here.
    level.Add(TowerunPieceType::WallTowerun, 35.f).wallHeight = 4;
    Run(level);
    RunTo(45.f);
    EXPECT_FALSE(Rider().isLost);
}

TEST_F(Pieces, AnIceBoxGivesTwoBalls) {
    LevelSketch level;
    level.Add(TowerunPieceType::IceBox, 30.f);
    Run(level);
    RunTo(35.f);
    // The balls from the box need a moment to join the stack.
    Seconds(0.2f);
    EXPECT_EQ(Rider().Count(), 3);
    EXPECT_EQ(Earned(), 2);
}

TEST_F(Pieces, ACoinOnTheRoadPaysTwoAndFliesFourToSixUpBeforeItHides) {
    LevelSketch level;
    level.Add(TowerunPieceType::MoneyOnRoad, 30.f);
    Run(level);
    pf::GameObject* coin = nullptr;
    for (auto* c : engine.FindObjectsOfType<MoneyOnRoad>()) coin = c->Owner();
    ASSERT_NE(coin, nullptr);
    // Taken before the run moves, as the rise is measured from the resting height.
    const float y0 = coin->GetTransform()->Position().y;
    RunTo(31.f);
    EXPECT_EQ(Earned(), 2);
    Seconds(0.45f);
    const float risen = coin->GetTransform()->Position().y - y0;
    // The coin may still be on its way up at this moment, so the lower bound is a little under 4.
    EXPECT_GE(risen, 3.5f);
    EXPECT_LE(risen, 6.f);
    Seconds(0.1f);
    EXPECT_FALSE(coin->ActiveSelf());
    // The coin has paid on contact, and hiding it must not pay again.
    EXPECT_EQ(Earned(), 2);
}

TEST_F(Pieces, ARaisedRoadIsClimbedWithTheStepWallAndLeftAtItsEnd) {
    LevelSketch level;
    for (int i = 0; i < 3; ++i) level.Add(TowerunPieceType::StackBall, 10.f + 3.f * float(i));
    auto& step = level.Add(TowerunPieceType::WallTowerun, 30.f);
    // A step wall takes its ballLost balls and lifts the rider by its height. Of the 4 balls 2 are
    // left, and the rider is at height 2.
    step.isHighRoad = true;
    step.wallHeight = 2;
    step.ballLost = 2;
    level.Add(TowerunPieceType::StackBall, 40.f, 0.f, 2);
    level.Add(TowerunPieceType::EndHighRoad, 55.f, 0.f, 2).fallHeight = 2;
    // The stretch must start at the step wall's z and end at the EndHighRoad's z, with the same
    // height as both.
    level.highRoads.push_back({30.f, 55.f, 2});
    Run(level);
    RunTo(35.f);
    EXPECT_EQ(Rider().currentHeight, 2);
    EXPECT_EQ(Rider().Count(), 2);
    RunTo(45.f);
    EXPECT_EQ(Rider().Count(), 3);  // the ball on the raised road is met at its height
    RunTo(60.f);
    // Leaves time for the drop back to the ground after the raised part ends.
    Seconds(0.5f);
    EXPECT_EQ(Rider().currentHeight, 0);
    EXPECT_FALSE(Rider().isLost);
}

TEST_F(Pieces, EachSpinningWallTheRiderMeetsTakesOneBall) {
    LevelSketch level;
    // These two and the starting ball make 3, enough to lose one to each arm and still have one
    // left.
    level.Add(TowerunPieceType::StackBall, 10.f);
    level.Add(TowerunPieceType::StackBall, 13.f);
    auto& spin = level.Add(TowerunPieceType::SpinCircle, 30.f);
    spin.radius = 2.5f;
    spin.spinDuration = 100.f;  // barely turning: one arm across the road, one along it
    Run(level);
    RunTo(34.f);
    EXPECT_EQ(Rider().Count(), 1);  // the middle lane meets both arms
    EXPECT_FALSE(Rider().isLost);
}

TEST_F(Pieces, TheEndOfTheRoadCashesTheStackInAndOpensTheEndScreen) {
    LevelSketch level;
    level.length = 60.f;
    level.Add(TowerunPieceType::StackBall, 20.f);
    Run(level);
    // The wait has a limit and its result is not used here; the assertion after it fails if the
    // bonus state was never reached.
    backend.RunUntil([&] { return Player().currentState == Player().bonusStateTowerun.get(); }, 60 * 20);
    ASSERT_EQ(Player().currentState, Player().bonusStateTowerun.get());
    EXPECT_TRUE(PlayerInput::isInputLock);
    Seconds(3.5f);
    EXPECT_EQ(Rider().Count(), 0);
    EXPECT_EQ(Earned(), 1 + 1 + 2);  // the ball collected, then 1 + 2 cashed in
    // Exactly 1, so opening the end screen twice would fail as well.
    EXPECT_EQ(UIManager::Ins()->GetUICanvas<towertest::CountingScreen>(UICanvasID::EndGameTowerun)->opened, 1);
}

}  // namespace
