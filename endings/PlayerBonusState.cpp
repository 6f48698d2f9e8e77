/*
 * Plays the end of a level once the run is over, from the last stretch to the end screen. Entering
 * picks one of three endings by the map's type; each moves the carrier with a tween, while the
 * per-frame update shifts only the ball sideways within it where steering is allowed. A finished
 * motion, a stopped ball and a zero score all lead to one end handler, which acts once, reports
 * and saves the result, and schedules the end screen. When the end was reached, a settling step
 * then adds the rewards. Flags and tween handles are shared between these steps and cleared on
 * exit, so the state can be entered again.
 */
#include "endings/PlayerBonusState.h"

#include "data/GameData.h"
#include "endings/BreakBlockBuilder.h"
#include "endings/EndingLinks.h"
#include "endings/NewEnding.h"
#include "endings/RewardFeedback.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "runner/AnimatorCalls.h"
#include "runner/BallDisplayUI.h"
#include "runner/Feedback.h"
#include "runner/Human.h"
#include "runner/LevelManager.h"
#include "runner/MapInstance.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"
#include "runner/PlayerInput.h"
#include "runner/PlayerRunningState.h"
#include "runner/RunnerLinks.h"
#include "base/Timer.h"
#include "shell/AudioManager.h"
#include "shell/CameraCon.h"
#include "shell/GameManager.h"
#include "shell/GameHooks.h"
#include "shell/GameManager.h"
#include "shell/GameManagerHost.h"
#include "shell/UIManager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

std::string FloatText(float v) {
    // std::to_chars writes the shortest text that reads back as the same float, whatever the
    // locale: 12.5 gives "12.5" and 33 gives "33". It adds no terminating null, so the string is
    // built up to result.ptr.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

void SetCam(CameraPositionType pose, pf::Ease ease) {
    if (CameraCon* cam = CameraCon::Ins()) cam->SetCam(pose, ease, ease);
}

LevelManager* Levels() { return LevelManager::Ins(); }

// The carrier turned to face `target` on the level, so steering stays across the ending.
void FaceTowards(pf::Transform* carrier, const pf::Vec3& target) {
    pf::Vec3 d = target - carrier->Position();
    // Height is dropped so the carrier does not tilt. When the target is straight above, below or
    // at the carrier, no direction is left and the rotation stays as it is.
    d.y = 0.f;
    if (glm::length(d) > 1e-3f) carrier->SetRotation(pf::LookRotation(glm::normalize(d)));
}

}  // namespace

// The zero-score callback captures this object, so it must not stay registered after the object is
// gone.
PlayerBonusState::~PlayerBonusState() { Unsubscribe(); }

// Null when the controller has no bonus state, or when AsBonus() gives none.
PlayerBonusState* PlayerBonusState::Of(PlayerCon& owner) { return owner.bonusState ? owner.bonusState->AsBonus() : nullptr; }

// --- the state protocol -------------------------------------------------------------------------

void PlayerBonusState::EnterState(PlayerCon& owner) {
    LevelManager* levels = Levels();
    EndingLinks::Call(EndingLinks::updateFakeMoneyText, levels ? levels->EarnedMoney : 0);
    // The player and map are stored before any ending starts, because the entries dereference both
    // without checking and the tween callbacks read them later.
    player = &owner;
    map = levels ? levels->CurMap : nullptr;
    Subscribe();

    PlayerBalls* ball = owner.playerBall;
    if (ball) ball->transform->SetLocalRotation(pf::Quat(1.f, 0.f, 0.f, 0.f));
    // Steering starts locked. The wall ending opens it at once and the kick-ball ending on
    // landing; the checkpoint road never does, so there the ball runs straight.
    PlayerInput::isInputLock = true;
    EndingLinks::Call(EndingLinks::disableOnBonusState);

    // The side target starts at the ball's present offset, so the first movable frame does not
    // pull it to another lane.
    targetSidePos = ball ? ball->transform->LocalPosition().x : 0.f;
    if (ball) ball->PauseAnim(true);
    if (owner.powerUpEffectTrans) owner.powerUpEffectTrans->SetRotation(owner.transform->Rotation());
    // The rider stays where the run ended; the ball goes on alone (the next level rebuilds it).
    if (Human* rider = owner.human.Get()) rider->GetTransform()->SetParent(nullptr, true);

    // Without a map no ending can be chosen, so the level is closed as not reached. The end screen
    // still gets scheduled and the player is not left waiting.
    if (!map) {
        pf::Log::Error("PlayerBonusState: no level map to play the ending of");
        EndGameHandle(false);
        return;
    }
    switch (map->endType) {
        case EndLevelType::KickBall: KickBallEntry(); break;
        case EndLevelType::EnemyBall: EnemyBallEntry(); break;
        case EndLevelType::Original: OriginalEntry(); break;
    }
}

