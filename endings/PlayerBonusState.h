#pragma once
// The player controller's third state: it plays the level's ending once the run reaches the end
// of the track, turns the ending's result into the level's money (LevelManager.EarnedMoney),
// stores the best distance, sends the level-complete events and opens the end-of-level screen.
//
//   Original   the ball shoots through the wall of numbered blocks, steerable, losing score on
//              every block; the blocks broken are the money.
//   EnemyBall  the ball rolls straight down the road of checkpoint balls and stops at the first
//              one it cannot knock out; the last one knocked out sets the money.
//   KickBall   the ball is launched over a gap onto a road of running creatures, steerable, and
//              rolls into the chest; every creature hit and the chest pay.
//
// A plain object owned by the controller; its timed work runs on tweens and on the game manager.
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/TweenHandle.h"
#include "runner/PlayerState.h"

class MapInstance;
class PlayerCon;

class PlayerBonusState : public PlayerState {
public:
    static constexpr float kWallSpeed = 24.f;
    static constexpr float kCheckpointSpeed = 19.2f;
    static constexpr float kPathSpeed = 21.75f;
    static constexpr int kPathResolution = 10;
    static constexpr float kRollFrom = 2.82f;
    static constexpr float kAccelFrom = 0.86f, kAccelTo = 1.32f;
    static constexpr float kPowerTimeScale = 0.94f;
    static constexpr float kKickHeight = 10.f, kKickSeconds = 0.8f;
    static constexpr float kStandHeight = 2.4f, kStandSeconds = 0.62f;
    static constexpr float kRecentreSeconds = 0.5f;
    static constexpr float kMissedEndDelay = 2.f;
    static constexpr float kReachedEndDelay = 2.8f;
    static constexpr int kEndBlocks = 6;
    static constexpr float kFacingAngle = 90.f;

    PlayerCon* player = nullptr;
    MapInstance* map = nullptr;
    pf::TweenHandle curBallShootTween;
    pf::TweenHandle curAnimSpeedTween;
    pf::TweenHandle curAccelarateTwen;
    bool isBallStop = false;
    bool isEndGame = false;
    float targetSidePos = 0.f;
    float curSidePos = 0.f;
    float maxSideMove = 2.5f;
    float sideMoveSpeed = 12.f;
    bool isMovable = false;
    pf::AnimationCurve shootCurve = pf::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    float shootDuration = 3.5f;
    float timer = 0.f;
    float bestDist = 0.f;
    float checkBest = 0.f;
    bool isAngleRight = false;
    float angleCheck = 0.f;
    bool isBest = false;

    ~PlayerBonusState() override;

    void EnterState(PlayerCon& owner) override;
    void UpdateState(PlayerCon& owner) override;
    void ExitState(PlayerCon& owner) override;
    PlayerBonusState* AsBonus() override { return this; }

    // A checkpoint ball the ball could not knock out.
    void OnBallStop();
    // The ball entered the chest: steering ends and the ball goes back to the centre.
    void OnReachEndKickBall();
    void PlayerBallZeroScoreHandle();

    // The controller's bonus state, when it is this kind.
    static PlayerBonusState* Of(PlayerCon& owner);
    // The end handling ran and whether it came with the end reached.
    bool EndHandled() const { return isEndGame; }
    bool EndReached() const { return endReached_; }
    // The end-of-level screen has been asked for.
    bool EndScreenDue() const { return endScreenDue_; }

private:
    void OriginalEntry();
    void EnemyBallEntry();
    void KickBallEntry();
    void Kick();
    void Land();
    // The shared start of every forward motion: particles, roll speed, and the acceleration once
    // the motion has measured itself.
    void StartForwardMotion(pf::TweenHandle motion);
    void MotionCompleted();
    void MakeBallStop();
    void EndGameHandle(bool reachedEnd);
    void FinishAtStand();
    void WinSettle();
    void OpenCanvas();
    void Subscribe();
    void Unsubscribe();
    float DistanceToWall() const;

    int zeroScoreSubscription_ = 0;
    bool endReached_ = false;
    bool endScreenDue_ = false;
};
