#pragma once
// The Towerun rider: a character standing on a vertical stack of balls, carried along the track
// under the player controller's ball node (so the controller's steering moves it sideways). Track
// pieces act on it through its sensor: loose balls slide in at the bottom and lift the stack, walls
// strip balls off the bottom, lava melts and pits swallow them one by one, jump pads throw the
// whole stack over hazards; at the finish the stack is cashed in ball by ball.
//
// Heights are local to the rider object, in ball pitches: at rest ball i (0 = the top) stands at
// (currentHeight + count − 1 − i) × pitch and the character at (currentHeight + count) × pitch.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

#include <vector>

namespace pf {
class ParticleSystem;
class TrailRenderer;
}  // namespace pf
class Human;
class StackBall;

class Towerun : public pf::Behaviour {
public:
    static constexpr float kStepSecondsPerPitch = 0.2f;  // a restack moves one pitch in this time
    static constexpr float kCameraSeconds = 1.f;
    static constexpr float kSinkDistance = 100.f;        // lost balls drop this far ...
    static constexpr float kSinkSeconds = 5.f;           // ... in this time, then hide
    static constexpr float kLoseScreenDelay = 2.f;
    static constexpr float kCashInterval = 0.5f;
    static constexpr float kEndScreenDelay = 1.f;
    static constexpr float kIceBallInterval = 0.1f;
    static constexpr float kEndBallHeight = 0.22f;
    static constexpr float kCircleSeconds = 20.f;

    static inline pf::Ref<Towerun> Instance;

    pf::Transform* cameraTarget = nullptr;
    pf::Transform* sensorTransform = nullptr;
    pf::TrailRenderer* trailRenderer = nullptr;
    pf::GameObject* trailObj = nullptr;
    std::vector<pf::ParticleSystem*> smokeFxes;
    std::vector<pf::ParticleSystem*> collectBallFxes;
    std::vector<StackBall*> stackBallList;   // top first
    bool isJumping = false;
    int currentHeight = 0;
    pf::Transform* cachedTransform = nullptr;
    pf::Transform* riderTransform = nullptr;
    pf::Ref<Human> human;
    pf::TweenHandle cameraTargetTween;
    bool isMelting = false;
    bool isFalling = false;
    float duration = 0.f;
    float timeCounter = 0.f;
    float heightPerFrame = 0.f;
    std::vector<StackBall*> fallingBallList;  // bottom first
    // Set by the first loss; a loss acts once even when several pieces empty the stack at once.
    bool isLost = false;

    int Count() const { return int(stackBallList.size()); }

    void ChangeHuman();
    void OnEnterBonusState();
    void Lose();
    void Reorder(int distance, pf::Ease ease);
    void ChangeHeight(int height);
    void AdjustCamera();
    void SetActiveTrail(bool active);
    void AllStackBallStopRotate();

    // Sensor operations.
    void OnRiderCollectBall(StackBall* ball);
    void OnRiderCollideWithWall(int lostAmount, int wallHeight, bool isHighRoad);
    void FallOffHighRoad(int fallHeight);
    void StartMelting(float meltDuration);
    void StopMelting();
    void StartFallingDown(float fallDuration);
    void ClimbUp();
    void Jump(int height);
    void StartCollectIceBall(int amount);

    // Physics-step work, public for the tests' sake.
    void Melting();
    void Falling();
    void ABallMelted();
    void ABallFell();

    // The local heights of the resting stack (tests and the bot read them).
    static float BallHeight(int currentHeight, int count, int index);
    static float CharacterHeight(int currentHeight, int count);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;

private:
    void CreateHuman();
    pf::Routine CollectIceBallRoutine(int amount);
    pf::Routine CollectingBallRoutine();
    void SinkAway(StackBall* ball);
    void LowerStack(float amount);
    pf::TweenHandle riderTween_;
};