void PlayerBonusState::UpdateState(PlayerCon& owner) {
    if (!isMovable || !owner.playerBall) return;
    const float dt = pf::Time().deltaTime;
    pf::Transform* ball = owner.playerBall->transform;
    // Input moves a target held within ±maxSideMove, and the ball eases towards it. The blend
    // factor is clamped to 1, so a long frame lands on the target instead of overshooting.
    targetSidePos = std::clamp(targetSidePos + PlayerInput::moveDist, -maxSideMove, maxSideMove);
    pf::Vec3 p = ball->LocalPosition();
    p.x = Lerp(p.x, targetSidePos, std::clamp(dt * sideMoveSpeed, 0.f, 1.f));
    ball->SetLocalPosition(p);
    curSidePos = p.x;

    // The best distance belongs to the wall; the other endings leave its marker alone.
    if (!map || map->endType != EndLevelType::Original) return;
    BreakBlockBuilder* wall = BreakBlockBuilder::Ins();
    if (wall) {
        // Once the record is beaten the marker follows the carrier, and the distance is no longer
        // measured.
        if (isBest) {
            wall->SetFollow(owner.transform);
        } else {
            const pf::Vec3 origin = wall->transform->Position();
            // Distance has no sign, so it alone cannot tell which side of the wall's origin the
            // ball is on. The angle to the wall's forward has to drop below kFacingAngle once
            // before the distance counts. The flag then stays set, so later sideways moves do not
            // undo it.
            if (!isAngleRight) {
                const pf::Vec3 toBall = ball->Position() - origin;
                const float len = glm::length(toBall);
                const pf::Vec3 forward = wall->transform->Forward();
                // A ball at the wall's origin has no direction, so it counts as 90 degrees. The
                // dot product is clamped because rounding just past 1 would make acos return NaN.
                angleCheck = len > 1e-5f ? glm::degrees(std::acos(std::clamp(glm::dot(forward, toBall / len), -1.f, 1.f))) : 90.f;
                if (angleCheck < kFacingAngle) isAngleRight = true;
            }
            checkBest = glm::distance(ball->Position(), origin);
            if (checkBest >= bestDist && isAngleRight) isBest = true;
        }
        // The colour follows the elapsed share of the motion: 1 second of 4 gives 0.25. A zero
        // duration gives 1 and avoids the division.
        wall->UpdateColor(shootDuration > 0.f ? timer / shootDuration : 1.f);
    }
    timer += dt;
}

void PlayerBonusState::ExitState(PlayerCon& owner) {
    if (owner.playerBall) owner.playerBall->PlayAnim("Idle", false);
    PlayerInput::isInputLock = true;
    curAnimSpeedTween.Kill();
    curBallShootTween = {};
    // These flags latch during an ending. Left set, isEndGame would make the next level's end
    // handler return at once, and isBest would move the marker from its first frame.
    isBallStop = isEndGame = isMovable = isBest = isAngleRight = false;
    endReached_ = endScreenDue_ = false;
    Unsubscribe();
}

// --- the three entries --------------------------------------------------------------------------

