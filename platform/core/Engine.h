#pragma once
// The engine: owns every scene object, runs the frame, the routines and the scene loads.
//
// Frame order (Tick):
//   input (systems' BeginFrame)
//   → physics steps, each: physics-step hooks, simulate and contact events (systems), routines
//     waiting on the step
//   → first-frame hooks → per-frame steps → routines → tweens (systems) → late steps
//   → end-of-frame routines → render (systems) → deferred destruction → scene loads.
// One deviation: a behaviour that has not had its first-frame hook yet gets it right before its
// first physics-step hook, so OnStart always precedes every other step.
//
// Destruction takes the tree as it stands at the end of the frame: a child moved out of an object
// that is to be destroyed survives (and is no longer destroy-pending, unless it was destroyed
// itself), and a child moved into one goes with it. Meanwhile everything in the doomed tree takes
// no more steps and its routines are not resumed.
//
// Life cycle of a behaviour: OnCreate once (when it is added to an active object, when its
// object first becomes active, or at the end of a template / scene build), OnEnable/OnDisable
// as it or its object switch, OnStart once before its first step, OnDestroy once at the end of
// the frame in which it was destroyed.
// Each of the three step passes (physics, frame, late) visits only the behaviours whose type
// overrides that hook, in the order they were enabled; AddComponent reads that off the type.
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace pf {

// A subsystem that takes part in the frame (input, physics, tweens, rendering...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}
    virtual void PhysicsStep(float /*dt*/) {}
    virtual void UpdateTweens(float /*dt*/, float /*unscaledDt*/) {}
    virtual void Render() {}

    // The frame's calls, each with its own list in the engine: a pass calls only the systems
    // whose type overrides its hook (read off the type, as for behaviours).
    enum Hook : uint8_t { kBeginFrame, kPhysicsStep, kUpdateTweens, kRender, kHooks };
    template <class S> static constexpr uint8_t HooksOf();
};

// As for behaviours: `&S::Hook` names a member of EngineSystem itself when S does not replace it;
// one replaced out of reach counts as replaced.
#define PF_SYSTEM_OWNS_HOOK(Hook, Signature)                                                  \
    [] {                                                                                      \
        if constexpr (requires { &S::Hook; })                                                 \
            return !std::is_same_v<decltype(&S::Hook), void (EngineSystem::*) Signature>;    \
        else                                                                                  \
            return true;                                                                      \
    }()
template <class S> constexpr uint8_t EngineSystem::HooksOf() {
    return uint8_t((PF_SYSTEM_OWNS_HOOK(BeginFrame, ()) ? 1u << kBeginFrame : 0u) |
                   (PF_SYSTEM_OWNS_HOOK(PhysicsStep, (float)) ? 1u << kPhysicsStep : 0u) |
                   (PF_SYSTEM_OWNS_HOOK(UpdateTweens, (float, float)) ? 1u << kUpdateTweens : 0u) |
                   (PF_SYSTEM_OWNS_HOOK(Render, ()) ? 1u << kRender : 0u));
}
#undef PF_SYSTEM_OWNS_HOOK

enum class LoadMode { Single, Additive };

// Progress of an asynchronous scene load: 0 to 0.9 while loading, 1 once activated.
struct AsyncLoad {
    std::string scene;
    LoadMode mode = LoadMode::Single;
    float progress = 0.f;
    bool allowActivation = true;
    bool isDone = false;
    std::vector<std::function<void()>> onCompleted;
};

struct SceneInfo {
    std::string name;
    int position = 0;
    std::function<void()> build;
};

