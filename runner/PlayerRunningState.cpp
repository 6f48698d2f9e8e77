/*
 * Runs the player's live state: entering it starts two tweens along the map's path, one for the
 * carrier and one for the rider's holder, and then steers, tilts and paces them until a loss or
 * the end of the track. Speed passes through one multiplier, the time scale of those tweens;
 * speed-ups, slow-downs, knock-backs, power boosts and tri-paths compete to write it, so a new
 * effect stops or refuses rivals first. A loss comes from the zero-score notification or from
 * AddictionalStop, and isEndGame keeps it from being counted twice. EnterState must come first,
 * because it sets player_, which the other methods rely on.
 */
#include "runner/PlayerRunningState.h"

#include "data/AssetRecords.h"
#include "data/GameData.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Path.h"
#include "platform/tween/Tween.h"
#include "runner/Balls.h"
#include "runner/BallDisplayUI.h"
#include "runner/Feedback.h"
#include "runner/Human.h"
#include "runner/LevelManager.h"
#include "runner/MapInstance.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"
#include "runner/PlayerInput.h"
#include "runner/RunnerLinks.h"
#include "shell/CameraCon.h"
#include "shell/GameHooks.h"
#include "shell/GameManager.h"
#include "shell/GameManagerHost.h"
#include "base/Timer.h"
#include "shell/UIManager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int kBezierResolution = 30;
constexpr int kRoadResolution = 10;
constexpr float kLookAhead = 0.01f;
constexpr float kEffectTiltRate = 4.99f;
constexpr float kEffectTiltDegrees = -18.4f;
constexpr float kPhysicsSideGain = 4.84f;
constexpr float kPhysicsGravity = -15.2f;
constexpr float kPhysicsSideLimit = 1.4f;
// The carrier starts at a fifth of its speed and reaches full speed over this many seconds; see
// SlowStart.
constexpr float kSlowStartFrom = 0.2f;
constexpr float kSlowStartSeconds = 1.5f;
constexpr float kSmoothSeconds = 0.72f;
constexpr float kTrueSpeedSeconds = 1.12f;
constexpr float kPermanentSpeedupSeconds = 1000.f;
constexpr float kFarRangeOnExit = 240.f;
constexpr float kCrashShake = 0.22f;
// Knock-back profile: a back-roll, fastest at first, then a short climb back to full speed.
constexpr float kBackRollSeconds = 0.28f, kBackRollShape = 0.52f, kBackRollFrom = -1.4f, kBackRollTo = -0.1f;
// Both knock-back phases stop before their curves are finished. The back-roll ends at sqrt(0.28 /
// 0.52), about 0.73 of the way from -1.4 to -0.1, so near -0.45; the climb ends at 0.12 / 0.22,
// about 0.55 of the way, so near 0.5, and the routine then sets 1.
constexpr float kRecoverSeconds = 0.12f, kRecoverShape = 0.22f;
// Tri-path lanes.
constexpr float kTripathScoreSeconds = 0.35f;
constexpr float kTrueLaneMultiplier = 1.82f;
constexpr float kWrongLaneMultiplier = 0.62f;
// The ramp's share of the run it takes to reach its ceiling, from the base pace.
constexpr float kRampShare = 0.6666667f;

// Does not clamp t, so callers that derive it from a frame time wrap it in Clamp01; otherwise a
// long frame would overshoot the target.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Gives the shortest text that reads back as the same float, independent of locale: 12.5 becomes
// "12.5". to_chars writes no terminating zero, so the string's end comes from result.ptr.
std::string FloatText(float v) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

CameraCon* Camera() { return CameraCon::Ins(); }

// Timed steps prefer the game manager as host and fall back to the controller. The result is null
// when neither exists, which KnockBack checks for.
pf::Behaviour* RoutineHost(PlayerCon* player) {
    if (pf::Behaviour* host = GameManagerHost()) return host;
    return player;
}

MapInstance* CurrentMap() {
    LevelManager* levels = LevelManager::Ins();
    return levels ? levels->CurMap : nullptr;
}

// Called on each frame spent in the true lane, so the IsPlaying test keeps a running effect from
// being started over.
void StartParticles(pf::ParticleSystem* particles) {
    if (particles && !particles->IsPlaying()) particles->Play();
}

}  // namespace

PlayerRunningState::PlayerRunningState() = default;

PlayerRunningState::~PlayerRunningState() {
    // The zero-score notification is program-wide: never leave a handler of a dead state on it.
    Unsubscribe();
}

// --- the state protocol -------------------------------------------------------------------------

