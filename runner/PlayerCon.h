#pragma once
// The scene singleton that owns what the player controls in a run: the rolling ball, the rider,
// the nodes that carry them along the track, and the player's states. It keeps one current state,
// forwards the frame to it and switches states on request.
//
// Node layout (CreatePlayerRig in PlayerRig.h builds it):
//   carrier `transform` (moved along the track by the run tween)
//     ballSubpathRoot → ballHeightControlRoot (yaw of the path) → ballHeightControlTop (its pitch)
//       → ballHeightControl (jump height) → ball (local x = side offset) → modelPivot → ballHolder
//     triggerEnemy (wakes enemy balls ahead)
//   humanHolder (own tween on the same path, behind the carrier) → seat (the same lag forward)
//     → humanSubpathRoot → humanHeightControlRoot → humanHeightControlTop → humanHeightControl
//       → humanModelHolder → the rider model
#include "platform/core/Component.h"
#include "platform/tween/AnimationCurve.h"
#include "base/SingleTons.h"

#include <memory>

struct GameData;
class Human;
class PlayerBalls;
class PlayerIdleState;
class PlayerRunningState;
class PlayerState;

class PlayerCon : public SingleTons<PlayerCon> {
public:
    static constexpr float kStartLabelNear = 25.f;  // enemy label fade at start-up: full up to here
    static constexpr float kStartLabelSpan = 75.f;  // ... and gone this much farther

    PlayerCon();
    ~PlayerCon() override;

    pf::GameObject* rootObject = nullptr;   // own object when unset
    pf::Transform* transform = nullptr;     // the carrier; own transform when unset
    PlayerBalls* playerBall = nullptr;
    pf::Transform* ballHolder = nullptr;
    pf::Ref<pf::GameObject> ballModel;      // replaced by ResetModel
    pf::Transform* ballSubpathRoot = nullptr;
    pf::Ref<Human> human;                   // replaced by ResetModel
    pf::Transform* humanSubpathRoot = nullptr;
    pf::Transform* humanHolder = nullptr;
    pf::Transform* humanSubHolder = nullptr;
    pf::Transform* humanModelHolder = nullptr;
    pf::Transform* humanHeightControl = nullptr;
    pf::Transform* ballHeightControl = nullptr;
    pf::Transform* ballHeightControlRoot = nullptr;
    pf::Transform* ballHeightControlTop = nullptr;
    pf::Transform* humanHeightControlRoot = nullptr;
    pf::Transform* humanHeightControlTop = nullptr;
    pf::GameObject* triggerEnemy = nullptr;  // tagged "Trigger Enemy"; active only while running
    pf::Transform* trailHolder = nullptr;
    pf::Ref<pf::GameObject> trail;           // replaced by ResetModel
    // Nearness 0 (far) .. 1 (near) to the opacity of enemy score labels at start-up.
    pf::AnimationCurve ballAlphaCurve = pf::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    pf::Transform* powerUpEffectTrans = nullptr;
    pf::Transform* towerunTransform = nullptr;

    std::unique_ptr<PlayerIdleState> idleState;
    std::unique_ptr<PlayerRunningState> runningState;
    // The ending's state and the Towerun three live in the layers above the runner; the scene that
    // builds the controller installs them. A switch to a state that is not installed leaves the
    // controller without a current state.
    std::unique_ptr<PlayerState> bonusState;
    std::unique_ptr<PlayerState> idleStateTowerun;
    std::unique_ptr<PlayerState> runningStateTowerun;
    std::unique_ptr<PlayerState> bonusStateTowerun;
    PlayerState* currentState = nullptr;

    // Countdown value of a power boost, 1 down to 0; a boost is on while it is above 0.01.
    float PowerTimeLeft = 0.f;
    static constexpr float kPowerActive = 0.01f;
    bool IsPowerActive() const { return PowerTimeLeft > kPowerActive; }

    // Derived from the saved record on every read.
    float PowerTime() const;   // 0 at boost level 0, else level × 0.2 + 1.8 seconds
    int StartScore() const;    // the starting score upgrade
    float Income() const;      // money multiplier: income level × 0.05 + 1
    static float PowerTimeFor(int boostLevel);
    static float IncomeFor(int incomeMoneyValue);

    // Nothing when `target` is current; else the current state's exit, then the target's entry.
    void SwitchState(PlayerState* target);
    // What the home screen's start button (and the autoplay bot) does: SwitchState with the
    // running state. False when there is no controller in the scene.
    static bool SwitchToRunning();
    bool IsRunning() const;

    // Rebuilds the ball skin, the trail and the rider from the saved choices.
    void ResetModel();

    // Towerun mode.
    void OnInitTowerun();
    void StartStackRunner();

    // The live saved record; a new game's record when the scene has no data manager.
    static GameData& Data();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;

private:
    void SetEnemyLabelsAtStart();
    void ConnectShell();
};