class RoutineScheduler;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Inline: asked for on nearly every engine call.
    static Engine& Current() {
        if (!current_) NoEngine();
        return *current_;
    }
    static bool Exists() { return current_ != nullptr; }

    // One frame of `rawDeltaTime` real seconds (clamped to TimeState::maximumDeltaTime).
    void Tick(float rawDeltaTime);
    TimeState& Clock() { return time_; }
    const TimeState& Clock() const { return time_; }

    // Systems take part in the order they were added. Added through its own type, a system is
    // left out of the passes of the hooks it does not override; through EngineSystem*, of none.
    template <class S> void AddSystem(S* system) {
        static_assert(std::is_base_of_v<EngineSystem, S>);
        if constexpr (std::is_same_v<S, EngineSystem>) AddSystem(system, uint8_t((1u << EngineSystem::kHooks) - 1));
        else AddSystem(system, EngineSystem::HooksOf<S>());
    }
    void AddSystem(EngineSystem* system) { AddSystem(system, uint8_t((1u << EngineSystem::kHooks) - 1)); }
    void RemoveSystem(EngineSystem* system);

    // Destruction is deferred to the end of the frame (or `delay` scaled seconds later).
    void Destroy(Object* object, float delay = 0.f);
    // Destroys at once, running the hooks; for teardown and scene switches, not gameplay.
    void DestroyImmediate(Object* object);
    void FlushDestroyed();

    // Template and scene builds: creation hooks of everything made inside run when the
    // outermost build ends, so builders can set fields first.
    void BeginBuild();
    void EndBuild();

    // Scenes.
    void RegisterScene(const std::string& name, int position, std::function<void()> build);
    const SceneInfo* FindScene(const std::string& name) const;
    const SceneInfo* FindScene(int position) const;
    std::shared_ptr<AsyncLoad> LoadScene(const std::string& name, LoadMode mode = LoadMode::Single);
    std::shared_ptr<AsyncLoad> LoadScene(int position, LoadMode mode = LoadMode::Single);
    void ProcessSceneLoads();
    const std::string& ActiveSceneName() const { return activeScene_; }
    int ActiveSceneHandle() const { return activeSceneHandle_; }
    void SurviveLoads(GameObject* object);

    // Application events to every active behaviour.
    void SendAppPause(bool paused);
    void SendAppQuit();

    // Objects in creation order (destroyed ones are skipped by the helpers below).
    const std::vector<GameObject*>& Objects() const { return objects_; }
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* go : objects_)
            if (go && !go->IsDestroyPending() && (includeInactive || go->ActiveInHierarchy()))
                if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* go : objects_)
            if (go && !go->IsDestroyPending() && (includeInactive || go->ActiveInHierarchy()))
                go->GetComponents<T>(out);
        return out;
    }

    RoutineScheduler& Routines() { return *routines_; }
    size_t BehaviourCount() const {
        return size_t(std::count_if(behaviours_.begin(), behaviours_.end(), [](Behaviour* b) { return b; }));
    }
    // Behaviours the pass of `hook` visits (enabled ones whose type overrides it).
    size_t StepperCount(Behaviour::StepHook hook) const;

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;

    [[noreturn]] static void NoEngine();
    void AddSystem(EngineSystem* system, uint8_t hooks);
    void RegisterObject(GameObject* go);
    void OnComponentAdded(Component* c);
    void ActivateTree(GameObject* go);     // hooks for a subtree that became active
    void DeactivateTree(GameObject* go);   // hooks for a subtree that became inactive
    void EnableBehaviour(Behaviour* b);
    void DisableBehaviour(Behaviour* b);
    void MarkDestroy(GameObject* go);
    void RefreshDestroyMarks(GameObject* go, bool parentPending);
    void OnParentChanged(GameObject* go);
    void DestroyNow(Object* object);
    void DestroyObjectTree(GameObject* root);
    void CollectTree(GameObject* go, std::vector<Ref<GameObject>>& out);
    void RunDestroyHooks(GameObject* go);
    void DestroyComponent(Component* c);
    void RunStarts();
    // Runs `fn` on the started, live behaviours of one step list (those in it when the pass began).
    template <class Fn> void ForEachStepper(int hook, Fn&& fn);
    void Compact();
    void ActivateScene(AsyncLoad& load);

    static inline Engine* current_ = nullptr;
    TimeState time_;
    double fixedAccumulator_ = 0.0;
    std::vector<EngineSystem*> systems_;
    std::vector<EngineSystem*> systemsFor_[EngineSystem::kHooks];  // per hook: those that override it
    // Stacks for the tree walks of activation (the hooks may change the tree, so they walk
    // copies); kept between walks so that a walk allocates nothing.
    std::vector<Ref<Component>> walkParts_;
    std::vector<Ref<GameObject>> walkKids_;
    std::vector<Ref<Behaviour>> startBatch_;    // the start queue being run
    std::vector<Ref<Object>> destroyBatch_;     // the destructions being run
    std::vector<GameObject*> objects_;
    std::vector<Behaviour*> behaviours_;      // active and enabled
    std::vector<Behaviour*> steppers_[Behaviour::kStepHooks];  // per step hook: those that override it
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<Ref<Object>> pendingDestroy_;
    struct Delayed { Ref<Object> object; double at; };
    std::vector<Delayed> delayedDestroy_;
    int buildDepth_ = 0;
    std::vector<Ref<Behaviour>> builtBehaviours_;
    int iterating_ = 0;
    bool needsCompact_ = false;
    size_t holes_ = 0;  // emptied slots in the lists since they were last closed up
    static constexpr size_t kHoleShare = 16, kHoleSlack = 64;  // close up at 1 in 16 (and 4 or more)
    std::unique_ptr<RoutineScheduler> routines_;

    std::vector<SceneInfo> scenes_;
    std::vector<std::shared_ptr<AsyncLoad>> loads_;
    std::string activeScene_;
    int activeSceneHandle_ = 0;
    int buildingScene_ = 0;
    int nextSceneHandle_ = 1;
};

// Short forms used throughout the game.
inline void Destroy(Object* object, float delay = 0.f) { Engine::Current().Destroy(object, delay); }
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectsOfType<T>(includeInactive);
}
inline void SurviveLoads(GameObject* object) { Engine::Current().SurviveLoads(object); }

// RAII form of BeginBuild/EndBuild.
class BuildScope {
public:
    BuildScope() { Engine::Current().BeginBuild(); }
    ~BuildScope() { Engine::Current().EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace pf
