#pragma once
// The state in which a main-mode level is played. Entry starts two path tweens: the run tween
// carries the controller's carrier node (and the ball with it) along the level's track, the rider
// tween carries the rider's holder along the same track behind it. The finger only moves the ball
// sideways inside the carrier's frame. The run's speed is the run tween's rate multiplier, which
// speed zones, bumpers, knock-backs, the power boost and tri-path lanes change; the rider tween
// copies it. The end of the run tween hands over to the bonus state; a zero score or a lost start
// path ends the level as lost.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/RotationChain.h"
#include "platform/core/Transform.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/TweenHandle.h"
#include "runner/LoseCause.h"
#include "runner/PlayerState.h"

#include <memory>
#include <vector>

class Balls;
class UICanvas;

// What a sub-road's entrance hands the running state when the ball takes it.
struct SubPathRoute {
    bool IsHalfPath = true;                // a level side road, or a raised one
    pf::Transform* transform = nullptr;    // the entrance: forward along the road, right across it
    pf::Transform* endPoint = nullptr;     // the end of the sub-road, forward along the road
    std::vector<pf::Vec3> path;            // world control points, the tracks' bezier layout
};

class PlayerRunningState : public PlayerState {
public:
    // Targets of the multiplier (the single-precision values nearest to these decimals).
    static constexpr float kSpeedupTarget = 1.5466667f;
    static constexpr float kPowerTarget = 1.7466667f;
    static constexpr float kSlowdownTarget = 0.53333336f;
    static constexpr float kRunTimeScale = 0.85f;
    static constexpr float kFirstLevelTimeScale = 0.82f;
    static constexpr float kRunSpeed = 15.f;
    static constexpr float kSideRange = 2.85f;
    static constexpr float kLabelNear = 32.f;   // enemy labels while running: full up to here
    static constexpr float kLabelSpan = 68.f;   // ... and gone this much farther
    static constexpr float kLoseScreenDelay = 2.f;

    PlayerRunningState();
    ~PlayerRunningState() override;

    // --- tuning (scene values may differ; entry forces the speed and the side range) ------------
    float moveForwardSpeed = kRunSpeed;
    float maxSideMove = kSideRange;
    float sideMoveSpeed = 12.f;
    float maxRotateAngle = 30.f;
    float sideRotateSensitive = 1.f;
    pf::AnimationCurve ballAlphaCurve = pf::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    float speedupAccelarate = 2.19f;
    float slowdownAccelarate = 2.99f;
    pf::AnimationCurve slownDownCurve = pf::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    float accelarate = 1.82f;
    float globalTimeScaleMax = 0.92f;
    float globalTimeScaleIncreaseSpeed = 0.072f;
    float globalTimeScaleDecreaseSpeed = 0.38f;

    // --- run-time state -------------------------------------------------------------------------
    std::vector<pf::Ref<Balls>> enemyBalls;
    float targetSidePos = 0.f;
    float curSidePos = 0.f;
    pf::TweenHandle curRunningTween;
    pf::TweenHandle curHumanFollowTween;
    pf::RoutineHandle curKnockBack;
    bool isEndGame = false;
    pf::Ref<UICanvas> canvasGameplay;  // the gameplay HUD, looked up at entry
    float curHeight = 0.f, curLerp = 0.f;
    pf::Transform* onHeightControllBallFollowTrans = nullptr;
    pf::Transform* onHeightCOntrollHumanFollowTrans = nullptr;
    float humanFollowOffset = 0.f;
    float BallHeightOffset = 0.f;
    float HumanHeightOffset = 0.f;
    bool IsPhysicControlRelative = false;
    bool IsHumanFollow = true;
    pf::Vec3 lastVel{0.f};

    pf::TweenHandle curSpeedupTween, curSlowDownTween, curSmoothTween, curPowerTween;
    float timer = 0.f;  // clock of the knock-back routine
    bool isKnockingBack = false;
    bool isSlowDown = false;
    bool isSpeedup = false;  // the global time-scale ramp is on for this run

    // Why the level was lost (None while it is not), and what a score change that leaves the
    // score at 0 is put down to (ScoreCauseScope below).
    LoseCause loseCause = LoseCause::None;
    LoseCause scoreCause = LoseCause::Zero;

    bool isTripath = false;
    int truePath = 2;
    float subTimer = 0.f;

    // --- the state protocol ---------------------------------------------------------------------
    void EnterState(PlayerCon& player) override;
    void UpdateState(PlayerCon& player) override;
    void ExitState(PlayerCon& player) override;

