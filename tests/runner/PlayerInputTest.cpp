// The drag input: track units per pixel on any screen, one frame's displacement per drag step,
// the lock that freezes steering but keeps following the pointer, and the release that stops it.
#include "RunnerFixture.h"

#include <gtest/gtest.h>

namespace {

using runnertest::ResetStatics;

struct RatioCase {
    int width;
    bool towerun;
    float ratio;
};

TEST(PlayerInputRatio, AFullWidthDragIsTheSameDistanceOnEveryScreen) {
    const RatioCase cases[] = {
        {1080, false, 0.0082f},
        {720, false, 0.0123f},
        {540, false, 0.0164f},
        {2160, false, 0.0041f},
        {720, true, 0.0123f * 1.65f},
    };
    for (const RatioCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px, towerun " << c.towerun);
        EXPECT_NEAR(PlayerInput::RatioFor(c.width, c.towerun), c.ratio, 1e-6f);
        if (!c.towerun) {
            EXPECT_NEAR(PlayerInput::RatioFor(c.width, false) * float(c.width), 8.856f, 1e-4f);
        }
    }
}

TEST(PlayerInputRatio, ANonPositiveWidthIsRefusedWithAMessage) {
    pf::LogCapture log;
    EXPECT_NEAR(PlayerInput::RatioFor(0, false), 0.0082f, 1e-7f);
    EXPECT_TRUE(log.Contains("PlayerInput: screen width 0 is not positive"));
}

class Drag : public ::testing::Test {
protected:
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};

    Drag() { ResetStatics(); }
    ~Drag() override { ResetStatics(); }

    void MakeInput(int screenWidth) {
        pf::App::SetScreenSize(screenWidth, 1280);
        pf::GameObject::Create("Input")->AddComponent<PlayerInput>();
        backend.Step();  // reads the screen at its first frame
    }
    void PressAt(float x) {
        backend.Press({x, 500.f});
        backend.Step();
    }
    void MoveTo(float x) {
        backend.MoveTo({x, 500.f});
        backend.Step();
    }
};

TEST_F(Drag, AHundredPixelsOnA720PixelScreenIs123Units) {
    MakeInput(720);
    EXPECT_NEAR(PlayerInput::pixelToSideMoveRatio, 1080.f / 720.f * 0.0082f, 1e-7f);
    PressAt(100.f);
    EXPECT_EQ(PlayerInput::moveDist, 0.f);  // the press only records where the finger is
    MoveTo(200.f);
    EXPECT_NEAR(PlayerInput::moveDist, 1.23f, 1e-5f);
    MoveTo(200.f);
    EXPECT_EQ(PlayerInput::moveDist, 0.f);  // held still
    MoveTo(150.f);
    EXPECT_NEAR(PlayerInput::moveDist, -0.615f, 1e-5f);  // to the left is negative
    backend.Release();
    backend.Step();
    EXPECT_EQ(PlayerInput::moveDist, 0.f);
}

TEST_F(Drag, ALockedDragKeepsFollowingThePointerAndSteersFromItsLastPlaceWhenUnlocked) {
    MakeInput(1080);
    PressAt(100.f);
    MoveTo(150.f);
    const float beforeLock = PlayerInput::moveDist;
    EXPECT_NEAR(beforeLock, 50.f * 0.0082f, 1e-6f);

    PlayerInput::SetLockState(true);
    MoveTo(400.f);
    EXPECT_EQ(PlayerInput::moveDist, beforeLock);  // kept as it was when the lock was set
    PlayerInput::SetLockState(false);
    MoveTo(420.f);
    EXPECT_NEAR(PlayerInput::moveDist, 20.f * 0.0082f, 1e-6f);  // from 400, the last recorded place

    PlayerInput::SetLockState(true);
    backend.Release();
    backend.Step();
    EXPECT_EQ(PlayerInput::moveDist, 0.f);  // a release zeroes it, locked or not
}

TEST_F(Drag, TheTowerunSceneDragsFarther) {
    engine.RegisterScene("Towerun", 3, [] { pf::GameObject::Create("Input")->AddComponent<PlayerInput>(); });
    pf::App::SetScreenSize(1080, 1920);
    engine.LoadScene("Towerun");
    engine.ProcessSceneLoads();
    backend.Step();
    EXPECT_NEAR(PlayerInput::pixelToSideMoveRatio, 0.0082f * 1.65f, 1e-7f);
}

TEST(PlayerInputStatics, ResetAndLockAreThePlainSetters) {
    ResetStatics();
    PlayerInput::moveDist = 2.f;
    PlayerInput::Reset();
    EXPECT_EQ(PlayerInput::moveDist, 0.f);
    PlayerInput::SetLockState(true);
    EXPECT_TRUE(PlayerInput::isInputLock);
    ResetStatics();
}

}  // namespace
