#pragma once
// The start path: a stretch at the start of a level on which the ball is not simply carried. The
// component sits on the two trigger markers that open and close the stretch (`isEnd` on the
// closing one). Physics mode: the ball becomes a free body under strong gravity, steered by its
// sideways velocity, and a ball that drops below `deadHeight` loses the level at once. Hopping
// mode (`isPingPong`): the ball hops from checkpoint to checkpoint in jumps timed to the run
// speed and must land near each landing point, or it drops and the level is lost. In both modes
// the rider jumps off onto its waiting spot for the stretch and back onto the ball after it.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/TweenHandle.h"
#include "base/Enums.h"

#include <vector>

class PlayerCon;

class StartShittyPath : public pf::Behaviour {
public:
    static constexpr float kRunSpeed = 15.f;
    static constexpr float kJumpPower = 3.4f;
    static constexpr float kLabelLift = 1.14f;
    static constexpr float kLabelSeconds = 0.32f;
    static constexpr float kRiderJumpSeconds = 0.36f;
    static constexpr float kGravity = -9.8f;

    bool isEnd = false;
    // One start path is active at a time: the fall watcher and the rider's waiting routine.
    static inline pf::RoutineHandle c;
    static inline pf::RoutineHandle c1;
    float gravityMultipler = 3.69f;
    float deadHeight = -2.f;
    bool isTrigger = false;
    bool isPingPong = false;
    pf::AnimationCurve humanJumpCurve = DefaultJumpCurve();
    pf::AnimationCurve humanJumpbackCurve = DefaultJumpCurve();
    std::vector<pf::Transform*> jumpPointList;
    std::vector<pf::Transform*> checkPointList;
    std::vector<EffectType> effectList;
    int index = 0;
    float deadDistThreshold = 2.f;

    void OnplayerBallEnter();
    void OnplayerBallExit();
    void StartJumping();
    void Jump();
    float GetJumpDur() const;
    bool CheckPos() const;
    void MAkeHumanJumpShit();
    void MakeHumanJumpBack();

    // The hop lists disagree in length (a map fault the loader refuses): hopping cannot run.
    bool HopListsMatch() const;
    // Up over the first part of the way, then down onto the spot: v = h0 × (1 − curve).
    static pf::AnimationCurve DefaultJumpCurve();

protected:
    void OnTriggerEnter(pf::Collider* other) override;

private:
    void LiftLabel(bool up);
    void LoseBall(PlayerCon& player);
    pf::Routine FallWatcher(pf::Ref<PlayerCon> player);
    pf::Routine RiderJumpOff(pf::Ref<PlayerCon> player);
    pf::Routine RiderOnSpot(pf::Ref<PlayerCon> player);
    pf::Routine RiderJumpBack(pf::Ref<PlayerCon> player);
    static void StopStatic(pf::RoutineHandle& handle);

    pf::TweenHandle hop_;
    static inline pf::Ref<pf::Behaviour> host_;   // where c and c1 run
};
