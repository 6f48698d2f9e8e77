/*
 * Runs the game one frame per Tick: physics steps that catch up with the scaled clock, then update
 * hooks, routines, tweens, late hooks and rendering, and last the destruction and scene loads
 * asked for meanwhile. Behaviours are appended to the active and step lists when enabled and leave
 * null holes when disabled, so a hook can switch or destroy things while a list is being walked.
 * Destroy and LoadScene queue their work for the end of a tick, where Compact may also close the
 * holes. Batches that have to outlast a hook call hold Refs, which read null once their object is
 * gone.
 */
#include "platform/core/Engine.h"

#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

namespace pf {
namespace {
constexpr int kSurvivorScene = -1;
}  // namespace

TimeState& Time() { return Engine::Current().Clock(); }

Engine::Engine() : routines_(std::make_unique<RoutineScheduler>()) {
    if (current_) Log::Error("a second Engine replaces the first");
    current_ = this;
}

Engine::~Engine() {
    // Tear down every object with its hooks, while the engine is still reachable.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* go : objects_)
        if (go && !go->GetTransform()->Parent()) roots.emplace_back(go);
    for (auto& r : roots)
        if (GameObject* go = r.Get()) DestroyObjectTree(go);
    routines_->Clear();
    if (current_ == this) current_ = nullptr;
}

void Engine::NoEngine() {
    Log::Error("no Engine exists");
    std::abort();
}

void Engine::AddSystem(EngineSystem* system, uint8_t hooks) {
    // Adding a system twice changes nothing, even with other hook bits. Each set bit puts it in
    // that hook's list, so a mask of 0b101 joins lists 0 and 2, in order of registration.
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    systems_.push_back(system);
    for (int hook = 0; hook < EngineSystem::kHooks; ++hook)
        if (hooks & (1u << hook)) systemsFor_[hook].push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
    for (auto& list : systemsFor_) list.erase(std::remove(list.begin(), list.end(), system), list.end());
}

// --- frame -------------------------------------------------------------------------------------

void Engine::Tick(float rawDeltaTime) {
    TimeState& t = time_;
    ++t.frameCount;
    // A long stall is cut to maximumDeltaTime, which also limits the physics steps one frame can
    // owe, and a negative time counts as zero. The unscaled clock ignores timeScale: at timeScale
    // 0 and a raw time of 0.016, unscaledTime still moves by 0.016 while deltaTime is 0.
    const float raw = std::clamp(rawDeltaTime, 0.f, t.maximumDeltaTime);
    t.unscaledDeltaTime = raw;
    t.unscaledTime += raw;
    t.deltaTime = raw * std::max(0.f, t.timeScale);
    t.time += t.deltaTime;

    for (EngineSystem* s : systemsFor_[EngineSystem::kBeginFrame]) s->BeginFrame();

    fixedAccumulator_ += t.deltaTime;
    const float frameDelta = t.deltaTime;
    // Whole steps are taken out and the rest is carried over: with a step of 0.02, an accumulator
    // of 0.05 runs two steps and keeps 0.01 for the next frame. The 1e-7 lets a sum that rounding
    // left just short still count as a step. A fixedDeltaTime of zero would never drain the
    // accumulator, so it runs no step.
    while (fixedAccumulator_ + 1e-7 >= t.fixedDeltaTime && t.fixedDeltaTime > 0.f) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        ++t.physicsStepCount;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        // Hooks that read deltaTime during a physics step see the step's length; the frame's value
        // is put back after each step for the passes that follow.
        t.deltaTime = t.fixedDeltaTime;
        RunStarts();
        ForEachStepper(Behaviour::kFixedStep, [](Behaviour* b) { b->OnFixedUpdate(); });
        for (EngineSystem* s : systemsFor_[EngineSystem::kPhysicsStep]) s->PhysicsStep(t.fixedDeltaTime);
        routines_->Resume(RoutineScheduler::Phase::PhysicsStep);
        t.inFixedStep = false;
        t.deltaTime = frameDelta;
    }
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;

