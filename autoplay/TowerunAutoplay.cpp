/*
 * Steps a phase machine once per late update: it waits for an idle player and an open home screen,
 * plans a route, drags the rider along it, then records the run and taps the button that brings
 * the scene back. A phase whose screen is not ready returns and tries again next frame. Steering
 * and tapping take turns: a held drag is let go before a button is tapped, and no phase runs in a
 * frame the tapper claims.
 */
#include "autoplay/ScreenTapper.h"
#include "autoplay/TowerunAutoplay.h"

#include "data/DataManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "runner/MapInstance.h"
#include "runner/PlayerCon.h"
#include "runner/PlayerInput.h"
#include "runner/maps/TrackPath.h"
#include "screens/CanvasPopup.h"
#include "shell/MiniGameManager.h"
#include "shell/UIManager.h"
#include "towerun/CanvasEndGameTowerun.h"
#include "towerun/CanvasHomeTowerun.h"
#include "towerun/CanvasLoseTowerun.h"
#include "towerun/LevelManagerTowerun.h"
#include "towerun/Towerun.h"
#include "towerun/TowerunLevelBuilder.h"
#include "towerun/TowerunRunningState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kPointerId = 0;
// TapStart returns on its first two calls in a row and acts on the third.
constexpr int kSettleFrames = 3;
constexpr float kMinStep = 0.02f;
constexpr float kPointerMargin = 30.f;
constexpr float kPassed = 0.4f;  // a piece group this far behind the rider counts as passed

bool InTowerun() { return pf::Engine::Current().ActiveSceneName() == ToString(Scene::Towerun); }

}  // namespace

TowerunAutoplay* TowerunAutoplay::Create(int levels) {
    pf::GameObject* go = pf::GameObject::Create("TowerunAutoplay");
    // The scene reloads between levels; the object has to outlive that to keep its results and
    // phase.
    pf::SurviveLoads(go);
    auto* bot = go->AddComponent<TowerunAutoplay>();
    bot->levelsToPlay = levels;
    return bot;
}

std::string TowerunAutoplay::Line(const TowerunAutoplayResult& r) {
    char line[160];
    // With 32-bit ints the longest possible line has 94 characters, so the buffer never cuts it.
    std::snprintf(line, sizeof line, "level=%d result=%s stack=%d earned=%d frames=%llu", r.level, r.reachedEnd ? "end" : "lose",
                  r.stack, r.earned, (unsigned long long)r.frames);
    return line;
}

void TowerunAutoplay::OnLateUpdate() {
    if (tapper_.Step()) return;  // a tap's release frame
    switch (phase_) {
    case Phase::Entering: Enter(); break;
    case Phase::Home: TapStart(); break;
    case Phase::Running: {
        PlayerCon* player = PlayerCon::Ins();
        const Towerun* rider = Towerun::Instance.Get();
        // Losing the scene or the rider in mid-run drops the attempt: no result is stored, and
        // TapStart clears current_ for the next one.
        if (!player || !rider || !InTowerun()) {
            phase_ = Phase::Entering;
            return;
        }
        const uint64_t frames = pf::Time().frameCount - startFrame_;
        // Loss and timeout are tested before the bonus state, so a run past 10800 frames counts as
        // lost even if it gets there in that same frame.
        if (rider->isLost || frames > kMaxFramesPerLevel) {
            if (!rider->isLost) pf::Log::Warning("autoplay: the Towerun run did not end in time; counted as lost");
            EndRun(false);
        } else if (player->currentState == player->bonusStateTowerun.get()) {
            EndRun(true);
        } else {
            Steer(*player);
        }
        break;
    }
    case Phase::Ending: {
        const LevelManagerTowerun* levels = LevelManagerTowerun::Instance.Get();
        if (current_.reachedEnd) {
            // A new ball's popup over the end screen: leave it as a player would, without the ad.
            if (auto* popup = OpenScreen<CanvasPopup>(UICanvasID::Popup)) {
                if (popup->nothanksButton && popup->nothanksButton->ActiveInHierarchy())
                    TapButton(popup->nothanksButton->GetComponent<pf::Button>());
                return;
            }
            auto* end = OpenScreen<CanvasEndGameTowerun>(UICanvasID::EndGameTowerun);
            if (!end || !end->nothanksButton || !end->nothanksButton->ActiveInHierarchy()) return;
            // Read before the tap below, which sets off the scene reload.
            current_.earned = levels ? levels->EarnedMoney : 0;
            results.push_back(current_);
            if (onLevel) onLevel(current_);
            else std::printf("%s\n", Line(current_).c_str()), std::fflush(stdout);
            TapButton(end->nothanksButton->GetComponent<pf::Button>());
        } else {
            auto* lose = OpenScreen<CanvasLoseTowerun>(UICanvasID::LoseTowerun);
            if (!lose) return;
            current_.earned = levels ? levels->EarnedMoney : 0;
            results.push_back(current_);
            if (onLevel) onLevel(current_);
            else std::printf("%s\n", Line(current_).c_str()), std::fflush(stdout);
            TapButton(lose->retryButton);
        }
        // The next round starts with the reloaded scene; after the last one the bot waits there.
        phase_ = Done() ? Phase::Done : Phase::Leaving;
        // Done() counts the result just pushed and is asked after the callback, so onLevel can
        // still raise levelsToPlay. With levelsToPlay = 2 the first result leads to Leaving, the
        // second to Done.
        if (Done() && quitWhenDone) pf::App::Quit();
        break;
    }
    // The old rider can remain the instance for some frames after the tap. A different rider, an
    // empty reference or a pending destroy each show that its scene is going; only then is
    // Entering allowed to look for a home screen.
    case Phase::Leaving:
        // The screen reloads the scene; the next level's home screen starts the next round.
        if (Towerun::Instance.Get() != lastRider_.Get() || !lastRider_.Get() || lastRider_.Get()->IsDestroyPending())
            phase_ = Phase::Entering;
        break;
    case Phase::Done:
        if (!Done()) phase_ = Phase::Leaving;  // more levels asked for afterwards
        break;
    }
}

