/*
 * Carries out handle calls by looking up the slot and serial in the current TweenSystem, so a
 * handle holds no pointer that could dangle. Queries fall back to a neutral value when the lookup
 * fails, and settings write straight into the found state and return a copy of the handle for
 * chaining. Calls that move a tween through time are passed to the system, most of them after a
 * check that no sequence owns it. Sequence building works from two cursors in the state,
 * sequenceEnd for appending and lastInsert for joining.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenState.h"
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <limits>
#include <string>

namespace pf {

using detail::TweenKind;
using detail::TweenState;

namespace {

// Returns null when there is no system as well as when the tween is gone. A non-null result
// therefore proves that a system exists, which is why callers go on to use TweenSystem::Current()
// without a test.
TweenState* Lookup(uint32_t slot, uint32_t serial) {
    TweenSystem* system = TweenSystem::CurrentOrNull();
    return system ? system->Find(slot, serial) : nullptr;
}

// Play controls belong to the sequence once a tween is inside one.
TweenState* Controllable(uint32_t slot, uint32_t serial, const char* what) {
    TweenState* t = Lookup(slot, serial);
    if (t && t->owner) {
        Log::Warning(std::string("tween: ") + what + " is ignored on a tween inside a sequence");
        return nullptr;
    }
    return t;
}

}  // namespace

bool TweenHandle::IsActive() const { return Lookup(slot_, serial_) != nullptr; }

// `started` is not consulted, so an unpaused tween that has yet to begin also reads as playing.
bool TweenHandle::IsPlaying() const {
    const TweenState* t = Lookup(slot_, serial_);
    return t && !t->paused && !t->complete;
}

bool TweenHandle::IsComplete() const {
    const TweenState* t = Lookup(slot_, serial_);
    return t && t->complete;
}

float TweenHandle::Elapsed(bool includeLoops) const {
    const TweenState* t = Lookup(slot_, serial_);
    if (!t) return 0.f;
    return includeLoops ? float(t->Elapsed()) : t->position;
}

float TweenHandle::Duration(bool includeLoops) const {
    const TweenState* t = Lookup(slot_, serial_);
    if (!t) return 0.f;
    if (!includeLoops) return t->duration;
    return t->Infinite() ? std::numeric_limits<float>::infinity() : float(t->TotalDuration());
}

float TweenHandle::ElapsedPercentage(bool includeLoops) const {
    const TweenState* t = Lookup(slot_, serial_);
    if (!t) return 0.f;
    // A zero duration cannot be divided by, so progress is then 0 or 1 by completion alone. An
    // endless tween has no total and reports the share of its current loop even with includeLoops:
    // position 0.5 of duration 2 gives 0.25.
    if (t->duration <= 0.f) return t->complete ? 1.f : 0.f;
    if (!includeLoops || t->Infinite()) return t->position / t->duration;
    return float(t->Elapsed() / t->TotalDuration());
}

int TweenHandle::CompletedLoops() const {
    const TweenState* t = Lookup(slot_, serial_);
    return t ? (t->complete ? t->loops : t->loop) : 0;
}

int TweenHandle::Loops() const {
    const TweenState* t = Lookup(slot_, serial_);
    return t ? t->loops : 0;
}

// A dead handle reads 0, the same as a tween held at rate 0; IsActive tells them apart.
float TweenHandle::TimeScale() const {
    const TweenState* t = Lookup(slot_, serial_);
    return t ? t->timeScale : 0.f;
}

float TweenHandle::Delay() const {
    const TweenState* t = Lookup(slot_, serial_);
    return t ? t->delay : 0.f;
}

namespace {
// Before the start the path is laid from where the node stands now; the start lays it again.
const Path* PathOf(uint32_t slot, uint32_t serial) {
    TweenState* t = Lookup(slot, serial);
    if (!t || t->kind != TweenKind::Path) return nullptr;
    // Until the start, each query lays the path afresh, so PathLength and PathPoint follow a
    // moving node but cost a rebuild per call.
    if (!t->started) detail::BuildPath(*t, detail::ReadVec3(*t));
    return &t->path;
}
}  // namespace

float TweenHandle::PathLength() const {
    const Path* path = PathOf(slot_, serial_);
    return path ? path->Length() : 0.f;
}

Vec3 TweenHandle::PathPoint(float percentage) const {
    const Path* path = PathOf(slot_, serial_);
    return path ? path->PointAt(percentage) : Vec3(0.f);
}

// --- settings ----------------------------------------------------------------------------------

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (TweenState* t = Lookup(slot_, serial_)) {
        t->ease = ease;
        // Clearing the flag lets the last SetEase call win over a curve set earlier.
        t->useCurve = false;
    }
    return *this;
}

TweenHandle TweenHandle::SetEase(const AnimationCurve& curve) const {
    if (TweenState* t = Lookup(slot_, serial_)) {
        t->curve = curve;
        // An empty curve leaves useCurve off, with the `ease` set earlier still in place.
        t->useCurve = !curve.Empty();
    }
    return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
    if (TweenState* t = Lookup(slot_, serial_)) {
        // Negative counts are all stored as -1 and 0 is raised to 1: -5 gives -1, 0 gives 1, 3
        // stays 3.
        t->loops = loops < 0 ? -1 : std::max(1, loops);
        t->loopType = type;
    }
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (TweenState* t = Lookup(slot_, serial_)) t->delay = std::max(0.f, seconds);
    return *this;
}

TweenHandle TweenHandle::SetSpeedBased(bool on) const {
    TweenState* t = Lookup(slot_, serial_);
    if (!t) return *this;
    if (t->started) Log::Warning("tween: SetSpeedBased after the start is ignored");
    else if (t->kind == TweenKind::Shake || t->kind == TweenKind::Sequence) Log::Warning("tween: shakes and sequences cannot be speed-based");
    else t->speedBased = on;
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool unscaled) const {
    if (TweenState* t = Lookup(slot_, serial_)) t->unscaled = unscaled;
    return *this;
}

TweenHandle TweenHandle::SetTimeScale(float scale) const {
    // Stored without clamping, because zero and negative rates have meanings of their own.
    if (TweenState* t = Lookup(slot_, serial_)) t->timeScale = scale;
    return *this;
}

TweenHandle TweenHandle::SetTarget(Object* target) const {
    if (TweenState* t = Lookup(slot_, serial_)) {
        t->target = Ref<Object>(target);
        t->hasTarget = target != nullptr;
    }
    return *this;
}

TweenHandle TweenHandle::SetDrawsOnly() const {
    if (TweenState* t = Lookup(slot_, serial_)) {
        // dynamic_cast passes null through, so a reference that yields null and a target that is
        // not a GameObject both end in the second error below.
        GameObject* target = t->hasTarget ? dynamic_cast<GameObject*>(t->target.Get()) : nullptr;
        if (t->property != detail::Property::Custom || t->kind == detail::TweenKind::Sequence) {
            Log::Error("tween: SetDrawsOnly is for getter/setter tweens");
        } else if (!target) {
            Log::Error("tween: SetDrawsOnly needs the target object set first");
        } else {
            t->drawsOnly = true;
            // The transform is taken from the target at this moment; a later SetTarget changes the
            // target but does not refresh it.
            t->transform = target->GetTransform();
        }
    }
    return *this;
}

TweenHandle TweenHandle::SetAutoKill(bool on) const {
    if (TweenState* t = Lookup(slot_, serial_)) t->autoKill = on;
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool on) const {
    if (TweenState* t = Lookup(slot_, serial_)) t->relative = on;
    return *this;
}

TweenHandle TweenHandle::From() const {
    if (TweenState* t = Lookup(slot_, serial_)) t->isFrom = true;
    return *this;
}

TweenHandle TweenHandle::SetLookAhead(float lookAhead, bool stableRoll) const {
    if (TweenState* t = Lookup(slot_, serial_)) {
        // A look-ahead of 0 or less switches the facing off again.
        t->orient = lookAhead > 0.f;
        t->lookAhead = lookAhead;
        t->stableRoll = stableRoll;
    }
    return *this;
}

namespace {
// The member pointer picks which callback to set, so the five setters below share one lookup.
// Assignment replaces the earlier function: a second OnComplete drops the first, and an empty
// function clears it.
void SetCallback(uint32_t slot, uint32_t serial, std::function<void()> TweenState::*member, std::function<void()> fn) {
    if (TweenState* t = Lookup(slot, serial)) t->*member = std::move(fn);
}
}  // namespace

TweenHandle TweenHandle::OnStart(std::function<void()> fn) const {
    SetCallback(slot_, serial_, &TweenState::onStart, std::move(fn));
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> fn) const {
    SetCallback(slot_, serial_, &TweenState::onUpdate, std::move(fn));
    return *this;
}

TweenHandle TweenHandle::OnStepComplete(std::function<void()> fn) const {
    SetCallback(slot_, serial_, &TweenState::onStepComplete, std::move(fn));
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
    SetCallback(slot_, serial_, &TweenState::onComplete, std::move(fn));
    return *this;
}

TweenHandle TweenHandle::OnKill(std::function<void()> fn) const {
    SetCallback(slot_, serial_, &TweenState::onKill, std::move(fn));
    return *this;
}

// --- control -----------------------------------------------------------------------------------

void TweenHandle::Kill(bool complete) const {
    // Uses Lookup, not Controllable, so a tween inside a sequence is passed on to the system where
    // Complete would stop with a warning.
    if (TweenState* t = Lookup(slot_, serial_)) TweenSystem::Current().Kill(*t, complete);
}

void TweenHandle::Complete() const {
    if (TweenState* t = Controllable(slot_, serial_, "Complete")) TweenSystem::Current().Complete(*t);
}

void TweenHandle::Pause() const {
    if (TweenState* t = Controllable(slot_, serial_, "Pause")) t->paused = true;
}

void TweenHandle::Play() const {
    if (TweenState* t = Controllable(slot_, serial_, "Play")) t->paused = false;
}

void TweenHandle::Restart() const {
    // Restart and Rewind make the same system call; the flag decides whether the tween plays on or
    // stays paused.
    if (TweenState* t = Controllable(slot_, serial_, "Restart")) TweenSystem::Current().Rewind(*t, true);
}

void TweenHandle::Rewind() const {
    if (TweenState* t = Controllable(slot_, serial_, "Rewind")) TweenSystem::Current().Rewind(*t, false);
}

void TweenHandle::Goto(float time, bool andPlay) const {
    if (TweenState* t = Controllable(slot_, serial_, "Goto")) TweenSystem::Current().Goto(*t, time, andPlay);
}

// --- sequences ---------------------------------------------------------------------------------

namespace {
TweenState* EditableSequence(uint32_t slot, uint32_t serial) {
    // The liveness test comes first because CanEditSequence takes a reference. A dead sequence
    // handle returns null without a message from here.
    TweenState* s = Lookup(slot, serial);
    if (!s) return nullptr;
    return TweenSystem::Current().CanEditSequence(*s) ? s : nullptr;
}

TweenState* NestableChildOf(uint32_t slot, uint32_t serial) {
    TweenState* t = Lookup(slot, serial);
    // Being alive is the one condition tested here. Callers check the sequence first, so this
    // warning does not appear when the sequence itself cannot be edited.
    if (!t) Log::Warning("tween: a dead or empty tween cannot join a sequence");
    return t;
}
}  // namespace

// The sequence calls return a SequenceHandle, while inherited settings such as SetEase return a
// plain TweenHandle, so in a chain the timeline calls have to come before the settings.
SequenceHandle SequenceHandle::Append(const TweenHandle& tween) const {
    if (TweenState* s = EditableSequence(slot_, serial_))
        if (TweenState* c = NestableChildOf(tween.slot_, tween.serial_)) TweenSystem::Current().Nest(*s, *c, s->sequenceEnd);
    return *this;
}

SequenceHandle SequenceHandle::Join(const TweenHandle& tween) const {
    if (TweenState* s = EditableSequence(slot_, serial_))
        if (TweenState* c = NestableChildOf(tween.slot_, tween.serial_)) TweenSystem::Current().Nest(*s, *c, s->lastInsert);
    return *this;
}

SequenceHandle SequenceHandle::Insert(float at, const TweenHandle& tween) const {
    if (TweenState* s = EditableSequence(slot_, serial_))
        if (TweenState* c = NestableChildOf(tween.slot_, tween.serial_)) TweenSystem::Current().Nest(*s, *c, at);
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    if (TweenState* s = EditableSequence(slot_, serial_)) {
        // Joining after an interval lines up with the interval's beginning: with the end at 2, an
        // interval of 1 sets lastInsert to 2 and sequenceEnd to 3, so Join then starts at 2 and
        // Append at 3.
        s->lastInsert = s->sequenceEnd;
        s->sequenceEnd += std::max(0.f, seconds);
        s->duration = s->sequenceEnd;
    }
    return *this;
}

SequenceHandle SequenceHandle::PrependInterval(float seconds) const {
    if (TweenState* s = EditableSequence(slot_, serial_)) {
        const float shift = std::max(0.f, seconds);
        // Items, callbacks and both cursors must move together to keep their spacing. Items at 0
        // and 2 with the end at 3, shifted by 1, become 1 and 3 with the end at 4, and a following
        // Join still meets the same item.
        for (auto& item : s->items) item.start += shift;
        for (auto& cb : s->sequenceCallbacks) cb.time += shift;
        s->sequenceEnd += shift;
        s->lastInsert += shift;
        s->duration = s->sequenceEnd;
    }
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> fn) const {
    if (TweenState* s = EditableSequence(slot_, serial_)) {
        // Moves the join point to the callback, so a Join that follows starts with it.
        // InsertCallback leaves lastInsert alone here.
        s->lastInsert = s->sequenceEnd;
        TweenSystem::Current().AddCallback(*s, s->sequenceEnd, std::move(fn));
    }
    return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float at, std::function<void()> fn) const {
    if (TweenState* s = EditableSequence(slot_, serial_)) TweenSystem::Current().AddCallback(*s, at, std::move(fn));
    return *this;
}

}  // namespace pf