    // Needed here too, as a frame may run no physics step. A behaviour first enabled later, during
    // OnUpdate or a routine, waits for the next RunStarts, and the late pass skips it because
    // started_ is still false.
    RunStarts();
    ForEachStepper(Behaviour::kFrameStep, [](Behaviour* b) { b->OnUpdate(); });
    routines_->Resume(RoutineScheduler::Phase::Frame);
    for (EngineSystem* s : systemsFor_[EngineSystem::kUpdateTweens]) s->UpdateTweens(t.deltaTime, t.unscaledDeltaTime);
    ForEachStepper(Behaviour::kLateStep, [](Behaviour* b) { b->OnLateUpdate(); });
    routines_->Resume(RoutineScheduler::Phase::EndOfFrame);
    for (EngineSystem* s : systemsFor_[EngineSystem::kRender]) s->Render();
    FlushDestroyed();
    ProcessSceneLoads();
    // Asked once a frame; most frames there are not enough holes to close up.
    if (needsCompact_ && holes_ * kHoleShare >= objects_.size() + behaviours_.size() + kHoleSlack) Compact();
}

template <class Fn>
void Engine::ForEachStepper(int hook, Fn&& fn) {
    ++iterating_;
    const std::vector<Behaviour*>& list = steppers_[hook];
    // The count is taken up front and entries are read by index, because a hook may enable
    // behaviours, which appends to this same vector and can move its storage. Those newcomers wait
    // for the next pass, and iterating_ keeps Compact from shifting slots meanwhile.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        if (b && b->started_ && !b->IsDestroyPending()) fn(b);
    }
    --iterating_;
    // Holes are closed up once a frame, at its end: a walk skips them meanwhile, and where they
    // are closed changes neither the order nor who is visited.
}

size_t Engine::StepperCount(Behaviour::StepHook hook) const {
    return size_t(std::count_if(steppers_[hook].begin(), steppers_[hook].end(), [](Behaviour* b) { return b; }));
}

void Engine::RunStarts() {
    if (startQueue_.empty()) return;
    // Run from a batch of its own: the hooks may queue more, for the next call. A start hook
    // that starts more from inside (a nested RunStarts) takes a fresh batch.
    std::vector<Ref<Behaviour>> queue;
    queue.swap(startBatch_);
    queue.swap(startQueue_);
    for (auto& ref : queue) {
        Behaviour* b = ref.Get();
        if (!b) continue;
        // Cleared even when the start is skipped below: a behaviour disabled before its turn is
        // then queued again by its next EnableBehaviour.
        b->startQueued_ = false;
        if (b->started_ || !b->IsActiveAndEnabled()) continue;
        b->started_ = true;
        b->OnStart();
    }
    queue.clear();
    if (startBatch_.capacity() < queue.capacity()) startBatch_.swap(queue);
}

// The lists keep the holes left by disabled behaviours and destroyed objects (every walk skips
// them) until there are enough of them to be worth closing up; order is kept either way.
void Engine::Compact() {
    if (iterating_ > 0 || !needsCompact_) return;
    if (holes_ * kHoleShare < objects_.size() + behaviours_.size() + kHoleSlack) return;
    needsCompact_ = false;
    holes_ = 0;
    // The write position never passes the read position, so live entries slide down in place. Each
    // stored index is rewritten along with its entry, because DisableBehaviour and
    // DestroyObjectTree find their slots by it: [A, null, B] becomes [A, B], and B's listIndex_
    // goes from 2 to 1.
    size_t w = 0;
    for (size_t r = 0; r < behaviours_.size(); ++r) {
        if (!behaviours_[r]) continue;
        behaviours_[r]->listIndex_ = int32_t(w);
        behaviours_[w++] = behaviours_[r];
    }
    behaviours_.resize(w);
    for (int hook = 0; hook < Behaviour::kStepHooks; ++hook) {
        std::vector<Behaviour*>& list = steppers_[hook];
        w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[r]->stepIndex_[hook] = int32_t(w);
            list[w++] = list[r];
        }
        list.resize(w);
    }
    w = 0;
    for (size_t r = 0; r < objects_.size(); ++r) {
        if (!objects_[r]) continue;
        objects_[r]->objectIndex_ = w;
        objects_[w++] = objects_[r];
    }
    objects_.resize(w);
}