void PlayerBonusState::OriginalEntry() {
    // Opens steering at once and sends the carrier to the far end of the wall stretch, or leaves
    // it in place when the map has no end point. The motion's last number is a speed, because
    // StartForwardMotion makes the tween speed-based.
    PlayerCon& owner = *player;
    BreakBlockBuilder* wall = BreakBlockBuilder::Ins();
    Feedback::Haptic(pf::HapticKind::HeavyImpact);
    Feedback::Sound(SoundType::GlassBreak);
    if (map->endStartPoint) Feedback::PopOn(EffectType::GlassPurple, map->endStartPoint->Position(), map->endStartPoint);
    if (wall && wall->gateGlass) wall->gateGlass->SetActive(false);
    PlayerInput::isInputLock = false;
    isMovable = true;
    timer = 0.f;
    const pf::Vec3 target = map->endEndPoint ? map->endEndPoint->Position() : owner.transform->Position();
    FaceTowards(owner.transform, target);
    curBallShootTween = pf::Tween::Move(owner.transform, target, kWallSpeed).OnComplete([this] { MotionCompleted(); });
    StartForwardMotion(curBallShootTween);

    SetCam(CameraPositionType::CamBonusPos, pf::Ease::OutQuad);
    // The saved record is what UpdateState compares with during the flight. The member is
    // overwritten with the distance reached when the ball stops.
    bestDist = PlayerCon::Data().bestDist;
    // Power left over from the run changes the global time scale for this ending; EndGameHandle
    // sets it back to 1.
    if (owner.PowerTimeLeft > PlayerCon::kPowerActive) pf::Time().timeScale = kPowerTimeScale;
}

void PlayerBonusState::EnemyBallEntry() {
    PlayerCon& owner = *player;
    NewEnding* ending = NewEnding::Instance();
    if (ending) ending->PlayFirework();
    if (owner.playerBall) pf::Tween::LocalMove(owner.playerBall->transform, pf::Vec3(0.f), kRecentreSeconds);
    // The rider is detached: it travels to the scene origin.
    if (Human* rider = owner.human.Get()) pf::Tween::LocalMove(rider->GetTransform(), pf::Vec3(0.f), kRecentreSeconds);
    SetCam(CameraPositionType::CamNewEndingPos, pf::Ease::OutQuad);
    // EndPosition is worked out when the checkpoint road is generated. Without that object the
    // carrier's own position is the target, so the motion still completes and the level can end.
    const pf::Vec3 target = ending ? ending->EndPosition : owner.transform->Position();
    FaceTowards(owner.transform, target);
    curBallShootTween = pf::Tween::Move(owner.transform, target, kCheckpointSpeed).OnComplete([this] { MotionCompleted(); });
    StartForwardMotion(curBallShootTween);
}

void PlayerBonusState::KickBallEntry() {
    PlayerCon& owner = *player;
    if (owner.playerBall && owner.playerBall->ballDisplayUI) owner.playerBall->ballDisplayUI->Show(false);
    SetCam(CameraPositionType::CamShootBall, pf::Ease::OutQuad);
    if (owner.playerBall && owner.playerBall->speedupPart) owner.playerBall->speedupPart->Play();
    if (owner.playerBall) owner.playerBall->PauseAnim(false);
    // Creatures have to exist before the kick, since Land activates them.
    if (NewEnding* ending = NewEnding::Instance()) ending->SpawnCreature();
    Kick();
}

void PlayerBonusState::Kick() {
    PlayerCon& owner = *player;
    NewEnding* ending = NewEnding::Instance();
    if (ending) ending->TriggerPad();
    SetCam(CameraPositionType::CamBonusPos, pf::Ease::OutQuad);
    const pf::Vec3 land = ending ? ending->LandPosition : owner.transform->Position();
    // Aiming 1000 units down the road makes the carrier face along it, not at the landing point: a
    // carrier 1 unit off centre turns by only about 0.06 degrees.
    if (ending) FaceTowards(owner.transform, ending->cachedTransform->Position() + ending->cachedTransform->Forward() * 1000.f);
    // This jump has a fixed length in seconds and is not passed to StartForwardMotion, which would
    // make it speed-based.
    curBallShootTween = pf::Tween::Jump(owner.transform, land, kKickHeight, 1, kKickSeconds).SetEase(pf::Ease::Linear).OnComplete([this] {
        Land();
    });
}

