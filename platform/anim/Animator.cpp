/*
 * Plays clips as a small state machine. Each update Step() first takes a trigger or condition
 * transition, then moves the time on, firing events and following exit-time transitions on the
 * way, and last writes the pose through Sample(). Every change of state goes through Enter(),
 * which resets the time, binds the clip's tracks to objects and raises serial_. Event callbacks
 * may play another state, disable the animator or destroy it, so the code around them compares
 * serial_ and holds a Ref to itself before touching members again. States must be added before the
 * transitions that name them.
 */
#include "platform/anim/Animator.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace pf {
namespace {
// Lets CurrentState() return a reference to something lasting when no state is active.
const std::string kNoState;
}  // namespace

std::string Animator::Describe() const {
    return "animator on \"" + (Owner() ? Owner()->Name() : std::string("?")) + "\"";
}

// --- set-up ------------------------------------------------------------------------------------

bool Animator::AddState(const std::string& name, AnimationClipPtr clip, float stateSpeed) {
    // Names must be unique, because transitions and Play() find a state by name and would reach
    // only the first of two.
    if (FindState(name) >= 0) {
        Log::Error(Describe() + ": state \"" + name + "\" exists already");
        return false;
    }
    // A state without a clip is allowed. It has length 0 and writes no pose, yet can still be
    // entered and left.
    if (clip) {
        if (std::string problem = clip->Validate(); !problem.empty()) {
            Log::Error(Describe() + ": state \"" + name + "\": " + problem);
            return false;
        }
    }
    State& s = states_.emplace_back();
    s.name = name;
    s.clip = std::move(clip);
    // A negative or non-finite speed becomes 0, which holds the state still; clips don't run
    // backwards.
    s.speed = std::isfinite(stateSpeed) ? std::max(0.f, stateSpeed) : 0.f;
    // Measured once here, so later arithmetic uses this length and doesn't walk the clip's tracks
    // again.
    s.length = s.clip ? s.clip->Length() : 0.f;
    // The first state added is the default until SetDefaultState() names another.
    if (default_ < 0) default_ = int(states_.size()) - 1;
    // On an animator that is already enabled, OnEnable() ran before there was a state to enter, so
    // the first one starts here. The flag is set after Enter() because Enter() clears it.
    if (current_ < 0 && IsActiveAndEnabled()) {
        Enter(default_, 0.f);
        enteredAsDefault_ = true;
    }
    return true;
}

// Switches the running state only while the animator still sits in the default it entered by
// itself and no time has passed. Once something was played or time has run, the new default waits
// for the next enabling.
void Animator::SetDefaultState(const std::string& name) {
    const int index = FindState(name);
    if (index < 0) {
        Log::Error(Describe() + ": no state \"" + name + "\" to be the default");
        return;
    }
    default_ = index;
    // Set-up right after the object was made: start in the new default, not the first state.
    if (enteredAsDefault_ && fresh_ && time_ == 0.f && current_ != index) Enter(index, 0.f);
}

bool Animator::AddTransition(const AnimatorTransition& t) {
    Transition r;
    r.from = t.from == kAnyState ? -1 : FindState(t.from);
    r.to = FindState(t.to);
    // -1 stands both for "any state" and for a name that wasn't found, so the name itself must be
    // compared to tell the two apart.
    if ((r.from < 0 && t.from != kAnyState) || r.to < 0) {
        Log::Error(Describe() + ": transition \"" + t.from + "\" → \"" + t.to + "\" names a state that does not exist");
        return false;
    }
    if (t.trigger.empty() && !t.hasExitTime && t.conditions.empty()) {
        Log::Error(Describe() + ": transition \"" + t.from + "\" → \"" + t.to + "\" has nothing to fire it");
        return false;
    }
    if (t.hasExitTime && (!std::isfinite(t.exitTime) || t.exitTime < 0.f)) {
        Log::Error(Describe() + ": transition \"" + t.from + "\" → \"" + t.to + "\": exit time below 0");
        return false;
    }
    r.trigger = t.trigger;
    r.hasExitTime = t.hasExitTime;
    r.exitTime = t.exitTime;
    r.conditions = t.conditions;
    r.canTransitionToSelf = t.canTransitionToSelf;
    // These flags let Step() skip the transition searches when nothing could fire. They must cover
    // every kind of transition added, or one would be silently passed over.
    if (!r.hasExitTime && r.trigger.empty()) triggerlessConditions_ = true;
    if (r.hasExitTime) {
        if (r.from < 0) anyStateExits_ = true;
        else states_[size_t(r.from)].hasExits = true;
    }
    transitions_.push_back(std::move(r));
    return true;
}

bool Animator::AddTriggerTransition(const std::string& from, const std::string& trigger, const std::string& to) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.trigger = trigger;
    return AddTransition(t);
}

