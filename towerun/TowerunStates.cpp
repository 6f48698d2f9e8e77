// The three Towerun states of the player controller.
#include "towerun/TowerunBonusState.h"
#include "towerun/TowerunRunningState.h"

#include "data/GameData.h"
#include "platform/core/Engine.h"
#include "runner/MapInstance.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"
#include "runner/PlayerInput.h"
#include "runner/RunnerLinks.h"
#include "towerun/LevelManagerTowerun.h"
#include "towerun/Towerun.h"
#include "towerun/levels/TowerunGeometry.h"

namespace {

// The path tween takes the first resolution for Bezier levels and the second for Catmull-Rom ones.
constexpr int kBezierResolution = 30;
constexpr int kRoadResolution = 10;
constexpr float kLookAhead = 0.01f;
constexpr float kSlowStartFrom = 0.2f;
constexpr float kSlowStartSeconds = 1.5f;

}  // namespace

// --- running ------------------------------------------------------------------------------------

void TowerunRunningState::EnterState(PlayerCon& player) {
    towerunPlayer_ = &player;
    // Must be set before StartRunning, which hands this speed to the path tween.
    moveForwardSpeed = TowerunGeometry::kRunSpeed;
    maxSideMove = TowerunGeometry::kSideRange;
    onHeightControllBallFollowTrans = player.transform;
    PlayerInput::isInputLock = false;
    StartRunning(player, 0, 0);
    // Has to follow StartRunning, because it slows whatever tween curRunningTween holds at that
    // moment.
    SlowStart();
    // Needs both the switch and a level strictly above the threshold: with a threshold of 0, level
    // 1 qualifies and level 0 does not.
    isSpeedup = RunnerLinks::Ask(RunnerLinks::isSpeedUpOnRoad, false) &&
                PlayerCon::Data().level > RunnerLinks::Ask(RunnerLinks::speedUpOnRunningLevelThreshold, 0);
    // The main mode's run-start events, with the main mode's level (the home screen sends Towerun's).
    SendRunStartEvents();
}

// Checks the level and its road layout before touching the current tween, so a refused road logs
// an error and leaves curRunningTween as it was. The tween is speed based: 150 units of road at 15
// units per second take 10 seconds at full time scale.
void TowerunRunningState::StartRunning(PlayerCon& player, int, int) {
    towerunPlayer_ = &player;
    const LevelManagerTowerun* levels = LevelManagerTowerun::Instance.Get();
    const MapInstance* level = levels ? levels->CurrentLevel() : nullptr;
    if (!level) {
        pf::Log::Error("TowerunRunningState: no Towerun level to run on");
        return;
    }
    const bool bezier = level->isBeizerPath;
    const std::vector<pf::Vec3> path = levels->GetCurrentLevelPath(0, 0);
    const pf::PathType type = bezier ? pf::PathType::CubicBezier : pf::PathType::CatmullRom;
    const std::string layout = pf::Path::CheckLayout(type, path.size());
    if (!layout.empty()) {
        pf::Log::Error("TowerunRunningState: the level's road cannot be run: " + layout);
        return;
    }
    curRunningTween.Kill();
    PlayerCon* p = &player;
    curRunningTween = pf::Tween::Path(player.transform, path, moveForwardSpeed, type, bezier ? kBezierResolution : kRoadResolution)
                          .SetSpeedBased()
                          .SetEase(pf::Ease::Linear)
                          .SetLookAhead(kLookAhead, bezier)
                          .OnComplete([p] {
                              if (PlayerCon::Ins() == p) p->SwitchState(p->bonusStateTowerun.get());
                          });
}

void TowerunRunningState::SlowStart() {
    // The ramp keeps its own copy of the handle, so it goes on acting on this run even if
    // curRunningTween is assigned another one.
    const pf::TweenHandle run = curRunningTween;
    run.SetTimeScale(kSlowStartFrom);
    pf::Tween::Float(kSlowStartFrom, 1.f, kSlowStartSeconds, [run](float v) { run.SetTimeScale(v); })
        .OnComplete([run] { run.SetTimeScale(1.f); })
        .SetTarget(towerunPlayer_ ? towerunPlayer_->Owner() : nullptr);
}

void TowerunRunningState::UpdateState(PlayerCon& player) {
    if (!player.playerBall) return;
    const float dt = pf::Time().deltaTime;
    MoveSideWay(player, dt);
    AlignUprightFrames(player);
    GlobalTimeScaleStep(dt);
}

// Undoes EnterState: steering is locked again and the path stops moving the player.
void TowerunRunningState::ExitState(PlayerCon&) {
    PlayerInput::isInputLock = true;
    curRunningTween.Kill();
}

// Ends just the path tween; the input lock and the current state stay as they are.
void TowerunRunningState::Lose() {
    if (curRunningTween.IsActive()) curRunningTween.Kill();
}

// --- the finish ---------------------------------------------------------------------------------

void TowerunBonusState::EnterState(PlayerCon& player) {
    pf::Transform* ball = player.playerBall ? player.playerBall->GetTransform() : nullptr;
    if (ball) ball->SetLocalRotation(pf::Quat(1.f, 0.f, 0.f, 0.f));
    PlayerInput::isInputLock = true;
    // Takes the ball's present side offset as the target, so the finish starts from the lane where
    // the run ended, or from the centre without a ball.
    targetSidePos = ball ? ball->LocalPosition().x : 0.f;
    if (player.playerBall) player.playerBall->PauseAnim(true);
    if (player.powerUpEffectTrans && player.transform) player.powerUpEffectTrans->SetRotation(player.transform->Rotation());
    // The rider is told last, when input is locked and the ball's animation is paused.
    if (Towerun* rider = Towerun::Instance.Get()) rider->OnEnterBonusState();
}
