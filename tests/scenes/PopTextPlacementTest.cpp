// Where the main scene puts the ball's pop texts: clear above its score label, whatever the size.
#include "tests/common/TempFolder.h"
#include "endings/PopText.h"
#include "endings/PopTextDisplayer.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/render/WorldText.h"
#include "runner/BallDisplayUI.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"
#include "scenes/GameSystems.h"
#include "scenes/SceneList.h"

#include <gtest/gtest.h>

namespace {

TEST(PopTextPlacement, TextsStartClearAboveTheScoreLabelAtEverySize) {
    testutil::TempFolder folder;
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    scenes::GameSystems systems{engine, folder.Path()};
    scenes::RegisterAll(engine);
    engine.LoadScene("Game");
    engine.ProcessSceneLoads();
    backend.Step();
    ASSERT_NE(PlayerCon::Ins(), nullptr);
    PlayerBalls* ball = PlayerCon::Ins()->playerBall;
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(ball->ballDisplayUI, nullptr);
    ASSERT_TRUE(ball->popTextDisplayer);
    BallDisplayUI* label = ball->ballDisplayUI;
    auto* displayer = pf::FindObjectOfType<PopTextDisplayer>();
    ASSERT_NE(displayer, nullptr);

    // The label's number at the top of its pulse (the pulse curve peaks at 0.12 of the way).
    const float labelHalf = label->levelText->size * 0.5f * (1.f + (BallDisplayUI::kPulseScale - 1.f) * 0.12f);
    for (const float size : {Balls::kMinSize, 1.75f, Balls::kMaxSize}) {
        SCOPED_TRACE(size);
        ball->UpdateSize(size, true);
        displayer->Pop(7);
        PopText* text = displayer->text.Get();
        ASSERT_NE(text, nullptr);
        const float textBottom = text->GetTransform()->Position().y - text->text->size * 0.5f;
        const float labelTop = label->GetTransform()->Position().y + labelHalf;
        EXPECT_GT(textBottom, labelTop);
        EXPECT_LT(textBottom, labelTop + 0.5f);  // close above it, not floating far off
        backend.RunFrames(60);
    }
}

}  // namespace
