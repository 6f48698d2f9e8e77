// The stack rules of the Towerun rider: collecting, walls and raised roads, lava, pits, jumps,
// ice boxes, the loss (once, however many pieces empty the stack) and the cash-in at the finish.
#include "TowerunFixture.h"

#include "platform/core/Log.h"
#include "towerun/CameraManager.h"
#include "towerun/TowerunFollowCamera.h"

namespace {

using towertest::CountingScreen;
using towertest::LevelSketch;
using towertest::TowerunScene;
using TowerunGeometry::kPitch;

// Each test starts from a straight road without pieces and a rider standing on one ball. The run
// is not started, so tests call the rider's methods directly instead of riding into pieces.
class Stack : public TowerunScene {
protected:
    void SetUp() override { Build(LevelSketch{}.Record()); }
};

// The rider stands at ball count × kPitch. The list runs from the top ball at the front to the
// bottom ball at the back, so a collected ball is appended and the others move up one pitch.
TEST_F(Stack, ACollectedBallSlidesInAtTheBottomAndLiftsTheStackInAFifthOfASecond) {
    ASSERT_EQ(Rider().Count(), 1);
    EXPECT_NEAR(CharacterY(), kPitch, 1e-4f);
    StackBall* ball = StackBall::Create(nullptr, true);
    Rider().OnRiderCollectBall(ball);
    ASSERT_EQ(Rider().Count(), 2);
    EXPECT_EQ(Rider().stackBallList.back(), ball);
    // Halfway through the 0.2 s slide the rider must be between one and two pitches; at 0.25 s it
    // has arrived.
    Seconds(0.1f);
    EXPECT_GT(CharacterY(), kPitch);
    EXPECT_LT(CharacterY(), 2.f * kPitch);
    Seconds(0.15f);
    EXPECT_NEAR(CharacterY(), 2.f * kPitch, 1e-4f);
    EXPECT_NEAR(BallY(0), kPitch, 1e-4f);  // the old ball is on top now
    EXPECT_NEAR(BallY(1), 0.f, 1e-4f);
}

// The checked angles fit 60 degrees for one ball plus 2 for each further one: 60 + 4 × 2 = 68 for
// five, 60 + 9 × 2 = 78 for ten. The camera target sits at half the stack's height, 2.5 pitches
// for five balls.
TEST_F(Stack, FiveBallsWidenTheViewTo68DegreesAndRaiseTheCameraTargetToTheMiddle) {
    StackOf(5);
    Seconds(1.1f);
    EXPECT_NEAR(CameraManager::Instance.Get()->followVC->fieldOfView, 68.f, 1e-3f);
    EXPECT_NEAR(Rider().cameraTarget->LocalPosition().y, 2.5f * kPitch, 1e-3f);
    EXPECT_FLOAT_EQ(CameraManager::FieldOfViewFor(1), 60.f);
    EXPECT_FLOAT_EQ(CameraManager::FieldOfViewFor(10), 78.f);
}

// A stack of `stack` balls meets a wall that takes `lost` of them; `loses` is expected whenever
// `lost` is at least `stack`.
struct WallCase {
    int stack, lost;
    bool loses;
};
class Walls : public Stack, public testing::WithParamInterface<WallCase> {};

TEST_P(Walls, AWallTakesBallsFromTheBottomOrLosesWhenItIsAsHighAsTheStack) {
    const WallCase c = GetParam();
    StackOf(c.stack);
    // Kept to prove that the balls come off the bottom: the top ball must still be at the front
    // afterwards.
    StackBall* top = Rider().stackBallList.front();
    Rider().OnRiderCollideWithWall(c.lost, 3, false);
    EXPECT_EQ(Rider().isLost, c.loses);
    if (c.loses) {
        EXPECT_EQ(Rider().Count(), c.stack);  // nothing is taken off: the run simply ends
        return;
    }
    EXPECT_EQ(Rider().Count(), c.stack - c.lost);
    EXPECT_EQ(Rider().stackBallList.front(), top);
    // The drop takes up to 0.2 s per lost ball, plus a small margin. Losing 2 of 3 waits 0.45 s
    // and ends at one pitch.
    Seconds(0.2f * float(c.lost) + 0.05f);
    EXPECT_NEAR(CharacterY(), float(c.stack - c.lost) * kPitch, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Walls,
                         testing::Values(WallCase{3, 3, true}, WallCase{3, 2, false}, WallCase{3, 4, true},
                                         WallCase{4, 1, false}, WallCase{1, 1, true}));

// Taking 2 of 3 balls onto a road 2 pitches high leaves 1 ball on top of it: 2 + 1 = 3 pitches,
// the same height as before. The sensor rises by the same 2 pitches.
TEST_F(Stack, AStepUpKeepsTheRiderAtItsHeightAndTheRaisedRoadsEndDropsItBack) {
    StackOf(3);
    const float worldBefore = Rider().riderTransform->Position().y;
    Rider().OnRiderCollideWithWall(2, 2, true);
    Seconds(0.5f);
    EXPECT_EQ(Rider().Count(), 1);
    EXPECT_EQ(Rider().currentHeight, 2);
    EXPECT_NEAR(Rider().riderTransform->Position().y, worldBefore, 1e-4f);
    EXPECT_NEAR(Rider().sensorTransform->LocalPosition().y, 2.f * kPitch, 1e-4f);

    Rider().FallOffHighRoad(2);
    EXPECT_TRUE(Rider().isJumping);
    // This wall would end the run for a stack of one, so an unlost run shows that walls are
    // skipped while the rider drops.
    Rider().OnRiderCollideWithWall(1, 1, false);  // ignored during the drop
    EXPECT_EQ(Rider().Count(), 1);
    EXPECT_FALSE(Rider().isLost);
    Seconds(0.45f);
    EXPECT_FALSE(Rider().isJumping);
    EXPECT_EQ(Rider().currentHeight, 0);
    EXPECT_NEAR(CharacterY(), kPitch, 1e-4f);
}

struct LavaCase {
    float inPool;  // seconds in the pool
    int lost;
};
class Lava : public Stack, public testing::WithParamInterface<LavaCase> {};

// One ball melts per second here. Leaving after 0.44 s costs nothing, and 0.56 s is past half and
// costs one. At 1.2 s one has melted and the next is only 0.2 s in, so one is lost; at 1.6 s the
// second is past half and goes too.
TEST_P(Lava, LeavingWithMoreThanHalfOfTheNextBallSunkMeltsItToo) {
    StackOf(5);
    Rider().StartMelting(1.f);
    Seconds(GetParam().inPool);
    Rider().StopMelting();
    EXPECT_EQ(Rider().Count(), 5 - GetParam().lost);
    EXPECT_FALSE(Rider().isMelting);
    Seconds(0.3f);
    EXPECT_NEAR(CharacterY(), float(Rider().Count()) * kPitch, 1e-3f);  // back on whole pitches
}

// Physics steps are 0.02 s: the counter passes half of 1 s after 26 steps, a ball after 51.
INSTANTIATE_TEST_SUITE_P(Times, Lava,
                         testing::Values(LavaCase{0.44f, 0}, LavaCase{0.56f, 1}, LavaCase{1.2f, 1}, LavaCase{1.6f, 2}));

TEST_F(Stack, TheLastBallMeltingLosesTheRun) {
    StackOf(2);
    Rider().StartMelting(0.3f);
    // Two balls at 0.3 s each are gone after about 0.6 s, so the run is lost inside the pool
    // without any call to StopMelting.
    Seconds(0.7f);
    EXPECT_TRUE(Rider().isLost);
    EXPECT_EQ(Rider().Count(), 0);
    EXPECT_FALSE(Rider().isMelting);
}

TEST_F(Stack, APitCountsTheBottomBallAtOnceSoAOneBallStackLosesOnEntry) {
    Rider().StartFallingDown(0.5f);
    EXPECT_TRUE(Rider().isLost);
}

// The pit counts one ball on entry, and 0.6 s is past half of the next 1 s interval, so leaving
// counts a second one: 5 - 2 = 3. ClimbUp must also empty the list of counted balls.
TEST_F(Stack, LeavingAPitRemovesEveryCountedBallIncludingTheExtraOne) {
    StackOf(5);
    Rider().StartFallingDown(1.f);
    EXPECT_EQ(Rider().fallingBallList.size(), 1u);
    Seconds(0.6f);  // more than half of the next interval
    Rider().ClimbUp();
    EXPECT_EQ(Rider().Count(), 3);
    EXPECT_TRUE(Rider().fallingBallList.empty());
    EXPECT_FALSE(Rider().isLost);
}

TEST_F(Stack, DuringAJumpLavaAndPitsChangeNothing) {
    StackOf(3);
    Rider().Jump(2);
    // At 0.1 s per ball either of these would drain balls within the 0.3 s below if the jump did
    // not block them. The leaving calls also come during the jump and must not take a ball.
    Rider().StartMelting(0.1f);
    Rider().StartFallingDown(0.1f);
    Seconds(0.3f);
    Rider().StopMelting();
    Rider().ClimbUp();
    EXPECT_EQ(Rider().Count(), 3);
    EXPECT_FALSE(Rider().isMelting);
    EXPECT_FALSE(Rider().isFalling);
    Seconds(0.6f);
    EXPECT_FALSE(Rider().isJumping);
}

TEST_F(Stack, AnIceBoxAddsTwoBallsATenthApartAndReportsTwoCoinsWithoutText) {
    auto* hud = UIManager::Ins()->GetUICanvas<CanvasGameplayTowerun>(UICanvasID::GameplayTowerun);
    const int texts = hud->bonusCount;
    const int before = Earned();
    // The first ball is added within the call and the second about 0.1 s later, so the count is
    // still 2 after one frame.
    Rider().StartCollectIceBall(2);
    EXPECT_EQ(Rider().Count(), 2);
    backend.Step();
    EXPECT_EQ(Rider().Count(), 2);
    Seconds(0.12f);
    EXPECT_EQ(Rider().Count(), 3);
    EXPECT_EQ(Earned() - before, 2);
    EXPECT_EQ(hud->bonusCount, texts);
}

// The fault mended: lava, a pit and a wall emptying the stack together lose once.
TEST_F(Stack, LavaAndAPitEmptyingTheStackInOneStepLoseOnce) {
    StackOf(2);
    // Both take a ball per 0.2 s, so two balls are gone well before 0.5 s. The wall hit and the
    // direct Lose call that follow reach a rider that has already lost.
    Rider().StartMelting(0.2f);
    Rider().StartFallingDown(0.2f);
    Seconds(0.5f);
    Rider().OnRiderCollideWithWall(1, 1, false);
    Rider().Lose();
    EXPECT_TRUE(Rider().isLost);
    Seconds(2.2f);
    ASSERT_NE(Lose(), nullptr);
    EXPECT_EQ(Lose()->opened, 1);
    // Longer than the 2 s delay of the lose screen, so a second loss would have shown up as a
    // second opening.
    Seconds(3.f);
    EXPECT_EQ(Lose()->opened, 1);
}

TEST_F(Stack, ALossStopsTheRunLocksInputAndOpensTheLoseScreenTwoSecondsLater) {
    StartRun();
    Seconds(0.5f);
    // Taken just before the hit: the player must stand still from that moment, not only once the
    // screen opens.
    const pf::Vec3 at = Player().transform->Position();
    Rider().OnRiderCollideWithWall(1, 1, false);
    EXPECT_TRUE(PlayerInput::isInputLock);
    EXPECT_FALSE(Rider().sensorTransform->Owner()->ActiveSelf());
    // The checks at 1.9 s and 2.1 s bracket the 2 s delay.
    Seconds(1.9f);
    EXPECT_FALSE(LoseOpen());
    EXPECT_NEAR(Player().transform->Position().z, at.z, 1e-4f);
    Seconds(0.2f);
    EXPECT_TRUE(LoseOpen());
}

// The balls pay 1 + 2 + 3 + 4 = 10, with one text on the HUD for each ball.
TEST_F(Stack, CashingInFourBallsShowsOneToFourAndPaysTen) {
    StackOf(4);
    auto* hud = UIManager::Ins()->OpenUI<CanvasGameplayTowerun>(UICanvasID::GameplayTowerun);
    const int texts = hud->bonusCount;
    const int before = Earned();
    // Enters the bonus state directly, so no ride to the finish is needed.
    Player().SwitchState(Player().bonusStateTowerun.get());
    Seconds(1.05f);  // the camera target reaches the finish
    Seconds(2.2f);   // 4 × 0.5 s
    EXPECT_EQ(Rider().Count(), 0);
    EXPECT_EQ(hud->bonusCount - texts, 4);
    EXPECT_EQ(Earned() - before, 10);
    auto* end = UIManager::Ins()->GetUICanvas<CountingScreen>(UICanvasID::EndGameTowerun);
    Seconds(0.5f);
    EXPECT_EQ(end->opened, 0);
    Seconds(0.35f);  // 1 s after the last ball
    EXPECT_EQ(end->opened, 1);
}

}  // namespace