// --- life cycle --------------------------------------------------------------------------------

void Engine::RegisterObject(GameObject* go) {
    go->objectIndex_ = objects_.size();
    go->scene_ = buildingScene_ ? buildingScene_ : activeSceneHandle_;
    objects_.push_back(go);
}

void Engine::OnComponentAdded(Component* c) {
    Behaviour* b = c->AsBehaviour();
    if (!b) return;
    // Inside a build, creation waits for EndBuild, so an OnCreate can already find the components
    // and objects that were added after its own.
    if (buildDepth_ > 0) {
        b->createPending_ = true;
        builtBehaviours_.emplace_back(b);
        return;
    }
    if (!c->Owner()->ActiveInHierarchy()) return;  // created when its object first activates
    b->created_ = true;
    b->OnCreate();
    if (b->enabled_ && b->Owner()->ActiveInHierarchy() && !b->IsDestroyPending()) EnableBehaviour(b);
}

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
    if (--buildDepth_ > 0) return;
    std::vector<Ref<Behaviour>> built;
    built.swap(builtBehaviours_);
    // Every mark is cleared before the first hook runs: an OnCreate that activates another built
    // object reaches its behaviours through ActivateTree, which passes over pending ones. Those
    // created early that way are skipped below by created_, and those on inactive objects wait for
    // their activation.
    for (auto& ref : built)
        if (Behaviour* b = ref.Get()) b->createPending_ = false;
    for (auto& ref : built) {
        Behaviour* b = ref.Get();
        if (!b || b->created_ || !b->Owner()->ActiveInHierarchy()) continue;
        b->created_ = true;
        b->OnCreate();
        if (b->enabled_ && b->Owner()->ActiveInHierarchy() && !b->IsDestroyPending()) EnableBehaviour(b);
    }
}

void Engine::EnableBehaviour(Behaviour* b) {
    if (b->enabledCalled_ || b->IsDestroyPending()) return;
    b->enabledCalled_ = true;
    // The slots are recorded before OnEnable runs, so a hook that disables its own behaviour finds
    // them to clear. Appending makes the order of enabling the order of visits.
    b->listIndex_ = int32_t(behaviours_.size());
    behaviours_.push_back(b);
    if (b->frameSteps_) {
        for (int hook = 0; hook < Behaviour::kStepHooks; ++hook) {
            if (!(b->stepHooks_ & (1u << hook))) continue;
            b->stepIndex_[hook] = int32_t(steppers_[hook].size());
            steppers_[hook].push_back(b);
        }
    }
    if (!b->started_ && !b->startQueued_) {
        b->startQueued_ = true;
        startQueue_.emplace_back(b);
    }
    b->OnEnable();
}

void Engine::DisableBehaviour(Behaviour* b) {
    if (!b->enabledCalled_) return;
    b->enabledCalled_ = false;
    // The slot is set to null rather than erased, as erasing would shift the slots recorded by
    // later behaviours and upset a walk in progress. An OnStart still queued is left alone here;
    // RunStarts drops it if the behaviour is still disabled by then.
    if (b->listIndex_ >= 0 && size_t(b->listIndex_) < behaviours_.size() && behaviours_[size_t(b->listIndex_)] == b) {
        behaviours_[size_t(b->listIndex_)] = nullptr;
        ++holes_;
    }
    b->listIndex_ = -1;
    for (int hook = 0; hook < Behaviour::kStepHooks; ++hook) {
        std::vector<Behaviour*>& list = steppers_[hook];
        const int32_t at = b->stepIndex_[hook];
        if (at >= 0 && size_t(at) < list.size() && list[size_t(at)] == b) {
            list[size_t(at)] = nullptr;
            ++holes_;
        }
        b->stepIndex_[hook] = -1;
    }
    needsCompact_ = true;
    b->OnDisable();
}