void PlayerBonusState::Land() {
    PlayerCon& owner = *player;
    NewEnding* ending = NewEnding::Instance();
    SetCam(CameraPositionType::CamNewEndingPos2, pf::Ease::OutQuad);
    if (ending) ending->ActivateCreature();
    PlayerInput::isInputLock = false;
    isMovable = true;
    // With nothing to roll along, the motion counts as complete straight away, so the level still
    // ends.
    if (!ending || ending->EndPath.empty()) {
        MotionCompleted();
        return;
    }
    // The path's first point is the landing position, where the carrier already is; the rest lead
    // to the chest.
    curBallShootTween = pf::Tween::Path(owner.transform, ending->EndPath, kPathSpeed, pf::PathType::Linear, kPathResolution)
                            .OnComplete([this] { MotionCompleted(); });
    StartForwardMotion(curBallShootTween);
}

// Shared by the three endings for their forward move: starts the rolling animation and the speed
// effect, and makes the tween speed-based and linear. The motion must already be stored in
// curBallShootTween, as the start callback reads it from there.
void PlayerBonusState::StartForwardMotion(pf::TweenHandle motion) {
    PlayerBalls* ball = player->playerBall;
    if (ball && ball->speedupPart) ball->speedupPart->Play();
    if (ball) {
        ball->PauseAnim(false);
        pf::Animator* anim = ball->anim;
        curAnimSpeedTween = pf::Tween::Float(kRollFrom, 1.f, shootDuration, [anim](float v) { AnimatorCalls::SetSpeed(anim, v); })
                                .SetEase(pf::Ease::InSine)
                                .SetTarget(ball->Owner());
    }
    motion.SetSpeedBased().SetEase(pf::Ease::Linear).OnStart([this] {
        // A speed-based tween's length depends on the distance, so it is read when the motion
        // starts. A second tween then drives the motion's time scale from kAccelFrom to kAccelTo
        // along shootCurve. It holds its own copy of the handle, so it keeps acting on this motion
        // if the member is reassigned.
        shootDuration = curBallShootTween.Duration();
        pf::TweenHandle shoot = curBallShootTween;
        curAccelarateTwen = pf::Tween::Float(kAccelFrom, kAccelTo, shootDuration, [shoot](float v) { shoot.SetTimeScale(v); })
                                .SetEase(shootCurve);
        if (player) curAccelarateTwen.SetTarget(player->Owner());
    });
}

void PlayerBonusState::MotionCompleted() {
    PlayerBalls* ball = player ? player->playerBall : nullptr;
    BreakBlockBuilder* wall = BreakBlockBuilder::Ins();
    const EndLevelType kind = map ? map->endType : EndLevelType::Original;
    if (kind == EndLevelType::KickBall) {
        if (NewEnding* ending = NewEnding::Instance()) ending->OpenChest();
        if (ball) ball->MakeBallBounce();
    }
    // The distance has to be taken before EndGameHandle, which compares it with the saved record
    // and stores it.
    if (kind == EndLevelType::Original) bestDist = DistanceToWall();
    if (wall) wall->SetUnfollow();
    EndGameHandle(true);
    isMovable = false;
    if (ball && ball->ballDisplayUI) ball->ballDisplayUI->Show(false);
    if (ball && ball->speedupPart) ball->speedupPart->Stop();
}

// --- stops --------------------------------------------------------------------------------------

void PlayerBonusState::OnBallStop() {
    curBallShootTween.Kill();
    EndGameHandle(false);
}