void PlayerRunningState::EnterState(PlayerCon& player) {
    // Must be set before the calls below: HandleBallSpin, SlowStart and the zero-score handler
    // reach the ball through player_, not through the parameter.
    player_ = &player;
    RunnerLinks::Call(RunnerLinks::dropShowAOA);
    HandleBallSpin();
    if (Human* rider = player.human.Get()) rider->PlayAnim("Run");
    if (player.triggerEnemy) player.triggerEnemy->SetActive(true);

    // loseCause holds the reason of the loss that happened, scoreCause the reason to record if the
    // score runs out now. A ScoreCauseScope replaces the latter for a while.
    loseCause = LoseCause::None;
    scoreCause = LoseCause::Zero;
    humanFollowOffset = 0.f;
    IsPhysicControlRelative = false;
    IsHumanFollow = true;
    moveForwardSpeed = kRunSpeed;
    maxSideMove = kSideRange;
    // The upright frames follow the carrier and the rider's holder at the start of a run.
    // AlignUprightFrames reads these two pointers anew each frame, so pointing them at another
    // transform changes what is followed.
    onHeightControllBallFollowTrans = player.transform;
    onHeightCOntrollHumanFollowTrans = player.humanHolder;
    BallHeightOffset = 0.f;
    HumanHeightOffset = 0.f;

    UIManager* ui = UIManager::Ins();
    canvasGameplay = ui ? ui->GetUICanvas(UICanvasID::GamePlay) : nullptr;
    // Rebuilt on each entry from the current map, so labels of an earlier map's enemies are not
    // kept. The entries are references that can go empty, which UpdateEnemyLabels checks.
    enemyBalls.clear();
    if (const MapInstance* map = CurrentMap())
        for (const auto& enemy : map->enemyBallList) enemyBalls.emplace_back(enemy);

    pf::Time().timeScale = PlayerCon::Data().level == 0 ? kFirstLevelTimeScale : kRunTimeScale;
    Subscribe();
    PlayerInput::isInputLock = false;
    CameraFollow(false);
    RunnerLinks::Call(RunnerLinks::disableOnRunning, canvasGameplay.Get());

    // StartRunning creates the tweens and sets both to full speed; SlowStart then lowers them. In
    // the other order the slow start's first values would be lost.
    StartRunning(player, 0, 0);
    SlowStart();

    // The gradual rise of the global time scale needs both the switch and a level above the
    // threshold. The comparison is strict: with a threshold of 3 the first level to get it is
    // data.level 4.
    isSpeedup = RunnerLinks::Ask(RunnerLinks::isSpeedUpOnRoad, false) &&
                PlayerCon::Data().level > RunnerLinks::Ask(RunnerLinks::speedUpOnRunningLevelThreshold, 0);
    SendRunStartEvents();
}

// level_start carries the level counted from 1, while g_game_start carries the stored number:
// data.level 4 is sent as "5" and as "4".
void PlayerRunningState::SendRunStartEvents() {
    GameData& data = PlayerCon::Data();
    RunnerLinks::Call(RunnerLinks::level_start, std::to_string(data.level + 1));
    if (GameManager* game = GameManager::Ins()) game->StartCounting();
    std::vector<int>& started = data.levelCheckpointStart;
    // The saved list makes the checkpoint event a one-time matter per level. Levels above 9 are
    // still added to the list but send nothing.
    if (std::find(started.begin(), started.end(), data.level) == started.end()) {
        started.push_back(data.level);
        if (data.level <= 9) {
            std::string label(1, '0');  // levels 0..9 are sent as 00..09
            label += std::to_string(data.level);
            RunnerLinks::Call(RunnerLinks::level_check_point_start, label);
        }
    }
    RunnerLinks::Call(RunnerLinks::g_game_start, std::to_string(data.level), ToString(data.curAplhabet),
                      ToString(data.curBall));
}

void PlayerRunningState::UpdateState(PlayerCon& player) {
    const float dt = pf::Time().deltaTime;
    pf::Transform* ball = player.playerBall ? player.playerBall->transform : nullptr;
    // MoveSideWay and UpdateEnemyLabels use playerBall without testing it, so this return is what
    // protects them.
    if (!ball) return;

    if (Human* rider = player.human.Get(); rider && IsHumanFollow) {
        pf::Transform* t = rider->transform;
        pf::Vec3 p = t->LocalPosition();
        // Runs before MoveSideWay, so the rider eases towards the position the ball had before
        // this frame's steering and trails it slightly. humanFollowOffset shifts the point it aims
        // for.
        p.x = Lerp(p.x, ball->LocalPosition().x + humanFollowOffset, Clamp01(dt * sideMoveSpeed));
        t->SetLocalPosition(p);
        curSidePos = p.x;
    }

    // Under physics control the ball is steered by MoveSideWaySupreme with velocities; easing its
    // position here as well would work against the body.
    if (!IsPhysicControlRelative) MoveSideWay(player, dt);

    // The ball turns towards where it is heading, in proportion to the distance still to cover. A
    // gap of half sideRotateSensitive gives half of maxRotateAngle, and a gap of the full value or
    // more gives the whole angle, so the yaw returns to zero as the ball arrives.
    const float yaw = std::clamp((targetSidePos - curSidePos) / sideRotateSensitive, -1.f, 1.f) * maxRotateAngle;
    ball->SetLocalEuler({0.f, yaw, 0.f});
    if (player.ballHeightControlTop && player.ballHeightControlRoot)
        curHeight = player.ballHeightControlTop->Position().y - player.ballHeightControlRoot->Position().y;
    // curLerp is a delayed copy of the height. The tilt below uses the difference, so it appears
    // while the height changes and fades once it is steady: being 0.5 above the delayed value
    // tilts by 0.5 × -18.4 = -9.2 degrees.
    curLerp = Lerp(curLerp, curHeight, Clamp01(dt * kEffectTiltRate));
    // The booster effect's tilt only shows: an unwatched run leaves it (unless something below
    // it takes part in physics).
    const bool tiltUnseen = pf::App::SkipsUnseenWork() && player.powerUpEffectTrans && !player.powerUpEffectTrans->Watched();
    if (player.powerUpEffectTrans && player.transform && !tiltUnseen) {
        pf::Vec3 euler = player.transform->Euler();
        euler.x += (curHeight - curLerp) * kEffectTiltDegrees;
        player.powerUpEffectTrans->SetEuler(euler);
    }

    AlignUprightFrames(player);
    if (!pf::App::SkipsUnseenWork()) UpdateEnemyLabels(player);  // the labels' fade only shows
    GlobalTimeScaleStep(dt);
    if (isTripath) TripathHandle(player);
}

