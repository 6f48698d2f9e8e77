// What the player sees of the endings on the 9:16 screen: the ball framed on the checkpoint road as
// on the main road.
#include "tests/endings/EndingScene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "runner/PlayerBalls.h"

#include <glm/common.hpp>

#include <vector>

namespace {

using namespace endingtest;

constexpr float kWidth = float(pf::HeadlessBackend::kScreenWidth), kHeight = float(pf::HeadlessBackend::kScreenHeight);

pf::Vec2 OnScreen(const pf::Vec3& world) {
    const pf::Vec3 s = pf::Camera::Main()->WorldToScreenPoint(world);
    return pf::Vec2(s.x, s.y);
}

// Where the ball shows (pixels from the bottom-left), one entry a frame.
using Track = std::vector<pf::Vec2>;

// Centred across, in the lower third and above the banner ad's strip at the bottom.
void ExpectFramed(const Track& track, const char* where) {
    ASSERT_FALSE(track.empty()) << where;
    const float banner = 150.f * kHeight / pf::Canvas::kReferenceHeight;
    for (size_t i = 0; i < track.size(); ++i) {
        const pf::Vec2 p = track[i];
        ASSERT_NEAR(p.x, kWidth * 0.5f, kWidth * 0.05f) << where << ", frame " << i << ": the ball is off centre";
        ASSERT_GT(p.y, banner) << where << ", frame " << i << ": the ball is down in the banner's strip";
        ASSERT_LT(p.y, kHeight / 3.f) << where << ", frame " << i << ": the ball is above the lower third";
    }
}

class EndingView : public EndingTest {
protected:
    pf::Vec2 Ball() { return OnScreen(Player().playerBall->transform->Position()); }
};

TEST_F(EndingView, OnTheCheckpointRoadTheBallIsFramedAsOnTheMainRoad) {
    Start(kCheckpointMap);
    ASSERT_TRUE(PlayerCon::SwitchToRunning());
    Player().playerBall->SetScore(kRunScore);
    for (int i = 0; i < 4 * 60; ++i) backend.Step();  // the follow camera has settled
    Track road;
    for (int i = 0; i < 2 * 60; ++i, backend.Step()) road.push_back(Ball());
    ExpectFramed(road, "main road");

    Player().runningState->curRunningTween.Complete();
    ASSERT_TRUE(backend.RunUntil([this] { return InBonus(); }, 60 * 120)) << "the run never reached its ending";
    // The camera takes the checkpoint pose in its switch time; from then on until a checkpoint ball stops the ball.
    for (int i = 0; i < 2 * 60; ++i) backend.Step();
    Track ending;
    while (!Bonus()->EndHandled() && ending.size() < 60 * 30) {
        ending.push_back(Ball());
        backend.Step();
    }
    ASSERT_GT(ending.size(), 60u) << "the ball rolled the checkpoint road for under a second";
    ExpectFramed(ending, "checkpoint road");
}

}  // namespace
