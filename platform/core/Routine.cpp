/*
 * Drives coroutines from start to destruction. Starting one gives it an entry and an id, also
 * stored in its promise, and resumes it at once; a wait then uses that id to record in the entry
 * what it waits for. Resume checks those records against the frame clock for one phase and steps
 * the routines that are due. Kill destroys the coroutine of a finished or stopped routine, but its
 * entry stays listed until a sweep, so the list does not shift while routines start or stop one
 * another.
 */
#include "platform/core/Routine.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

namespace pf {

void Routine::promise_type::unhandled_exception() {
    // Rethrown to sort it by type; returning normally lets the coroutine reach its final suspend,
    // where Step sees it done and retires it.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

namespace {
RoutineScheduler& Sched() { return Engine::Current().Routines(); }
}  // namespace

// Engine::Exists() is asked before Sched(), which goes through Engine::Current(), so a handle that
// outlives the engine reads as not running.
bool RoutineHandle::IsRunning() const { return id != 0 && Engine::Exists() && Sched().IsRunning(id); }
void RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    Sched().SetAwaited(h.promise().id, id);
}
void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    Sched().SetWait(h.promise().id, RoutineScheduler::Wait::NextFrame);
}
void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    // The deadline is fixed at suspension: 0.5 seconds awaited at time 10 gives 10.5, and the
    // first later frame at or past that resumes.
    Sched().SetWait(h.promise().id, RoutineScheduler::Wait::Seconds, Time().time + seconds);
}
void WaitRealSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    Sched().SetWait(h.promise().id, RoutineScheduler::Wait::RealSeconds, Time().unscaledTime + seconds);
}
void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    Sched().SetCondition(h.promise().id, RoutineScheduler::Wait::Until, std::move(condition));
}
void WaitWhile::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    Sched().SetCondition(h.promise().id, RoutineScheduler::Wait::While, std::move(condition));
}
void EndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    Sched().SetWait(h.promise().id, RoutineScheduler::Wait::EndOfFrame);
}
void NextPhysicsStep::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    Sched().SetWait(h.promise().id, RoutineScheduler::Wait::PhysicsStep);
}

// --- scheduler ---------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

RoutineHandle RoutineScheduler::Start(Behaviour* host, Routine routine) {
    // After Release the parameter no longer owns the coroutine, so leaving this function does not
    // destroy it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->handle = h;
    entry->host = host;
    h.promise().id = entry->id;
    Entry* e = entry.get();
    // Listed and mapped before Step, because the first wait already looks the entry up by id.
    entries_.push_back(std::move(entry));
    byId_[e->id] = e;
    Step(*e);  // runs at once up to its first wait
    // A routine that ran to its end without waiting also yields an empty handle.
    return RoutineHandle{e->dead ? 0 : e->id};
}

void RoutineScheduler::Step(Entry& e) {
    e.wait = Wait::None;
    e.running = true;
    ++resuming_;
    e.handle.resume();
    --resuming_;
    e.running = false;
    e.suspendFrame = Time().frameCount;
    e.suspendStep = Time().physicsStepCount;
    if (e.handle.done()) e.dead = true;
    // Covers a routine that just finished and one stopped during its own resume, whose earlier
    // Kill could only mark it.
    if (e.dead) Kill(e);
}

void RoutineScheduler::Kill(Entry& e) {
    e.dead = true;
    deadKept_ = true;
    e.condition = nullptr;  // what the wait captured goes with the routine
    if (e.running) return;  // destroyed once it suspends
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
    byId_.erase(e.id);
}

void RoutineScheduler::Stop(uint64_t id) {
    if (Entry* e = Find(id)) Kill(*e);
}

void RoutineScheduler::StopAll(const Behaviour* host) {
    for (auto& e : entries_)
        if (!e->dead && e->host == host) Kill(*e);
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    const Entry* e = Find(id);
    // A routine whose host is pending destruction counts as over, so one awaiting it can go on.
    return e && !e->dead && !e->host->IsDestroyPending();
}

bool RoutineScheduler::Ready(const Entry& e, Phase phase) const {
    const TimeState& t = Time();
    switch (e.wait) {
    case Wait::EndOfFrame: return phase == Phase::EndOfFrame && e.endOfFrameResumed != t.frameCount;
    case Wait::PhysicsStep: return phase == Phase::PhysicsStep && t.physicsStepCount > e.suspendStep;
    default: break;
    }
    // The waits below need a later frame than the one they began in, so even WaitSeconds{0} takes
    // a frame.
    if (phase != Phase::Frame || t.frameCount <= e.suspendFrame) return false;
    switch (e.wait) {
    // Still None when the routine suspended on something that recorded no wait; it goes on next
    // frame.
    case Wait::None:
    case Wait::NextFrame: return true;
    case Wait::Seconds: return t.time >= e.until;
    case Wait::RealSeconds: return t.unscaledTime >= e.until;
    case Wait::Until: return e.condition();
    case Wait::While: return !e.condition();
    case Wait::Routine: return !IsRunning(e.awaited);
    default: return false;
    }
}

void RoutineScheduler::Resume(Phase phase) {
    // Routines started during this pass are appended and wait for a later phase.
    const size_t count = entries_.size();
    // By index, since starting a routine may reallocate entries_; the Entry itself stays put
    // behind its unique_ptr.
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        // A host that is to be destroyed resumes nothing more; its destruction ends the routine.
        if (e.dead || e.host->IsDestroyPending() || !Ready(e, phase)) continue;
        if (!e.host->Owner()->ActiveInHierarchy()) {  // safety net; the engine stops them first
            Kill(e);
            continue;
        }
        if (phase == Phase::EndOfFrame) e.endOfFrameResumed = Time().frameCount;
        Step(e);
    }
    if (resuming_ == 0) Sweep();
}

void RoutineScheduler::Sweep() {
    if (!deadKept_) return;  // nothing died since the list was last clean
    bool runningDead = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&runningDead](const std::unique_ptr<Entry>& e) {
                                      if (e->dead && e->running) runningDead = true;
                                      return e->dead && !e->running;
                                  }),
                   entries_.end());
    // Stays set while a dead routine is still executing, so a later sweep takes its entry.
    deadKept_ = runningDead;
}

void RoutineScheduler::Clear() {
    for (auto& e : entries_) {
        if (e->handle && !e->running) e->handle.destroy();
        e->handle = {};
    }
    entries_.clear();
    byId_.clear();
}

void RoutineScheduler::SetWait(uint64_t id, Wait kind, double value) {
    if (Entry* e = Find(id)) {
        e->wait = kind;
        e->until = value;
    }
}

void RoutineScheduler::SetCondition(uint64_t id, Wait kind, std::function<bool()> condition) {
    if (Entry* e = Find(id)) {
        e->wait = kind;
        e->condition = std::move(condition);
    }
}

void RoutineScheduler::SetAwaited(uint64_t id, uint64_t other) {
    if (Entry* e = Find(id)) {
        // Only the id is kept, so the awaited entry may be swept first; Ready then finds none and
        // lets the waiter go on.
        e->wait = Wait::Routine;
        e->awaited = other;
    }
}

}  // namespace pf