// Puts back what outlives the run: the drag lock, the camera's target and range, and the flags
// that would otherwise greet the next entry. isEndGame is cleared here, so a later run can be lost
// again.
void PlayerRunningState::ExitState(PlayerCon& player) {
    if (player.triggerEnemy) player.triggerEnemy->SetActive(false);
    Unsubscribe();
    PlayerInput::isInputLock = true;
    CameraFollow(false);
    if (CameraCon* cam = Camera()) {
        cam->PlayerTrans = player.transform;  // a sub-road may have left it on the ball's frame
        cam->SetCamFarRangeMax(kFarRangeOnExit);
    }
    isEndGame = false;
    targetSidePos = curSidePos = 0.f;
    isTripath = false;
    isKnockingBack = false;
    isSlowDown = false;
    curRunningTween.Kill();
    curSpeedupTween.Kill();
    curSlowDownTween.Kill();
}

// --- the run ------------------------------------------------------------------------------------

void PlayerRunningState::StartRunning(PlayerCon& player, int road, int point) {
    // Puts both tweens on a path, replacing those that are running. The map and the path layout
    // are checked before anything is killed, so a failed check logs an error and leaves the
    // current tweens as they were.
    player_ = &player;
    const MapInstance* map = CurrentMap();
    if (!map) {
        pf::Log::Error("PlayerRunningState: no level map to run on");
        return;
    }
    const bool bezier = map->isBeizerPath;
    // A Bezier map has one path, so road and point choose something only on the other maps.
    const std::vector<pf::Vec3> path = bezier ? map->GetBeizerPath() : map->GetPath(road, point);
    const pf::PathType type = bezier ? pf::PathType::CubicBezier : pf::PathType::CatmullRom;
    const int resolution = bezier ? kBezierResolution : kRoadResolution;
    const std::string layout = pf::Path::CheckLayout(type, path.size());
    if (!layout.empty()) {
        pf::Log::Error("PlayerRunningState: the level map's track cannot be run: " + layout);
        return;
    }

    curRunningTween.Kill();
    // Speed-based, so moveForwardSpeed is units per second and a longer track takes longer. The
    // rider's tween gets the same path and speed, which holds its distance as long as both have
    // the same multiplier. Completion is handled on this tween alone, so the carrier decides when
    // the run is over.
    curRunningTween = pf::Tween::Path(player.transform, path, moveForwardSpeed, type, resolution)
                          .SetSpeedBased()
                          .SetEase(pf::Ease::Linear)
                          .SetLookAhead(kLookAhead, bezier)
                          .OnComplete([this] {
                              if (player_) EndRunningHandle(*player_);
                          });
    curHumanFollowTween.Kill();
    if (player.humanHolder)
        curHumanFollowTween = pf::Tween::Path(player.humanHolder, path, moveForwardSpeed, type, resolution)
                                  .SetSpeedBased()
                                  .SetEase(pf::Ease::Linear)
                                  .SetLookAhead(kLookAhead, bezier);
    SetRunMultiplier(1.f);
    // Not started yet, a speed-based tween still reports its speed as its duration.
    UpdatetimescaleChangeSpeed(curRunningTween.Duration());
}

void PlayerRunningState::SlowStart() {
    // The rider's tween is held at zero first. The ramp below moves the carrier alone (rider =
    // false) and gives the rider its own multiplier according to where it stands.
    SetRiderMultiplier(0.f);
    PlayerCon* player = player_;
    if (!player) return;
    pf::Tween::Float(kSlowStartFrom, 1.f, kSlowStartSeconds, [this, player](float v) {
        SetRunMultiplier(v, false);
        pf::Transform* riderRoot = player->humanHeightControlRoot;
        const Human* rider = player->human.Get();
        if (riderRoot && riderRoot->Position().z < 0.f && player->playerBall) {
            // Still behind the start: the rider is carried at its seat behind the ball.
            const float z = player->playerBall->transform->Position().z + (rider ? rider->rootOffset.z : 0.f);
            // World z = 0 is the start line. Until the rider's frame reaches it, the frame is
            // placed by hand from the ball's z plus the rider's own offset, and its tween is kept
            // still so the two do not both move it. Past the line the tween takes over at the
            // carrier's current multiplier.
            riderRoot->SetPosition({0.f, 0.f, z});
            SetRiderMultiplier(0.f);
        } else {
            SetRiderMultiplier(RunMultiplier());
        }
    })
        .OnComplete([this] { SetRunMultiplier(1.f); })
        .SetTarget(player->Owner());
    CameraFollow(true);
    if (CameraCon* cam = Camera()) {
        const CameraPos* pose = cam->GetCam(CameraPositionType::CamFollowPos);
        cam->SetCamFollowOnStart(pose ? pose->timeSwitch : 1.f);
    }
}