// Takes steering away and centres the ball on the carrier, while the carrier's own motion goes on
// to its end.
void PlayerBonusState::OnReachEndKickBall() {
    PlayerInput::isInputLock = true;
    isMovable = false;
    if (player && player->playerBall) pf::Tween::LocalMove(player->playerBall->transform, pf::Vec3(0.f), kRecentreSeconds);
}

void PlayerBonusState::PlayerBallZeroScoreHandle() {
    // The score can be reported as zero more than once, but the ball is stopped a single time per
    // ending.
    if (isBallStop) return;
    isBallStop = true;
    MakeBallStop();
    EndGameHandle(false);
}

void PlayerBonusState::MakeBallStop() {
    PlayerBalls* ball = player ? player->playerBall : nullptr;
    if (ball) ball->PlayAnim("Idle", false);
    isMovable = false;
    curBallShootTween.Kill();
    curAnimSpeedTween.Kill();
    curAccelarateTwen.Kill();
    if (ball && ball->ballDisplayUI) ball->ballDisplayUI->Show(false);
    if (ball) ball->MakeBallBounce();
    if (ball && ball->speedupPart) ball->speedupPart->Stop();
    // Measured here because the caller ends the game next, and that is where a new record is
    // saved.
    bestDist = DistanceToWall();
    if (BreakBlockBuilder* wall = BreakBlockBuilder::Ins()) wall->SetUnfollow();
}

float PlayerBonusState::DistanceToWall() const {
    const BreakBlockBuilder* wall = BreakBlockBuilder::Ins();
    // Without a wall or a ball there is nothing to measure, so the present value is returned and
    // the assignment changes nothing.
    if (!wall || !player || !player->playerBall) return bestDist;
    return glm::distance(player->playerBall->transform->Position(), wall->transform->Position());
}

// --- the end ------------------------------------------------------------------------------------

void PlayerBonusState::EndGameHandle(bool reachedEnd) {
    // Several events can end a level, such as a zero score and a finished motion. The first one
    // decides whether the end counts as reached; later calls do nothing.
    if (isEndGame) return;
    isEndGame = true;
    endReached_ = reachedEnd;
    pf::Time().timeScale = 1.f;
    Unsubscribe();

    GameData& data = PlayerCon::Data();
    GameManager* game = GameManager::Ins();
    const float playTime = game ? game->playTime : 0.f;
    RunnerLinks::Call(RunnerLinks::af_level_achieved, std::to_string(data.level + 1));
    // The saved record only grows: 42 replaces 40, while 38 leaves it alone.
    if (bestDist > data.bestDist) data.bestDist = bestDist;
    RunnerLinks::Call(RunnerLinks::level_complete, std::to_string(data.level + 1), int(std::floor(playTime)));
    pf::Log::Warning("TIME Play " + FloatText(playTime));
    if (game) game->ResetTimeFailed();
    else GameManager::timeFailed = 0;

    std::vector<int>& ended = data.levelCheckPointEnd;
    // Each level is reported the first time it ends. Level 7 sends "07" and level 15 sends "15";
    // level 12 is recorded but sends nothing, because from 10 on only multiples of 5 are sent.
    if (std::find(ended.begin(), ended.end(), data.level) == ended.end()) {
        ended.push_back(data.level);
        if (data.level < 10) RunnerLinks::Call(RunnerLinks::level_check_point_end, "0" + std::to_string(data.level));
        else if (data.level % 5 == 0) RunnerLinks::Call(RunnerLinks::level_check_point_end, std::to_string(data.level));
    }
    RunnerLinks::Call(RunnerLinks::g_game_end, std::to_string(data.level), std::string("win"), FloatText(playTime),
                      ToString(data.curAplhabet), ToString(data.curBall));

    // A missed end is calculated now. A reached end leaves this to WinSettle, which first adds the
    // reward for the platform's blocks.
    if (!reachedEnd && game) game->CalculateEndgame();
    else if (!reachedEnd) GameHooks::Call(GameHooks::calculateEndgame);
    const float delay = reachedEnd ? kReachedEndDelay : kMissedEndDelay;
    if (pf::Behaviour* host = GameManagerHost()) Timer::Schedule(host, delay, [this] { OpenCanvas(); });
    else if (player) Timer::Schedule(player, delay, [this] { OpenCanvas(); });
    if (!reachedEnd) return;

    // The kick-ball ending finishes at the chest, so it settles on the spot. The others first jump
    // to the map's stand and settle on landing, or at once when there is no stand.
    if (map && map->endType == EndLevelType::KickBall) {
        WinSettle();
    } else {
        const pf::Transform* stand = map ? map->standPoint : nullptr;
        if (player && stand) {
            pf::Tween::Jump(player->transform, stand->Position(), kStandHeight, 1, kStandSeconds)
                .SetEase(pf::Ease::OutSine)
                .OnComplete([this] { FinishAtStand(); });
        } else {
            FinishAtStand();
        }
        SetCam(CameraPositionType::CamEndingPos, pf::Ease::OutSine);
    }
    RunnerLinks::Call(RunnerLinks::player_reach_end, std::to_string(data.level));
}