// Hooks may change the tree, so the walks go over copies, taken on the engine's walk stacks (a
// nested walk stacks its copies above and takes them off again). Entries gone meanwhile are skipped.
template <class T, class Fill, class Visit>
static void WalkCopies(std::vector<Ref<T>>& stack, Fill fill, Visit visit) {
    // Positions are kept rather than iterators, as a nested walk may grow the vector and move it.
    // If the outer walk holds entries 0 to 2 and a nested one adds 3 and 4, the nested one shrinks
    // the stack back to three entries when it ends.
    const size_t from = stack.size();
    fill(stack);
    const size_t to = stack.size();
    for (size_t i = from; i < to; ++i)
        if (T* p = stack[i].Get()) visit(p);
    stack.resize(from);
}

// Components first, then children.
void Engine::ActivateTree(GameObject* go) {
    WalkCopies(walkParts_, [go](auto& s) { for (auto& c : go->components_) s.emplace_back(c.get()); },
               [this, go](Component* c) {
                   // Behaviours of an unfinished build are left to EndBuild. The object's state is
                   // asked for each component, and again after OnCreate, because a hook may switch
                   // the object off halfway through.
                   Behaviour* b = c->AsBehaviour();
                   if (!b || b->createPending_ || b->IsDestroyPending() || !go->ActiveInHierarchy()) return;
                   if (!b->created_) {
                       b->created_ = true;
                       b->OnCreate();
                   }
                   if (b->enabled_ && go->ActiveInHierarchy()) EnableBehaviour(b);
               });
    WalkCopies(walkKids_, [go](auto& s) { for (Transform* t : go->transform_.Children()) s.emplace_back(t->Owner()); },
               [this](GameObject* child) {
                   if (child->activeSelf_ && child->ActiveInHierarchy()) ActivateTree(child);
               });
}

void Engine::DeactivateTree(GameObject* go) {
    WalkCopies(walkParts_, [go](auto& s) { for (auto& c : go->components_) s.emplace_back(c.get()); },
               [this](Component* c) {
                   if (Behaviour* b = c->AsBehaviour()) {
                       // Done even for a behaviour that is itself disabled, since
                       // SetEnabled(false) does not stop its routines.
                       routines_->StopAll(b);
                       DisableBehaviour(b);
                   }
               });
    WalkCopies(walkKids_, [go](auto& s) { for (Transform* t : go->transform_.Children()) s.emplace_back(t->Owner()); },
               [this](GameObject* child) {
                   if (child->activeSelf_) DeactivateTree(child);
               });
}

// --- destruction -------------------------------------------------------------------------------

void Engine::MarkDestroy(GameObject* go) {
    go->destroyRequested_ = true;
    const Transform* parent = go->transform_.Parent();
    RefreshDestroyMarks(go, parent && parent->Owner()->destroyPending_);
}

// An object is pending when it was destroyed itself or sits inside a pending one.
void Engine::RefreshDestroyMarks(GameObject* go, bool parentPending) {
    // Keeping the request apart from the inherited mark lets a child be rescued: when it is moved
    // out of a destroyed parent before the flush, OnParentChanged recomputes its mark to false and
    // it survives. A child that was destroyed itself stays marked wherever it goes.
    go->destroyPending_ = go->destroyRequested_ || parentPending;
    for (auto& c : go->components_) c->destroyPending_ = c->destroyRequested_ || go->destroyPending_;
    for (Transform* t : go->transform_.Children()) RefreshDestroyMarks(t->Owner(), go->destroyPending_);
}

void Engine::OnParentChanged(GameObject* go) {
    const Transform* parent = go->transform_.Parent();
    const bool parentPending = parent && parent->Owner()->destroyPending_;
    if (go->destroyPending_ != (go->destroyRequested_ || parentPending)) RefreshDestroyMarks(go, parentPending);
}