// Called when the carrier's tween completes. The missing state is only logged: the switch is made
// regardless, so the run is still left.
void PlayerRunningState::EndRunningHandle(PlayerCon& player) {
    if (!player.bonusState) pf::Log::Warning("PlayerRunningState: the end of the track, but no bonus state is installed");
    player.SwitchState(player.bonusState.get());
}

void PlayerRunningState::HandleBallSpin() {
    if (player_ && player_->playerBall) player_->playerBall->PlayAnim("Slow Spin", false);
}

// --- steering -----------------------------------------------------------------------------------

void PlayerRunningState::MoveSideWay(PlayerCon& player, float dt) {
    // The target itself is clamped, so dragging past the edge is not saved up. With a limit of 3,
    // a target of 2.9 and a drag of 0.5 give 3, and a following drag of -0.2 moves the target to
    // 2.8 at once.
    targetSidePos = std::clamp(targetSidePos + PlayerInput::moveDist, -maxSideMove, maxSideMove);
    pf::Transform* ball = player.playerBall->transform;
    pf::Vec3 p = ball->LocalPosition();
    p.x = Lerp(p.x, targetSidePos, Clamp01(dt * sideMoveSpeed));
    ball->SetLocalPosition(p);
    curSidePos = p.x;
}

// Steering by the physics body, for use while IsPhysicControlRelative turns MoveSideWay off. It
// uses the fixed step's time, and curSidePos gets the eased position rather than the body's real
// one, since UpdateState wants it for the yaw.
void PlayerRunningState::MoveSideWaySupreme(PlayerCon& player) {
    if (!player.playerBall || !player.ballHeightControlTop) return;
    const float dt = pf::Time().fixedDeltaTime;
    targetSidePos = std::clamp(targetSidePos + PlayerInput::moveDist, -maxSideMove, maxSideMove);
    pf::Transform* ball = player.playerBall->transform;
    const pf::Transform* top = player.ballHeightControlTop;
    const float x = ball->LocalPosition().x;
    curSidePos = Lerp(x, targetSidePos, Clamp01(dt * sideMoveSpeed));

    // The sideways speed grows with the distance to the target: 0.5 units away gives 0.5 × 4.84 =
    // 2.42 units per second, turned into world space along the tilted frame.
    lastVel = top->TransformDirection({(targetSidePos - x) * kPhysicsSideGain, 0.f, 0.f});
    const pf::Vec3 up = top->Up();
    if (pf::Rigidbody* body = player.playerBall->rigidbody) {
        const pf::Vec3 v = body->Velocity();
        // Keeps the part of the velocity along the frame's up, so falls and bounces go on, and
        // replaces the rest. Forward motion is dropped because the carrier supplies it.
        body->SetVelocity(up * glm::dot(v, up) + lastVel);
    }
    // Gravity pulls along the frame's own up axis, so on a tilted road the ball is pressed onto
    // the surface instead of sliding towards the world's down. This sets the gravity of the whole
    // physics world.
    if (pf::PhysicsWorld* world = pf::PhysicsWorld::CurrentOrNull()) world->SetGravity(up * kPhysicsGravity);

    const float limit = kPhysicsSideLimit * maxSideMove;
    const pf::Vec3 p = ball->LocalPosition();
    // The body may go 1.4 times as far as the drag target, which leaves room to leave the road's
    // edge. Local z is forced to 0 so that collisions cannot push the ball ahead of or behind the
    // carrier.
    ball->SetLocalPosition({std::clamp(p.x, -limit, limit), p.y, 0.f});
}