    // (Re)starts the run and rider tweens along road `road` from point `point`.
    virtual void StartRunning(PlayerCon& player, int road, int point);
    virtual void TrueSpeed();
    virtual void ZoomHandle(float multiplier);
    virtual void PlayerBallZeroScoreHandle();
    virtual void EndRunningHandle(PlayerCon& player);
    virtual void KnockBack();
    virtual void SlowStart();
    virtual void EnterSubRoadHanle(const SubPathRoute& subPath);

    // Losses.
    void AddictionalStop(bool isInstaLose);
    void EndGameHandle(bool isInstaLose);
    void HandleBallSpin();

    // Steering.
    void MoveSideWay(PlayerCon& player, float dt);
    void MoveSideWaySupreme(PlayerCon& player);
    float GetRunningSpeed() const { return moveForwardSpeed; }

    // Speed.
    void Speedup(float duration);
    void SlowDown(float duration);
    void PowerBoost();
    void SmoothRunningTimeScale();
    void UpdatetimescaleChangeSpeed(float duration);
    // The run tween's rate multiplier (the last one set once the tween is gone).
    float RunMultiplier() const;
    // Sets the multiplier of the run tween and, when `rider`, of the rider tween too.
    void SetRunMultiplier(float multiplier, bool rider = true);
    void SetRiderMultiplier(float multiplier);
    void GlobalTimeScaleStep(float dt);

    // Sub-roads and tri-paths.
    void ConvertMoveSideWayOnSubRoad(const SubPathRoute& subPath);
    void ConvertMoveSideWayOutSubRoad(const SubPathRoute& subPath);
    void SetTripathState(bool on, int lane);
    // The camera follows (and turns with) `node`: the ball's frame on a sub-road and its height
    // on a raised deck, instead of the carrier that runs ahead to wait at the end.
    static void CameraFollows(pf::Transform* node);
    void SwitchTripathTruePath();
    void TripathHandle(PlayerCon& player);
    // 1 left of the centre line, 2 from it on.
    int CheckBallPos(const PlayerCon& player) const;

    // Keeps the ball and rider frames on the path's heading and slope, never its roll.
    void AlignUprightFrames(PlayerCon& player);

    // Run-start analytics and play-time clock (the Towerun running state sends the same).
    static void SendRunStartEvents();

private:
    pf::Routine KnockBackRoutine(pf::Ref<PlayerCon> player);
    void StopKnockBack();
    void KillSpeedTweens();
    static void OpenLoseScreen();
    void CameraFollow(bool on);
    void UpdateEnemyLabels(const PlayerCon& player);
    void Subscribe();
    void Unsubscribe();
    void StopWatchers();
    pf::Routine PassWatcher(pf::Ref<PlayerCon> player, std::shared_ptr<const SubPathRoute> route, int which);
    pf::Routine RiderLagWatcher(pf::Ref<PlayerCon> player, float lag);
    void BallSwitchOver(PlayerCon& player, std::shared_ptr<const SubPathRoute> route);
    void BallReturn(PlayerCon& player, const SubPathRoute& route);
    void RiderSwitchOver(PlayerCon& player, std::shared_ptr<const SubPathRoute> route, float lag);
    void RiderReturn(PlayerCon& player, const SubPathRoute& route, float lag);
    void PlaceCameraOffset(const pf::Transform* frame, const pf::Vec3& cameraPosition) const;

    // What an upright alignment last read, and whether it then changed nothing: the followed
    // frame's rotation and, once settled, the top frame's chain (its parent is the root frame).
    struct UprightInputs {
        pf::Quat follow{1.f, 0.f, 0.f, 0.f};
        pf::RotationChain chain;
        bool settled = false;
    };
    UprightInputs upright_[2];  // the ball's frames, the rider's

    float lastMultiplier_ = 1.f;
    int zeroScoreSubscription_ = 0;
    pf::RoutineHandle loseTask_;
    pf::Ref<pf::Behaviour> knockBackHost_;
    pf::RoutineHandle watchers_[5];  // sub-road watchers A–E
    pf::Ref<pf::Behaviour> watcherHost_;
    pf::Transform* humanSubpathParent_ = nullptr;  // where the rider's sub-road frame rests
    PlayerCon* player_ = nullptr;    // the controller of the current run
};

// Puts the player's score changes made while it lives down to `cause` (an obstacle, an enemy
// ball): a change that leaves the score at 0 loses the level for it. Nests; no-op without a run.
class ScoreCauseScope {
public:
    explicit ScoreCauseScope(LoseCause cause);
    ~ScoreCauseScope();
    ScoreCauseScope(const ScoreCauseScope&) = delete;
    ScoreCauseScope& operator=(const ScoreCauseScope&) = delete;

private:
    PlayerRunningState* running_ = nullptr;
    LoseCause before_ = LoseCause::Zero;
};