void PlayerBonusState::FinishAtStand() {
    if (BreakBlockBuilder* wall = BreakBlockBuilder::Ins()) wall->SplashMoney();
    WinSettle();
}

void PlayerBonusState::WinSettle() {
    PlayerBalls* ball = player ? player->playerBall : nullptr;
    if (ball) {
        ball->PlayAnim("Idle", false);
        ball->SetBallEffect(PlayerBallEffectBonus::Normal);
    }
    // The power tween belongs to the running state and could still be going; it is stopped after
    // the ball's effect is set to normal.
    if (player && player->runningState) player->runningState->curPowerTween.Kill();
    if (AudioManager* audio = AudioManager::Ins()) audio->PlayWinning();
    LevelManager* levels = Levels();
    if (levels) levels->BallReachEndStageHandle();
    const bool wallEnding = map && map->endType == EndLevelType::Original;
    if (wallEnding && levels) {
        // The six blocks of the platform count only where blocks are money.
        levels->AddBreakBlock(kEndBlocks);
        if (ball)
            RewardFeedback::Payout(ball->transform->Position() + pf::Vec3(0.f, 2.5f, 0.f),
                                   "+" + std::to_string(LevelManager::BreakBlockMoney(kEndBlocks, PlayerCon::Data().incomeMoneyValue)));
    }
    // This follows AddBreakBlock so that the platform's blocks are already added when the result
    // is calculated.
    if (GameManager* game = GameManager::Ins()) game->CalculateEndgame();
    else GameHooks::Call(GameHooks::calculateEndgame);
}

void PlayerBonusState::OpenCanvas() {
    // The mark is set before the screen manager is looked up, so it records that the screen is due
    // even in a scene without one.
    endScreenDue_ = true;
    UIManager* ui = UIManager::Ins();
    if (!ui) {
        pf::Log::Warning("PlayerBonusState: the end-of-level screen is due, but the scene has no screen manager");
        return;
    }
    // Closing has to come first, or it would take the end screen down too.
    ui->CloseAllUI();
    ui->OpenUI(UICanvasID::EndGame);
}

void PlayerBonusState::Subscribe() {
    // Dropping an earlier subscription first keeps it to one callback, even when the state is
    // entered twice without an exit.
    Unsubscribe();
    zeroScoreSubscription_ = PlayerBalls::playerZeroScore.Add([this] { PlayerBallZeroScoreHandle(); });
}

void PlayerBonusState::Unsubscribe() {
    // Zero means not subscribed, so the end handler, the exit and the destructor can each call
    // this in any order.
    if (zeroScoreSubscription_ == 0) return;
    PlayerBalls::playerZeroScore.Remove(zeroScoreSubscription_);
    zeroScoreSubscription_ = 0;
}
