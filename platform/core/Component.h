#pragma once
// Components attach to scene objects. A Behaviour adds an enabled flag and the life-cycle hooks;
// the engine calls them in the order documented on Engine.
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace pf {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    GameObject* Owner() const { return owner_; }
    Transform* GetTransform() const;
    const std::string& Name() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Typed helpers for the owner object.
    bool CompareTag(const std::string& tag) const;

    // A component whose only output is pixels (a mesh renderer) says so: an unwatched headless run
    // may leave unanimated the poses of objects that hold nothing else.
    virtual bool DrawsOnly() const { return false; }
    // One that looks at no pose but for what it draws (an animator sets poses, a particle system
    // places its particles) leaves them unseen as well.
    virtual bool PosesUnread() const { return DrawsOnly(); }

    // This component as a behaviour, or null: a flag read where a dynamic_cast would walk the
    // class tree (the engine asks it of every component it creates, enables or destroys).
    Behaviour* AsBehaviour();
    const Behaviour* AsBehaviour() const;

private:
    friend class GameObject;
    friend class Engine;
    friend class Behaviour;
    GameObject* owner_ = nullptr;
    bool isBehaviour_ = false;
};

class Behaviour : public Component {
public:
    Behaviour() { isBehaviour_ = true; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy: the state in which hooks run.
    bool IsActiveAndEnabled() const;

    // Routines: run at once up to the first wait; they die with this behaviour's object
    // (destroyed or deactivated). Starting on an inactive object logs and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // The step hooks, each with its own list in the engine: a pass visits only the behaviours
    // that override its hook.
    enum StepHook : uint8_t { kFixedStep, kFrameStep, kLateStep, kStepHooks };

    // Life-cycle hooks.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppQuit() {}

protected:
    // A behaviour that only answers events (trigger and collision contacts, application events)
    // and never steps says so in its constructor: the engine leaves it out of the per-frame,
    // physics-step and late passes, so a scene can hold thousands of them at no cost per frame.
    // It still gets OnCreate, OnEnable/OnDisable, OnStart, OnDestroy and every event.
    void SetNoFrameSteps() { frameSteps_ = false; }

private:
    friend class Engine;
    friend class GameObject;
    template <class T> static constexpr uint8_t StepHooksOf();

    bool frameSteps_ = true;
    uint8_t stepHooks_ = 0b111;   // bit per StepHook: the hooks this type overrides
    int32_t stepIndex_[kStepHooks] = {-1, -1, -1};  // slots in the engine's step lists
    bool enabled_ = true;
    bool created_ = false;     // OnCreate has run
    bool started_ = false;     // OnStart has run
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool startQueued_ = false;
    bool createPending_ = false;  // added inside a build; created when it ends
    int32_t listIndex_ = -1;      // slot in the engine's active list
};

// Whether T overrides a hook is read off the type of `&T::Hook`: a pointer to a member of
// Behaviour itself means nobody below replaced it. A hook T overrides out of reach (protected or
// private) cannot be named here and counts as overridden.
#define PF_OWNS_HOOK(Hook)                                                                    \
    [] {                                                                                      \
        if constexpr (requires { &T::Hook; })                                                 \
            return !std::is_same_v<decltype(&T::Hook), void (Behaviour::*)()>;               \
        else                                                                                  \
            return true;                                                                      \
    }()
template <class T> constexpr uint8_t Behaviour::StepHooksOf() {
    return uint8_t((PF_OWNS_HOOK(OnFixedUpdate) ? 1u << kFixedStep : 0u) |
                   (PF_OWNS_HOOK(OnUpdate) ? 1u << kFrameStep : 0u) |
                   (PF_OWNS_HOOK(OnLateUpdate) ? 1u << kLateStep : 0u));
}
#undef PF_OWNS_HOOK

inline Behaviour* Component::AsBehaviour() { return isBehaviour_ ? static_cast<Behaviour*>(this) : nullptr; }
inline const Behaviour* Component::AsBehaviour() const {
    return isBehaviour_ ? static_cast<const Behaviour*>(this) : nullptr;
}

}  // namespace pf