void Engine::Destroy(Object* object, float delay) {
    if (!object || object->destroyRequested_) return;
    if (delay > 0.f) {
        // A delayed object is not marked yet and goes on working. Its due time is on the scaled
        // clock: at time 10, a delay of 2 falls due at 12, however long a timeScale of 0 holds the
        // clock in between.
        delayedDestroy_.push_back({Ref<Object>(object), time_.time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) MarkDestroy(go);
    else object->destroyRequested_ = object->destroyPending_ = true;
    pendingDestroy_.emplace_back(object);
}

void Engine::DestroyImmediate(Object* object) {
    if (object) DestroyNow(object);
}

void Engine::FlushDestroyed() {
    // Most frames nothing delayed is due: the list is only rebuilt when something is.
    const auto due = [this](const Delayed& d) { return !d.object || d.at <= time_.time; };
    if (std::any_of(delayedDestroy_.begin(), delayedDestroy_.end(), due)) {
        std::vector<Delayed> later;
        for (auto& d : delayedDestroy_) {
            if (!d.object) continue;
            if (d.at <= time_.time) Destroy(d.object.Get());
            else later.push_back(d);
        }
        delayedDestroy_.swap(later);
    }
    // OnDestroy hooks may destroy more; run until nothing is left.
    while (!pendingDestroy_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyBatch_);  // an empty list that keeps its room, if there is one
        batch.swap(pendingDestroy_);
        for (auto& ref : batch)
            if (Object* o = ref.Get()) DestroyNow(o);
        batch.clear();
        if (destroyBatch_.capacity() < batch.capacity()) destroyBatch_.swap(batch);
    }
}

void Engine::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) DestroyObjectTree(go);
    else if (auto* c = dynamic_cast<Component*>(object)) DestroyComponent(c);
}

void Engine::DestroyObjectTree(GameObject* root) {
    // Every hook of the tree runs before anything is freed, so an OnDestroy may still read the
    // components of its children (children's hooks first, as they were made last).
    MarkDestroy(root);
    GameObject::BumpStructure();
    std::vector<Ref<GameObject>> nodes;  // pre-order
    // Pre-order puts a parent ahead of its children, so both backward walks reach the children
    // first: for a root A with children B and C, the hooks run on C, B, then A. The nodes are Refs
    // because a hook may destroy one of them outright.
    CollectTree(root, nodes);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (GameObject* go = it->Get()) RunDestroyHooks(go);
    if (GameObject* go = nodes.front().Get()) go->transform_.DetachFromParent();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        GameObject* go = it->Get();
        if (!go) continue;
        if (go->objectIndex_ < objects_.size() && objects_[go->objectIndex_] == go) {
            objects_[go->objectIndex_] = nullptr;
            ++holes_;
        }
        go->transform_.children_.clear();  // freed just before it
        delete go;
    }
    needsCompact_ = true;
}

void Engine::CollectTree(GameObject* go, std::vector<Ref<GameObject>>& out) {
    out.emplace_back(go);
    for (Transform* child : go->transform_.Children()) CollectTree(child->Owner(), out);
}

void Engine::RunDestroyHooks(GameObject* go) {
    // Walked by index, as a hook may add components and move the vector. OnDisable comes before
    // OnDestroy, and a behaviour whose OnCreate never ran gets no OnDestroy.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        if (Behaviour* b = go->components_[i]->AsBehaviour()) {
            routines_->StopAll(b);
            DisableBehaviour(b);
            if (b->created_) b->OnDestroy();
        }
    }
}

