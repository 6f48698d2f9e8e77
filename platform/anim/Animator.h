#pragma once
// The animator: named states, each playing a clip at a speed, and transitions between them fired
// by triggers, parameter conditions or the end of a clip.
//
// Each update (OnUpdate, with scaled time or, in Unscaled mode, real time so pause screens still
// animate): one trigger/condition transition may switch state (any-state transitions are
// checked first); the state's time advances by dt × speed × the state's speed, firing the clip's
// events it passes (once per loop); exit-time transitions switch state at their exit point,
// handing the rest of the step to the next state; then the current state's clip is sampled.
// A new state starts at time 0. Triggers stay set until a transition uses them or they are reset.
// Enabling the animator enters its default state (the first one added, unless set) and clears
// the triggers.
#include "platform/anim/AnimationClipDef.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pf {

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;     // If / IfNot test a bool; the others compare with the threshold
    float threshold = 0.f;
};

struct AnimatorTransition {
    std::string from;         // Animator::kAnyState for every state
    std::string to;
    std::string trigger;      // "" = none
    bool hasExitTime = false; // fires once the state reaches exitTime (normalised)...
    float exitTime = 1.f;
    std::vector<AnimatorCondition> conditions;  // ...and every condition holds
    bool canTransitionToSelf = true;             // any-state transitions: may restart the state
};

class Animator : public Behaviour {
public:
    enum class UpdateMode { Scaled, Unscaled };
    static constexpr const char* kAnyState = "";
    static constexpr int kMaxHopsPerStep = 8;     // exit-time chains within one update
    static constexpr int kMaxLoopsPerStep = 16;   // event passes of a looping clip within one update

    float speed = 1.f;        // playback multiplier; 0 freezes, negative counts as 0
    UpdateMode updateMode = UpdateMode::Scaled;

    // Set-up. Errors (duplicate or unknown names, unplayable clips) are logged and ignored.
    // A state checks its clip and keeps its length when added: finish a clip before adding it.
    bool AddState(const std::string& name, AnimationClipPtr clip, float stateSpeed = 1.f);
    void SetDefaultState(const std::string& name);
    bool AddTransition(const AnimatorTransition& transition);
    bool AddTriggerTransition(const std::string& from, const std::string& trigger, const std::string& to);
    bool AddExitTransition(const std::string& from, const std::string& to, float exitTime = 1.f);

    // Triggers and parameters.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool value) { SetParameter(name, value ? 1.f : 0.f); }
    void SetInt(const std::string& name, int value) { SetParameter(name, float(value)); }
    void SetFloat(const std::string& name, float value) { SetParameter(name, value); }
    bool GetBool(const std::string& name) const { return GetParameter(name) != 0.f; }
    int GetInt(const std::string& name) const { return int(GetParameter(name)); }
    float GetFloat(const std::string& name) const { return GetParameter(name); }

    // Switches to a state now, at a normalised time; false (logged) for an unknown state.
    bool Play(const std::string& state, float normalizedTime = 0.f);
    bool HasState(const std::string& name) const { return FindState(name) >= 0; }
    const std::string& CurrentState() const;   // "" before any state was entered
    float StateTime() const { return time_; }  // seconds of the current state, before wrapping
    float NormalizedTime() const;              // state time / clip length; 2.5 = half-way in the third loop

    // Finds children by path again (after the animated hierarchy changed).
    void Rebind();
    // Advances by `dt` seconds before speeds; OnUpdate calls it with the frame time.
    void Step(float dt);

    void OnEnable() override;
    void OnUpdate() override;
    bool PosesUnread() const override { return true; }

private:
    struct State {
        std::string name;
        AnimationClipPtr clip;
        float speed = 1.f;
        float length = 0.f;  // the clip's, read when the state is added
        std::vector<Ref<GameObject>> targets;  // one per track
        bool bound = false;
        // The tracks an unseen run still applies: all but those moving trees that only draw (see
        // Sample); as of this structure version.
        std::vector<uint32_t> seenTracks;
        uint64_t drawnOnlyVersion = 0;
        bool hasExits = false;  // an exit-time transition leaves this state
    };
    struct Transition {
        int from = -1;  // -1 = any state
        int to = 0;
        std::string trigger;
        bool hasExitTime = false;
        float exitTime = 1.f;
        std::vector<AnimatorCondition> conditions;
        bool canTransitionToSelf = true;
    };
    struct Parameter {
        std::string name;
        float value = 0.f;
    };

    int FindState(const std::string& name) const;
    void Enter(int state, float time);
    void Bind(State& state);
    bool ConditionsHold(const Transition& t) const;
    const Transition* FindConditionTransition() const;
    const Transition* FindExitTransition(float to, float& exitAt) const;
    void Take(const Transition& t);
    bool FireEvents(float from, float to);
    void Sample();
    void FindDrawnOnly(State& state);
    void SetParameter(const std::string& name, float value);
    float GetParameter(const std::string& name) const;
    std::string Describe() const;

    std::vector<State> states_;
    std::vector<Transition> transitions_;
    bool triggerlessConditions_ = false;  // a transition fired by conditions alone, without a trigger
    bool anyStateExits_ = false;          // an exit-time transition leaves from any state
    std::vector<std::string> triggers_;
    std::vector<Parameter> parameters_;
    int default_ = -1;
    int current_ = -1;
    float time_ = 0.f;
    bool fresh_ = false;          // entered and not yet advanced: events at the entry time fire
    bool enteredAsDefault_ = false;
    uint64_t serial_ = 0;         // bumps on every state entry (lets callbacks switch state safely)
};

}  // namespace pf