// exitTime is a multiple of the clip's length counted from entry: 1 is the end of the first pass,
// 2.5 the middle of the third loop.
bool Animator::AddExitTransition(const std::string& from, const std::string& to, float exitTime) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.hasExitTime = true;
    t.exitTime = exitTime;
    return AddTransition(t);
}

// --- parameters --------------------------------------------------------------------------------

void Animator::SetTrigger(const std::string& name) {
    // A trigger is either set or not: setting it twice before it is used still fires one
    // transition.
    if (!IsTriggerSet(name)) triggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::IsTriggerSet(const std::string& name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::SetParameter(const std::string& name, float value) {
    for (Parameter& p : parameters_)
        if (p.name == name) {
            p.value = value;
            return;
        }
    parameters_.push_back({name, value});
}

// A parameter that was never set reads as 0, so an IfNot condition on it holds and an If condition
// doesn't.
float Animator::GetParameter(const std::string& name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return p.value;
    return 0.f;
}

// --- state -------------------------------------------------------------------------------------

int Animator::FindState(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

const std::string& Animator::CurrentState() const { return current_ >= 0 ? states_[size_t(current_)].name : kNoState; }

// The time isn't wrapped or held at the end, so 3 s into a 2 s clip gives 1.5. A state of length 0
// counts as finished and gives 1.
float Animator::NormalizedTime() const {
    if (current_ < 0) return 0.f;
    const float len = states_[size_t(current_)].length;
    return len > 0.f ? time_ / len : 1.f;
}

bool Animator::Play(const std::string& state, float normalizedTime) {
    const int index = FindState(state);
    if (index < 0) {
        Log::Error(Describe() + ": no state \"" + state + "\" to play");
        return false;
    }
    const float len = states_[size_t(index)].length;
    // Restarts the state even if it is already playing. `normalizedTime` is a share of the length:
    // 0.5 of a 2 s clip starts at 1 s. A negative or non-finite value starts at 0.
    Enter(index, std::isfinite(normalizedTime) ? std::max(0.f, normalizedTime) * len : 0.f);
    return true;
}

// The pose isn't written here but by the next Sample(). serial_ goes up even when the same state
// is entered again, which is how FireEvents() notices a restart; fresh_ lets events at exactly the
// start time fire.
void Animator::Enter(int state, float time) {
    current_ = state;
    time_ = time;
    fresh_ = true;
    enteredAsDefault_ = false;
    ++serial_;
    Bind(states_[size_t(state)]);
}

// Looks paths up once per entry, not on every frame, and keeps targets that are still alive. A
// path that isn't found leaves its target empty, and Sample() skips that track.
void Animator::Bind(State& s) {
    const size_t count = s.clip ? s.clip->tracks.size() : 0;
    if (s.targets.size() != count) {
        s.targets.assign(count, Ref<GameObject>());
        s.bound = false;
    }
    for (size_t i = 0; i < count; ++i) {
        // Lost targets (a child destroyed, or not made yet) are looked up again on entry.
        if (s.bound && s.targets[i]) continue;
        const std::string& path = s.clip->tracks[i].path;
        if (path.empty()) {
            s.targets[i] = Owner();
        } else if (Transform* child = GetTransform()->Find(path)) {
            s.targets[i] = child->Owner();
        }
    }
    s.bound = true;
    // Targets may have changed, so the list made by FindDrawnOnly() must not be reused.
    s.drawnOnlyVersion = 0;
}

// Needed when a path now leads to a different object while the old one still lives, since Bind()
// alone would keep the old one. The current state is bound at once, the others when next entered.
void Animator::Rebind() {
    for (State& s : states_) {
        s.bound = false;
        std::fill(s.targets.begin(), s.targets.end(), Ref<GameObject>());
    }
    if (current_ >= 0) Bind(states_[size_t(current_)]);
}

// --- transitions -------------------------------------------------------------------------------

bool Animator::ConditionsHold(const Transition& t) const {
    // The trigger and all conditions must hold together. This only looks; Take() uses the trigger
    // up once a transition is chosen.
    if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const float v = GetParameter(c.parameter);
        bool ok = false;
        switch (c.mode) {
        case AnimatorCondition::Mode::If: ok = v != 0.f; break;
        case AnimatorCondition::Mode::IfNot: ok = v == 0.f; break;
        case AnimatorCondition::Mode::Greater: ok = v > c.threshold; break;
        case AnimatorCondition::Mode::Less: ok = v < c.threshold; break;
        case AnimatorCondition::Mode::Equals: ok = v == c.threshold; break;
        case AnimatorCondition::Mode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

const Animator::Transition* Animator::FindConditionTransition() const {
    if (triggers_.empty() && !triggerlessConditions_) return nullptr;  // each one waits for a trigger
    for (int pass = 0; pass < 2; ++pass)  // any-state transitions first
        for (const Transition& t : transitions_) {
            // Pass 0 looks at any-state transitions, pass 1 at those of the current state. Within
            // a pass the one added first wins. Exit-time transitions are left to
            // FindExitTransition().
            if (t.hasExitTime || (pass == 0 ? t.from != -1 : t.from != current_)) continue;
            // Without this, an any-state transition whose conditions stay true would restart its
            // own target on every step.
            if (t.from == -1 && !t.canTransitionToSelf && t.to == current_) continue;
            if (ConditionsHold(t)) return &t;
        }
    return nullptr;
}

// The earliest exit-time transition of the current state reached by time `to`.
const Animator::Transition* Animator::FindExitTransition(float to, float& exitAt) const {
    const float len = states_[size_t(current_)].length;
    const Transition* best = nullptr;
    for (const Transition& t : transitions_) {
        if (!t.hasExitTime || (t.from != -1 && t.from != current_)) continue;
        if (t.from == -1 && !t.canTransitionToSelf && t.to == current_) continue;
        // An exit time of 0.75 on a 2 s clip is reached at 1.5 s. If the state is already past
        // that, say at 3 s because a condition held it back, the exit happens at 3 s, as soon as
        // the conditions allow.
        const float at = std::max(t.exitTime * len, time_);
        if (at > to || !ConditionsHold(t)) continue;
        // Strictly earlier, so of two exits at the same time the one added first is taken.
        if (!best || at < exitAt) {
            best = &t;
            exitAt = at;
        }
    }
    return best;
}

// Uses up the trigger of the transition taken. Other triggers stay set and may fire in a later
// state.
void Animator::Take(const Transition& t) {
    if (!t.trigger.empty()) ResetTrigger(t.trigger);
}

// --- playing -----------------------------------------------------------------------------------

// Fires the events of the current clip in (from, to] — [from, to] right after entering — once per
// loop. False when a callback switched state or silenced the animator.
bool Animator::FireEvents(float from, float to) {
    const State& state = states_[size_t(current_)];
    if (!state.clip || state.clip->events.empty()) return true;
    const AnimationClipPtr clip = state.clip;  // callbacks may add states
    const float len = state.length;
    const uint64_t serial = serial_;
    const bool includeFrom = fresh_;
    const Ref<Animator> self = this;  // a callback may destroy this animator outright
    auto fire = [&](float at, const AnimationEvent& e) {
        // The start is left out because the previous step ended there and has already fired it.
        // Right after entering there was no such step, so the start counts.
        if (!(at > from || (includeFrom && at >= from)) || at > to) return true;
        if (e.callback) e.callback(Owner());
        // `self` is tested first: if the callback destroyed the animator, the members read after
        // it no longer exist.
        return self && serial == serial_ && IsActiveAndEnabled() && !IsDestroyPending();
    };
    // Played once: time runs on past the end, but each event time is crossed a single time. Events
    // beyond the clip's length don't fire.
    if (!clip->loop || len <= 0.f) {
        for (const AnimationEvent& e : clip->events)
            if (e.time <= std::max(len, 0.f) && !fire(e.time, e)) return false;
        return true;
    }
    // Loop k fires its events at k × len + time; an event at the very end fires as each loop ends.
    const int64_t last = int64_t(std::floor(to / len));
    // For a 1 s loop stepping from 0.9 to 2.2, loops 0 to 2 are searched, and an event at 0.5
    // fires once, at 1.5. After a very long step only the latest loops are searched, so their
    // number stays bounded.
    const int64_t first = std::max<int64_t>({int64_t(std::floor(from / len)), last - kMaxLoopsPerStep, 0});
    for (int64_t k = first; k <= last; ++k)
        for (const AnimationEvent& e : clip->events)
            if (e.time <= len && !fire(float(double(k) * len + e.time), e)) return false;
    return true;
}

namespace {

bool MovesTransform(AnimationTrack::Kind kind) {
    return kind == AnimationTrack::Kind::Position || kind == AnimationTrack::Kind::Rotation ||
           kind == AnimationTrack::Kind::Scale;
}

}  // namespace

// Lists the tracks that must run even when nobody watches. A transform track is left out if its
// target is unwatched and its tree only draws. Float, colour and function tracks stay in, since
// their callbacks may do more than draw.
void Animator::FindDrawnOnly(State& s) {
    s.seenTracks.clear();
    for (size_t i = 0; i < s.targets.size() && i < s.clip->tracks.size(); ++i) {
        const GameObject* target = s.targets[i].Get();
        const bool drawnOnly = target && !target->GetTransform()->Watched() && target->TreeOnlyDraws();
        if (!drawnOnly || !MovesTransform(s.clip->tracks[i].kind)) s.seenTracks.push_back(uint32_t(i));
    }
    // Remembers which object structure the list was made for; Sample() makes it anew when the
    // structure has changed.
    s.drawnOnlyVersion = GameObject::StructureVersion();
}

// An unwatched headless run leaves unmoved the parts whose trees only draw (a rider's swinging
// limbs): nobody sees them. Everything else animates as ever, and time, transitions and events
// run the same.
void Animator::Sample() {
    if (current_ < 0) return;
    State& s = states_[size_t(current_)];
    if (!s.clip) return;
    // Targets may have been destroyed since binding, so each is checked at the moment of writing.
    const auto apply = [&s](size_t i, float t) {
        if (GameObject* target = s.targets[i].Get(); target && !target->IsDestroyPending())
            s.clip->tracks[i].Apply(target, t);
    };
    if (App::SkipsUnseenWork()) {
        if (s.drawnOnlyVersion != GameObject::StructureVersion()) FindDrawnOnly(s);
        if (s.seenTracks.empty()) return;
        const float t = AnimationClipDef::ClipTime(time_, s.length, s.clip->loop);
        for (const uint32_t i : s.seenTracks) apply(i, t);
        return;
    }
    const float t = AnimationClipDef::ClipTime(time_, s.length, s.clip->loop);
    for (size_t i = 0; i < s.targets.size() && i < s.clip->tracks.size(); ++i) apply(i, t);
}

// The order matters: transitions, then time and events, then the pose, so that the pose shows the
// state the step ended in.
void Animator::Step(float dt) {
    if (current_ < 0) {
        if (default_ < 0) return;
        Enter(default_, 0.f);
    }
    // At most one such transition is taken per step, before time moves, so the new state gets the
    // whole of this step's time.
    if (!triggers_.empty() || triggerlessConditions_)  // else each one waits for a trigger
        if (const Transition* t = FindConditionTransition()) {
            const int to = t->to;
            Take(*t);
            Enter(to, 0.f);
        }
    const float rate = std::isfinite(speed) ? std::max(0.f, speed) : 0.f;
    // Seconds of clip time to play: a dt of 0.1 at animator speed 2 and state speed 0.5 gives 0.1.
    // Negative or non-finite input gives 0, so time doesn't run backwards.
    float remaining = std::isfinite(dt) ? std::max(0.f, dt) * rate * states_[size_t(current_)].speed : 0.f;
    // Most states have no exit to reach and no events to fire: their time only runs on.
    if (const State& state = states_[size_t(current_)];
        !state.hasExits && !anyStateExits_ && (!state.clip || state.clip->events.empty())) {
        time_ = time_ + remaining;
        fresh_ = false;
        Sample();
        return;
    }
    // One pass per state visited. At 0.8 s in a 1 s clip with an exit at 1, a step of 0.5 s plays
    // 0.2 s, changes state and carries 0.3 s on. The limit ends the loop when states of length 0
    // keep exiting into each other.
    for (int hop = 0; hop < kMaxHopsPerStep; ++hop) {
        const float to = time_ + remaining;
        float exitAt = to;
        const State& state = states_[size_t(current_)];
        const Transition* exit = state.hasExits || anyStateExits_ ? FindExitTransition(to, exitAt) : nullptr;
        // Copied now because an event callback may add transitions, which can move the vector that
        // `exit` points into.
        const int exitTo = exit ? exit->to : -1;
        // Used up before the events run, so a callback that sets the same trigger again keeps it
        // for a later transition.
        if (exit) Take(*exit);
        if (state.clip && !state.clip->events.empty()) {
            const uint64_t serial = serial_;
            const Ref<Animator> self = this;
            // Fires up to the exit and no further: events beyond it belong to time this state
            // doesn't play. During the callbacks the state and its time are still those from
            // before the move.
            if (!FireEvents(time_, exitAt)) {
                // A callback played another state (sample it), switched the animator off or destroyed it.
                if (self && serial != serial_ && IsActiveAndEnabled()) Sample();
                return;
            }
        }
        time_ = exitAt;
        fresh_ = false;
        // No exit was reached, so the whole step has been played in this state.
        if (exitTo < 0) break;
        remaining = to - exitAt;
        Enter(exitTo, 0.f);
    }
    // Written once after all changes of state; states passed through within the step aren't posed.
    Sample();
}

// Enabling starts over in the default state and drops triggers left from before. Parameters keep
// their values.
void Animator::OnEnable() {
    triggers_.clear();
    if (default_ >= 0) {
        Enter(default_, 0.f);
        enteredAsDefault_ = true;
    }
}

void Animator::OnUpdate() {
    const TimeState& t = Time();
    // Unscaled mode follows real time, so the animation goes on while the game's time is slowed or
    // stopped.
    Step(updateMode == UpdateMode::Unscaled ? t.unscaledDeltaTime : t.deltaTime);
}

}  // namespace pf