void Engine::DestroyComponent(Component* c) {
    GameObject::BumpStructure();
    c->destroyRequested_ = c->destroyPending_ = true;
    if (Behaviour* b = c->AsBehaviour()) {
        routines_->StopAll(b);
        DisableBehaviour(b);
        if (b->created_) b->OnDestroy();
    }
    auto& list = c->owner_->components_;
    // Searched for only after the hooks, which may have changed the list. Erasing the owning
    // pointer frees the component, so c must not be used afterwards.
    auto it = std::find_if(list.begin(), list.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

// --- scenes ------------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, int position, std::function<void()> build) {
    for (auto& s : scenes_) {
        if (s.name == name || s.position == position) {
            s = {name, position, std::move(build)};
            return;
        }
    }
    scenes_.push_back({name, position, std::move(build)});
}

const SceneInfo* Engine::FindScene(const std::string& name) const {
    for (auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

const SceneInfo* Engine::FindScene(int position) const {
    for (auto& s : scenes_)
        if (s.position == position) return &s;
    return nullptr;
}

std::shared_ptr<AsyncLoad> Engine::LoadScene(const std::string& name, LoadMode mode) {
    if (!FindScene(name)) {
        Log::Error("scene \"" + name + "\" is not registered");
        return nullptr;
    }
    auto load = std::make_shared<AsyncLoad>();
    load->scene = name;
    load->mode = mode;
    // Nothing is built here: the request waits for the end of a tick, so the caller can still set
    // allowActivation or add onCompleted functions on the returned load.
    loads_.push_back(load);
    return load;
}

std::shared_ptr<AsyncLoad> Engine::LoadScene(int position, LoadMode mode) {
    const SceneInfo* info = FindScene(position);
    if (!info) {
        Log::Error("no scene at list position " + std::to_string(position));
        return nullptr;
    }
    return LoadScene(info->name, mode);
}

void Engine::ProcessSceneLoads() {
    // In request order; a load held before activation holds the ones behind it too.
    while (!loads_.empty()) {
        std::shared_ptr<AsyncLoad> load = loads_.front();
        if (load->progress < 0.9f) load->progress = 0.9f;
        if (!load->allowActivation) return;
        // Taken off the queue before it is activated, since the build and its hooks may request
        // more scenes; those are appended and handled by this same loop.
        loads_.erase(loads_.begin());
        ActivateScene(*load);
    }
}

void Engine::ActivateScene(AsyncLoad& load) {
    const SceneInfo* info = FindScene(load.scene);
    if (load.mode == LoadMode::Single) {
        // Roots are collected first because the destroy hooks may change objects_. An additive
        // load skips this block and leaves the existing objects and the active scene as they are.
        std::vector<Ref<GameObject>> doomed;
        for (GameObject* go : objects_)
            if (go && !go->GetTransform()->Parent() && !go->surviveLoads_) doomed.emplace_back(go);
        for (auto& ref : doomed)
            if (GameObject* go = ref.Get()) DestroyObjectTree(go);
        FlushDestroyed();
        routines_->Sweep();  // the routines of the destroyed objects
    }
    const int handle = nextSceneHandle_++;
    if (load.mode == LoadMode::Single) {
        activeScene_ = info->name;
        activeSceneHandle_ = handle;
    }
    // Stays set until EndBuild returns, so that objects made by the OnCreate hooks running there
    // also belong to the new scene.
    buildingScene_ = handle;
    BeginBuild();
    info->build();
    EndBuild();
    buildingScene_ = 0;
    load.progress = 1.f;
    load.isDone = true;
    for (auto& fn : load.onCompleted) fn();
}

void Engine::SurviveLoads(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->GetTransform()->Parent()) root = root->GetTransform()->Parent()->Owner();
    if (root != object) Log::Warning("only root objects survive loads; keeping \"" + root->Name() + "\"");
    // ActivateScene reads this flag on roots only, hence the climb above: marking a child would
    // not save it from its root's destruction.
    root->surviveLoads_ = true;
    root->scene_ = kSurvivorScene;
}

// --- application events ------------------------------------------------------------------------

void Engine::SendAppPause(bool paused) {
    // A copy is walked because the hooks may enable or disable behaviours. It comes from the
    // active list and not the step lists, so behaviours that opted out of stepping are told as
    // well.
    std::vector<Ref<Behaviour>> targets(behaviours_.begin(), behaviours_.end());
    for (auto& ref : targets)
        if (Behaviour* b = ref.Get(); b && b->IsActiveAndEnabled()) b->OnAppPause(paused);
}

void Engine::SendAppQuit() {
    std::vector<Ref<Behaviour>> targets(behaviours_.begin(), behaviours_.end());
    for (auto& ref : targets)
        if (Behaviour* b = ref.Get(); b && b->IsActiveAndEnabled()) b->OnAppQuit();
}

}  // namespace pf