void TowerunAutoplay::Enter() {
    if (InTowerun()) {
        const PlayerCon* player = PlayerCon::Ins();
        if (player && Towerun::Instance.Get() && player->currentState == player->idleStateTowerun.get() &&
            OpenScreen<CanvasHomeTowerun>(UICanvasID::HomeTowerun)) {
            phase_ = Phase::Home;
            waitFrames_ = 0;
        }
        return;
    }
    // Set once and never cleared: the switch is asked for a single time, however long loading
    // takes.
    if (entered_) return;  // the switch is on its way
    // From the main game, through the entry the mini-game screens use.
    MiniGameManager* switcher = MiniGameManager::Instance.Get();
    if (!switcher) {
        pf::GameObject* go = pf::GameObject::Create("MiniGameManager");
        switcher = go->AddComponent<MiniGameManager>();
    }
    if (!DataManager::Ins()) return;  // the main scene is not up yet
    entered_ = true;
    switcher->OpenTowerun();
}

void TowerunAutoplay::TapStart() {
    auto* home = OpenScreen<CanvasHomeTowerun>(UICanvasID::HomeTowerun);
    if (!home || !InTowerun()) {
        phase_ = Phase::Entering;
        return;
    }
    if (++waitFrames_ < kSettleFrames) return;
    const LevelManagerTowerun* levels = LevelManagerTowerun::Instance.Get();
    const TowerunLevelRecord* record = levels ? RecordOf(levels->CurrentLevel()) : nullptr;
    // Without a record the route has no steps and Steer stays on lane 1.
    route_ = record ? TowerunRouting::Solve(*record) : TowerunRoute{};
    cursor_ = TrackCursor(levels && levels->CurrentLevel() ? &levels->CurrentLevel()->Track() : nullptr);
    current_ = {};
    current_.level = PlayerCon::Data().towerun_LevelIndex;
    TapButton(home->startButton);
    startFrame_ = pf::Time().frameCount;
    phase_ = Phase::Running;
}

void TowerunAutoplay::TapButton(pf::Button* button) {
    if (!button) return;
    ReleasePointer();
    tapper_.Tap(button->Owner());
}

void TowerunAutoplay::Steer(PlayerCon& player) {
    const LevelManagerTowerun* levels = LevelManagerTowerun::Instance.Get();
    const MapInstance* level = levels ? levels->CurrentLevel() : nullptr;
    PlayerRunningState* running = dynamic_cast<PlayerRunningState*>(player.runningStateTowerun.get());
    if (!level || !running) return;
    // The cursor works in the level's own space, so the world position is converted first.
    cursor_.Update(level->GetTransform()->InverseTransformPoint(player.transform->Position()));
    const float along = cursor_.Along();
    int lane = 1;
    // Takes the first step not yet passed, which relies on the steps being in order along the
    // road. At along = 10 a step at 9.5 is passed (9.5 < 9.6), while one at 9.7 still holds its
    // lane.
    for (const TowerunRouteStep& step : route_.steps)
        if (step.along > along - kPassed) {
            lane = step.lane;
            break;
        }
    // A target beyond the rider's side limit could never be reached, and the drag would go on
    // pushing towards the screen edge.
    const float target = std::clamp(TowerunRouting::kLaneX[lane], -running->maxSideMove, running->maxSideMove);
    const float delta = target - running->targetSidePos;
    if (!pressed_) {
        pointerX_ = 0.5f * float(pf::App::ScreenWidth());
        pf::Input::FeedDown(kPointerId, pf::Vec2(pointerX_, kPointerY));
        pressed_ = true;
        return;
    }
    // The ratio is the divisor below, so zero must not get through.
    if (std::abs(delta) < kMinStep || PlayerInput::pixelToSideMoveRatio <= 0.f) return;
    // Side distance turned into pixels: with a ratio of 0.01, a delta of 0.5 moves the pointer 50
    // pixels to the right.
    const float next = pointerX_ + delta / PlayerInput::pixelToSideMoveRatio;
    // Out of room for this drag: let go here, and the next call presses again at mid-screen and
    // goes on from there. On a screen 1080 wide the pointer keeps to 30 to 1050.
    if (next < kPointerMargin || next > float(pf::App::ScreenWidth()) - kPointerMargin) {
        ReleasePointer();
        return;
    }
    pointerX_ = next;
    pf::Input::FeedMove(kPointerId, pf::Vec2(pointerX_, kPointerY));
}

void TowerunAutoplay::ReleasePointer() {
    if (!pressed_) return;
    pf::Input::FeedUp(kPointerId, pf::Vec2(pointerX_, kPointerY));
    pressed_ = false;
}

// Takes the stack and frame count at once, so the wait for the end screens is not counted. The
// rider is remembered for Leaving to compare with.
void TowerunAutoplay::EndRun(bool reachedEnd) {
    ReleasePointer();
    Towerun* rider = Towerun::Instance.Get();
    lastRider_ = rider;
    current_.reachedEnd = reachedEnd;
    current_.stack = rider ? rider->Count() : 0;
    current_.frames = pf::Time().frameCount - startFrame_;
    phase_ = Phase::Ending;
}
