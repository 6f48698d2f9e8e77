// What the player sees of the endings on the 9:16 screen: the ball framed on the checkpoint road as
// on the main road, and the HUD's money counter clear of the chest the ball rolls into.
#include "tests/endings/EndingScene.h"
#include "endings/ChestEnd.h"
#include "endings/NewEnding.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "runner/PlayerBalls.h"
#include "screens/CanvasGameplay.h"
#include "shell/UIManager.h"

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

// The screen box of everything the chest draws.
pf::UiRect ScreenBox(const ChestEnd& chest) {
    std::vector<pf::MeshRenderer*> parts;
    chest.Owner()->GetComponentsInChildren<pf::MeshRenderer>(parts);
    pf::UiRect box{pf::Vec2(1e9f), pf::Vec2(-1e9f)};
    for (const pf::MeshRenderer* part : parts) {
        if (!part->mesh) continue;
        const pf::Vec3 lo = part->mesh->BoundsMin(), hi = part->mesh->BoundsMax();
        for (int corner = 0; corner < 8; ++corner) {
            const pf::Vec3 local(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
            const pf::Vec2 p = OnScreen(part->GetTransform()->TransformPoint(local));
            box.min = glm::min(box.min, p);
            box.max = glm::max(box.max, p);
        }
    }
    return box;
}

bool Overlap(const pf::UiRect& a, const pf::UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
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

TEST_F(EndingView, TheMoneyCounterNeverCoversTheChestTheBallRollsInto) {
    Start(kKickMap);
    UIManager* screens = UIManager::Ins();
    ASSERT_NE(screens, nullptr);
    CanvasGameplay* hud = screens->GetUICanvas<CanvasGameplay>(UICanvasID::GamePlay);
    ASSERT_NE(hud, nullptr);
    NewEnding* ending = NewEnding::Instance();
    ASSERT_TRUE(ending && ending->chest);
    RunToEnding(50);
    ASSERT_TRUE(backend.RunUntil([this] { return Bonus()->isMovable; }, 60 * 5)) << "the ball never landed";
    // From the landing, with the counter showing the money on its way, until the ball is in the chest.
    int frames = 0;
    for (; ending->cameraRederChestObj->ActiveInHierarchy() && frames < 60 * 30; ++frames, backend.Step()) {
        ASSERT_TRUE(hud->moneyObject->ActiveInHierarchy()) << "frame " << frames;
        const pf::UiRect counter = hud->moneyObject->GetComponent<pf::RectTransform>()->ScreenRect();
        const pf::UiRect chest = ScreenBox(*ending->chest);
        ASSERT_FALSE(Overlap(counter, chest)) << "frame " << frames << ": the counter " << counter.min.x << ","
                                              << counter.min.y << ".." << counter.max.x << "," << counter.max.y
                                              << " covers the chest " << chest.min.x << "," << chest.min.y << ".."
                                              << chest.max.x << "," << chest.max.y;
    }
    EXPECT_GT(frames, 60) << "the ball reached the chest in under a second";
    EXPECT_FALSE(ending->cameraRederChestObj->ActiveInHierarchy()) << "the ball never reached the chest";
}

}  // namespace