void PlayerRunningState::AlignUprightFrames(PlayerCon& player) {
    // Compares bits, not values within a tolerance, so that skipping the work gives exactly the
    // result that doing it would have given.
    const auto same = [](const pf::Quat& a, const pf::Quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const auto align = [&same](UprightInputs& last, pf::Transform* follow, pf::Transform* root, pf::Transform* top) {
        if (!follow || !root || !top) return;
        // Its result follows from the followed rotation and the top's chain alone: while both are
        // as they were after an alignment that changed nothing, it would change nothing again.
        // The chain is read only once the rotation matches (the carrier turns on most frames).
        const pf::Quat rotation = follow->Rotation();
        const bool onRoot = top->Parent() == root;
        if (onRoot && last.settled && same(rotation, last.follow)) {
            pf::RotationChain chain;
            if (chain.Read(top) && chain.SameAs(last.chain)) return;
        }
        const pf::Quat rootBefore = root->LocalRotation();
        const pf::Quat topBefore = top->LocalRotation();
        const pf::Vec2 heading = pf::QuatToPitchYaw(rotation);  // the roll is never used
        // Splits the followed rotation in two: the root takes the yaw, the top the pitch. The root
        // must turn first, because the top's world yaw is read on the next line and already
        // contains the root's turn.
        root->SetEuler({0.f, heading.y, 0.f});
        top->SetEuler({heading.x, pf::QuatToYaw(top->Rotation()), 0.f});
        // Of the chain only these two locals move: it stands as it was when both kept their bits.
        last.follow = rotation;
        // Settled means that this alignment changed neither rotation and that the chain could be
        // recorded. The chain is read last, only when the rest holds; if that fails, the next
        // frame aligns again.
        last.settled = onRoot && same(root->LocalRotation(), rootBefore) && same(top->LocalRotation(), topBefore) &&
                       last.chain.Read(top);
    };
    align(upright_[0], onHeightControllBallFollowTrans, player.ballHeightControlRoot, player.ballHeightControlTop);
    if (pf::Engine::Current().ActiveSceneName() != ToString(Scene::Towerun))
        align(upright_[1], onHeightCOntrollHumanFollowTrans, player.humanHeightControlRoot, player.humanHeightControlTop);
}

void PlayerRunningState::UpdateEnemyLabels(const PlayerCon& player) {
    // Nearness is 1 up to kLabelNear and falls to 0 over kLabelSpan more units; halfway through
    // the span the curve is asked for 0.5.
    const pf::Vec3 at = player.playerBall->transform->Position();
    for (const pf::Ref<Balls>& ref : enemyBalls) {
        Balls* enemy = ref.Get();
        if (!enemy || !enemy->ballDisplayUI) continue;
        const float d = glm::distance(at, enemy->transform->Position());
        enemy->ballDisplayUI->SetAlpha(ballAlphaCurve.Evaluate(1.f - Clamp01((d - kLabelNear) / kLabelSpan)));
    }
}

// --- losses -------------------------------------------------------------------------------------

void PlayerRunningState::PlayerBallZeroScoreHandle() {
    // The first cause wins: a reason already recorded is not overwritten by scoreCause.
    if (loseCause == LoseCause::None) loseCause = scoreCause;
    // Has to come before SetTripathState(false, 2): that call starts easing back to full speed
    // unless isEndGame is already set.
    EndGameHandle(false);
    pf::Time().timeScale = 1.f;
    StopKnockBack();
    curRunningTween.Kill();
    curHumanFollowTween.Kill();
    SetTripathState(false, 2);
    if (player_ && player_->playerBall) player_->playerBall->MakeBallDeath();
    if (player_)
        if (Human* rider = player_->human.Get()) rider->PlayAnim("Die");
    if (CameraCon* cam = Camera()) cam->CameraShake(kCrashShake);
    PlayerInput::isInputLock = true;
    PlayerInput::moveDist = 0.f;
    Feedback::Sound(SoundType::Crash);
    Feedback::Haptic(pf::HapticKind::Failure);
    Unsubscribe();
}

// The loss that does not come from the score. Without a recorded cause it counts as a fall, and it
// neither kills the ball nor plays the rider's death animation. As in the handler above,
// EndGameHandle goes first so that leaving the tri-path does not start a speed tween.
void PlayerRunningState::AddictionalStop(bool isInstaLose) {
    if (loseCause == LoseCause::None) loseCause = LoseCause::Fall;
    EndGameHandle(isInstaLose);
    pf::Time().timeScale = 1.f;
    StopKnockBack();
    curRunningTween.Kill();
    curHumanFollowTween.Kill();
    SetTripathState(false, 2);
    if (CameraCon* cam = Camera()) cam->CameraShake(kCrashShake);
    PlayerInput::isInputLock = true;
    PlayerInput::moveDist = 0.f;
    Feedback::Sound(SoundType::Crash);
    Feedback::Haptic(pf::HapticKind::Failure);
    Unsubscribe();
}

void PlayerRunningState::EndGameHandle(bool isInstaLose) {
    // Both kinds of loss end up here, and one can follow the other, as when a falling ball also
    // loses its score. The flag lets the first through, so one run adds one failure and one set of
    // events.
    if (isEndGame) return;
    isEndGame = true;
    const GameData& data = PlayerCon::Data();
    GameManager* game = GameManager::Ins();
    if (game) game->FailTimeIncrease();
    else ++GameManager::timeFailed;  // the counter outlives the manager; keep it right without one
    RunnerLinks::Call(RunnerLinks::level_fail, std::to_string(data.level + 1), GameManager::timeFailed);
    if (isInstaLose) {
        OpenLoseScreen();
    } else {
        // The callback captures nothing and calls a static function, so it does not depend on this
        // state still existing when the delay is over.
        loseTask_ = Timer::Schedule(RoutineHost(player_), kLoseScreenDelay, [] { OpenLoseScreen(); });
    }
    RunnerLinks::Call(RunnerLinks::g_game_end, std::to_string(data.level), std::string("lose"),
                      FloatText(game ? game->playTime : 0.f), ToString(data.curAplhabet), ToString(data.curBall));
}

void PlayerRunningState::OpenLoseScreen() {
    if (UIManager* ui = UIManager::Ins()) ui->OpenUI(UICanvasID::Lose);
    else pf::Log::Warning("PlayerRunningState: the lose screen is due, but the scene has no screen manager");
}

// --- speed --------------------------------------------------------------------------------------

float PlayerRunningState::RunMultiplier() const {
    // Without an active tween the last value written is returned, so effects still have a starting
    // point after the run tween has ended.
    return curRunningTween.IsActive() ? curRunningTween.TimeScale() : lastMultiplier_;
}

// Pass rider = false to change the carrier alone; the distance between the two then changes, which
// SlowStart makes use of.
void PlayerRunningState::SetRunMultiplier(float multiplier, bool rider) {
    lastMultiplier_ = multiplier;
    curRunningTween.SetTimeScale(multiplier);
    if (rider) curHumanFollowTween.SetTimeScale(multiplier);
}

void PlayerRunningState::SetRiderMultiplier(float multiplier) { curHumanFollowTween.SetTimeScale(multiplier); }

void PlayerRunningState::ZoomHandle(float multiplier) {
    CameraCon* cam = Camera();
    if (!cam) return;
    if (multiplier < 1.f) cam->ZoomInOnSlowDown(multiplier);
    else cam->ZoomourOnSpeedUp(multiplier);
}

// Stops the three effects that write the multiplier over time. The power boost has its own handle
// and is not touched.
void PlayerRunningState::KillSpeedTweens() {
    curSpeedupTween.Kill();
    curSlowDownTween.Kill();
    curSmoothTween.Kill();
}

void PlayerRunningState::Speedup(float duration) {
    if (isKnockingBack || (player_ && player_->IsPowerActive())) return;
    KillSpeedTweens();
    if (player_ && player_->playerBall) player_->playerBall->SetBallSpeedUPeffect(true);
    const float seconds = RunnerLinks::Ask(RunnerLinks::isPermanentSpeedUp, false) ? kPermanentSpeedupSeconds : duration;
    // The tween serves as a clock; its value is ignored. The multiplier climbs by
    // speedupAccelarate per second until it reaches the target, then holds until the time is up
    // and SmoothRunningTimeScale brings it back.
    curSpeedupTween = pf::Tween::Float(RunMultiplier(), kSpeedupTarget, seconds, [this](float) {
                          const float m = RunMultiplier();
                          if (m >= kSpeedupTarget) return;
                          const float next = m + pf::Time().deltaTime * speedupAccelarate;
                          SetRunMultiplier(next);
                          ZoomHandle(next);
                      }).OnComplete([this] {
        SmoothRunningTimeScale();
        if (player_ && player_->playerBall) player_->playerBall->SetBallSpeedUPeffect(false);
    });
    if (player_) curSpeedupTween.SetTarget(player_->Owner());
}

void PlayerRunningState::SlowDown(float duration) {
    // A second slow-down during the first is ignored, so repeated hits neither add up nor extend
    // it. Knock-backs and power boosts also take precedence.
    if (isKnockingBack || (player_ && player_->IsPowerActive()) || curSlowDownTween.IsActive()) return;
    curSpeedupTween.Kill();
    curSmoothTween.Kill();
    if (player_ && player_->playerBall) player_->playerBall->SetBallSpeedUPeffect(false);
    isSlowDown = true;
    curSlowDownTween = pf::Tween::Float(RunMultiplier(), kSlowdownTarget, duration, [this](float) {
                           float m = RunMultiplier();
                           if (m > kSlowdownTarget) m -= pf::Time().deltaTime * slowdownAccelarate;
                           SetRunMultiplier(m);
                           ZoomHandle(m);
                       })
                           .SetEase(slownDownCurve)
                           .OnComplete([this] {
                               SmoothRunningTimeScale();
                               curSlowDownTween = {};
                               isSlowDown = false;
                           })
                           .OnKill([this] {
                               curSlowDownTween = {};
                               isSlowDown = false;
                           });
    if (player_) curSlowDownTween.SetTarget(player_->Owner());
}

// Returns from any multiplier to 1 in a straight line: from 1.82 it is at 1.41 after half of the
// 0.72 seconds. The handle is kept so that a new effect can stop it.
void PlayerRunningState::SmoothRunningTimeScale() {
    curSmoothTween = pf::Tween::Float(RunMultiplier(), 1.f, kSmoothSeconds, [this](float v) {
                         SetRunMultiplier(v);
                         ZoomHandle(v);
                     }).SetEase(pf::Ease::Linear);
    if (player_) curSmoothTween.SetTarget(player_->Owner());
}

void PlayerRunningState::TrueSpeed() {
    const float from = RunMultiplier();
    // The zoom direction is chosen once from the starting speed. ZoomHandle would change sides at
    // the end of a climb, because it treats exactly 1 as a speed-up.
    const bool slower = from < 1.f;
    pf::TweenHandle back = pf::Tween::Float(from, 1.f, kTrueSpeedSeconds, [this, slower](float v) {
        SetRunMultiplier(v);
        if (CameraCon* cam = Camera()) {
            if (slower) cam->ZoomInOnSlowDown(v);
            else cam->ZoomourOnSpeedUp(v);
        }
    });
    if (player_) back.SetTarget(player_->Owner());
}

void PlayerRunningState::UpdatetimescaleChangeSpeed(float duration) {
    // Spreads the rise from the base pace to the ceiling over two thirds of duration /
    // kRunTimeScale. With a rise of 0.3, a base of 1 and a duration of 30 the rate is 0.3 / 20 =
    // 0.015 per second. The duration must not be zero.
    globalTimeScaleIncreaseSpeed = (globalTimeScaleMax - kRunTimeScale) / ((duration / kRunTimeScale) * kRampShare);
}

void PlayerRunningState::GlobalTimeScaleStep(float dt) {
    if (!isSpeedup) return;
    float& scale = pf::Time().timeScale;
    // Setbacks take the gained time scale away again, but not once it is down to 1; otherwise it
    // climbs until it reaches the ceiling.
    if (isKnockingBack || isSlowDown) {
        if (scale > 1.f) scale -= (dt / scale) * globalTimeScaleDecreaseSpeed;
    } else if (scale < globalTimeScaleMax) {
        scale += dt * globalTimeScaleIncreaseSpeed;
    }
}

void PlayerRunningState::StopKnockBack() {
    // The routine is stopped on the host that started it, since RoutineHost could give another one
    // by now. isKnockingBack is left alone: KnockBack reads it afterwards, and PowerBoost clears
    // it itself.
    if (pf::Behaviour* host = knockBackHost_.Get(); host && curKnockBack.IsRunning()) host->StopRoutine(curKnockBack);
    curKnockBack = {};
    knockBackHost_.Reset();
}

void PlayerRunningState::KnockBack() {
    StopKnockBack();
    // A hit during a knock-back restarts the roll, but the camera is sent to its root just for the
    // first one.
    if (!isKnockingBack)
        if (CameraCon* cam = Camera()) cam->ZoomToRoot(RunMultiplier());
    if (player_ && player_->playerBall) player_->playerBall->SetBallSpeedUPeffect(false);
    // Hosted on the game manager like every timed step of a plain object.
    pf::Behaviour* host = RoutineHost(player_);
    if (!host) return;
    knockBackHost_ = host;
    curKnockBack = host->StartRoutine(KnockBackRoutine(pf::Ref<PlayerCon>(player_)));
}

pf::Routine PlayerRunningState::KnockBackRoutine(pf::Ref<PlayerCon> player) {
    // The state belongs to the controller: once it is gone, so is `this`.
    isKnockingBack = true;
    timer = 0.f;
    curSlowDownTween.Kill();
    curSpeedupTween.Kill();
    if (player && player->playerBall) player->playerBall->SetBallSpeedUPeffect(false);
    while (timer < kBackRollSeconds) {
        SetRunMultiplier(Lerp(kBackRollFrom, kBackRollTo, std::sqrt(timer / kBackRollShape)));
        timer += pf::Time().deltaTime;
        co_await pf::NextFrame{};
        // The controller may be destroyed while the routine waits, and this state with it. The
        // test must follow each wait directly, before a member is touched.
        if (!player) co_return;
    }
    timer = 0.f;
    while (timer < kRecoverSeconds) {
        SetRunMultiplier(Lerp(kBackRollTo, 1.f, timer / kRecoverShape));
        timer += pf::Time().deltaTime;
        co_await pf::NextFrame{};
        if (!player) co_return;
    }
    isKnockingBack = false;
    SetRunMultiplier(1.f);
}

void PlayerRunningState::PowerBoost() {
    // Works before the state has been entered, by taking the controller from the scene and keeping
    // it in player_.
    PlayerCon* player = player_ ? player_ : PlayerCon::Ins();
    if (!player) return;
    player_ = player;
    StopKnockBack();
    isKnockingBack = false;  // the stopped routine never reaches its own reset
    KillSpeedTweens();
    if (GameManager* game = GameManager::Ins()) game->IsObstacleOneShot = false;
    if (player->playerBall) player->playerBall->SetBallEffect(PlayerBallEffectBonus::Booster);
    const float seconds = player->PowerTime();
    // Makes IsPowerActive true at once, before the tween's first step. From then on the field
    // holds the tween's fraction from 1 to 0, not seconds: with boost level 1 the boost lasts 2.0
    // seconds and the field reads 0.25 after 1.5.
    player->PowerTimeLeft = seconds;
    Feedback::Sound(SoundType::SpeedBoost);
    if (player->playerBall) player->playerBall->SetBallSpeedUPeffect(true);
    // A boost picked up during another replaces it and starts again with the full time.
    curPowerTween.Kill();
    curPowerTween = pf::Tween::Float(1.f, 0.f, seconds, [this, player](float v) {
                        RunnerLinks::Call(RunnerLinks::updatePowerValueNoSmooth, canvasGameplay.Get(), v);
                        player->PowerTimeLeft = v;
                        const float m = RunMultiplier();
                        if (m >= kPowerTarget) return;
                        const float next = m + pf::Time().deltaTime * speedupAccelarate;
                        SetRunMultiplier(next);
                        ZoomHandle(next);
                    })
                        .SetEase(pf::Ease::Linear)
                        .SetTarget(player->Owner())
                        .OnComplete([this, player] {
                            SmoothRunningTimeScale();
                            if (player->playerBall) player->playerBall->SetBallSpeedUPeffect(false);
                            if (GameManager* game = GameManager::Ins())
                                game->IsObstacleOneShot = GameHooks::Ask(GameHooks::isOneShotObstacleFlag, false);
                            if (player->playerBall) player->playerBall->SetBallEffect(PlayerBallEffectBonus::Normal);
                        });
}

// --- tri-paths ----------------------------------------------------------------------------------

void PlayerRunningState::SetTripathState(bool on, int lane) {
    // lane is the rewarded side as CheckBallPos numbers it: 1 for left, 2 for right. Switching on
    // stops the timed speed effects because TripathHandle then writes the multiplier each frame;
    // switching off eases back to full speed unless the run is lost.
    truePath = lane;
    subTimer = 0.f;
    isTripath = on;
    if (on) {
        KillSpeedTweens();
        return;
    }
    if (player_ && player_->playerBall) player_->playerBall->SetBallSpeedUPeffect(false);
    if (!isEndGame) TrueSpeed();
}

void PlayerRunningState::SwitchTripathTruePath() { truePath = truePath == 1 ? 2 : 1; }

int PlayerRunningState::CheckBallPos(const PlayerCon& player) const {
    // The exact middle counts as the right lane, and so does a missing ball.
    return player.playerBall && player.playerBall->transform->LocalPosition().x < 0.f ? 1 : 2;
}

void PlayerRunningState::TripathHandle(PlayerCon& player) {
    const float dt = pf::Time().deltaTime;
    const bool inTrueLane = CheckBallPos(player) == truePath;
    // Pays on the frame after the timer has passed 0.35 and starts again from 0. With frames of
    // 0.1 seconds the timer reads 0.4 after four of them and the fifth pays, so payments lie 0.5
    // seconds apart.
    if (subTimer > kTripathScoreSeconds) {
        const int start = player.playerBall ? player.playerBall->StartScore() : 0;
        if (player.playerBall) player.playerBall->UpdateScore(inTrueLane ? start : -start);
        subTimer = 0.f;
    } else {
        subTimer += dt;
    }
    // Moves a share of the remaining way each frame, so changing lanes bends the speed without a
    // jump. With a share of 0.1, a multiplier of 1 goes to 1.082 in the true lane and to 0.962 in
    // the wrong one.
    const float m = Lerp(RunMultiplier(), inTrueLane ? kTrueLaneMultiplier : kWrongLaneMultiplier, Clamp01(dt * accelarate));
    SetRunMultiplier(m);
    ZoomHandle(m);
    pf::ParticleSystem* particles = player.playerBall ? player.playerBall->speedupPart : nullptr;
    if (inTrueLane) StartParticles(particles);
    else if (particles) particles->Stop();
}

// --- helpers ------------------------------------------------------------------------------------

void PlayerRunningState::CameraFollow(bool on) {
    if (CameraCon* cam = Camera()) cam->SetCamFollow(on);
}

void PlayerRunningState::Subscribe() {
    // Removes an earlier subscription first, so one state never has two handlers and a loss is not
    // handled twice.
    Unsubscribe();
    zeroScoreSubscription_ = PlayerBalls::playerZeroScore.Add([this] { PlayerBallZeroScoreHandle(); });
}

void PlayerRunningState::Unsubscribe() {
    // An id of 0 means not subscribed. That makes repeated calls harmless, which is needed because
    // a loss, ExitState and the destructor all call this.
    if (zeroScoreSubscription_ == 0) return;
    PlayerBalls::playerZeroScore.Remove(zeroScoreSubscription_);
    zeroScoreSubscription_ = 0;
}

// --- loss causes --------------------------------------------------------------------------------

ScoreCauseScope::ScoreCauseScope(LoseCause cause) {
    // While the scope lives, a score that runs out is put down to `cause`, because
    // PlayerBallZeroScoreHandle copies scoreCause. Without a controller or a running state the
    // scope does nothing. The state is held by plain pointer, so it must outlive the scope.
    PlayerCon* player = PlayerCon::Ins();
    running_ = player ? player->runningState.get() : nullptr;
    if (!running_) return;
    before_ = running_->scoreCause;
    running_->scoreCause = cause;
}

ScoreCauseScope::~ScoreCauseScope() {
    // Restores the value found on entry rather than a default, so nested scopes unwind correctly:
    // after the inner one ends, the outer one's cause applies again.
    if (running_) running_->scoreCause = before_;
}
