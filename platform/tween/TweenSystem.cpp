#include "platform/tween/TweenSystem.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pf {

using detail::SequenceCallback;
using detail::SequenceItem;
using detail::TweenKind;
using detail::TweenState;

namespace {

TweenSystem* g_current = nullptr;
uint32_t g_nextSerial = 1;  // shared by every system, so an old handle never matches a new tween

// Runs a tween's callback. The function is moved out while it runs, so a callback that replaces
// or clears itself never destroys the code that is running; false once the tween has died.
bool FireSet(TweenState& t, std::function<void()> TweenState::*callback) {
    const uint32_t serial = t.serial;
    std::function<void()> fn = std::move(t.*callback);
    t.*callback = nullptr;
    fn();
    if (t.serial == serial && !(t.*callback)) t.*callback = std::move(fn);
    return t.alive && t.serial == serial;
}

// The same, for a callback that may be unset (most are: this runs for every tween every frame).
inline bool Fire(TweenState& t, std::function<void()> TweenState::*callback) {
    return t.*callback ? FireSet(t, callback) : t.alive;
}

// An unwatched headless run moves the transforms of trees that only draw (a creature's hops, a
// rising score text) just when their tweens finish: nobody sees them on the way. Time, callbacks
// and the last value run as ever; a tween with an OnUpdate callback may look, so it writes.
// Getter/setter tweens are game code and run every frame, unless marked as changing only looks.
// A tree found to be seen counts as seen for the rest of the tween (writing is never wrong).
inline bool Unseen(TweenState& t, bool skipsUnseenWork) {
    if (!skipsUnseenWork || (t.property == detail::Property::Custom && !t.drawsOnly) || t.kind == TweenKind::Sequence ||
        t.onUpdate)
        return false;
    if (t.drawnOnlyVersion == detail::kSeenForGood || t.transform->Watched())
        return false;
    if (t.drawnOnlyVersion != GameObject::StructureVersion()) {
        const bool drawnOnly = t.transform->Owner()->TreeOnlyDraws();
        t.drawnOnlyVersion = drawnOnly ? GameObject::StructureVersion() : detail::kSeenForGood;
    }
    return t.drawnOnlyVersion != detail::kSeenForGood;
}

}  // namespace

// Records are recycled only when no tween code is on the stack: a callback may kill anything,
// including the tween that is running it.
class TweenSystem::Scope {
public:
    explicit Scope(TweenSystem& system) : system_(system) { ++system_.depth_; }
    ~Scope() {
        // Scopes nest: a Kill inside a callback inside UpdateTweens raises depth_ to 2 and Die to
        // 3, yet the flush waits until UpdateTweens itself leaves. References to records held
        // further up the stack therefore stay usable.
        if (--system_.depth_ == 0) system_.Flush();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    TweenSystem& system_;
};

TweenSystem::TweenSystem(size_t reserve) {
    if (g_current) Log::Error("a second TweenSystem replaces the first");
    g_current = this;
    Reserve(reserve);
}

TweenSystem::~TweenSystem() {
    if (Engine::Exists()) Engine::Current().RemoveSystem(this);
    if (g_current == this) g_current = nullptr;
}

TweenSystem& TweenSystem::Current() {
    if (!g_current) {
        Log::Error("no TweenSystem exists");
        std::abort();
    }
    return *g_current;
}

TweenSystem* TweenSystem::CurrentOrNull() { return g_current; }

// Each record is its own allocation, so references to it survive when pool_ grows. A record's slot
// equals its index in pool_, and a count below the present size adds no records.
void TweenSystem::Reserve(size_t count) {
    pool_.reserve(count);
    free_.reserve(count);
    running_.reserve(count);
    dead_.reserve(count);
    while (pool_.size() < count) {
        pool_.push_back(std::make_unique<TweenState>());
        pool_.back()->slot = uint32_t(pool_.size() - 1);
        free_.push_back(pool_.back()->slot);
    }
    // Hand out low slots first.
    std::sort(free_.begin(), free_.end(), std::greater<>());
}

// --- records -----------------------------------------------------------------------------------

TweenState& TweenSystem::Create(TweenKind kind) {
    uint32_t slot;
    if (free_.empty()) {
        slot = uint32_t(pool_.size());
        pool_.push_back(std::make_unique<TweenState>());
        pool_.back()->slot = slot;
    } else {
        slot = free_.back();
        free_.pop_back();
    }
    TweenState& t = *pool_[slot];
    t.serial = g_nextSerial++;
    // Serial 0 means no tween to Find, so the counter skips it when it wraps from 4294967295.
    if (g_nextSerial == 0) g_nextSerial = 1;
    t.alive = true;
    t.listed = true;
    t.kind = kind;
    t.ease = defaultEase_;
    running_.push_back(&t);
    ++activeCount_;
    return t;
}

bool TweenSystem::TargetGone(const TweenState& t) const {
    if (!t.hasTarget) return false;
    const Object* target = t.target.Get();
    return !target || target->IsDestroyPending();
}

// Returns null for a stale handle, a dead tween or one whose target is gone. The last case also
// kills the tween without callbacks, so a mere lookup can change the pool.
TweenState* TweenSystem::Find(uint32_t slot, uint32_t serial) {
    if (serial == 0 || slot >= pool_.size()) return nullptr;
    TweenState& t = *pool_[slot];
    if (t.serial != serial || !t.alive) return nullptr;
    if (TargetGone(t)) {
        Scope scope(*this);
        Die(t, true);
        return nullptr;
    }
    return &t;
}

TweenHandle TweenSystem::HandleOf(const TweenState& t) { return TweenHandle(t.slot, t.serial); }
SequenceHandle TweenSystem::SequenceHandleOf(const TweenState& t) { return SequenceHandle(t.slot, t.serial); }

void TweenSystem::Flush() {
    for (const uint32_t slot : dead_) {
        pool_[slot]->Reset();
        free_.push_back(slot);
    }
    dead_.clear();
    // Kept apart from dead_ because Nest also takes tweens out of running_ without killing them.
    // Records reset above read as not alive and are removed here as well.
    if (!needsCompact_) return;
    needsCompact_ = false;
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [](const TweenState* t) { return !t->alive || !t->listed; }),
                   running_.end());
}

// --- frame -------------------------------------------------------------------------------------

void TweenSystem::UpdateTweens(float dt, float unscaledDt) {
    Scope scope(*this);
    skipsUnseenWork_ = App::SkipsUnseenWork();
    const size_t count = running_.size();  // tweens made by callbacks wait for the next update
    for (size_t i = 0; i < count; ++i) {
        TweenState& t = *running_[i];
        if (!t.alive || !t.listed) continue;
        if (TargetGone(t)) {  // paused and finished ones too: nothing may touch the object again
            Die(t, true);
            continue;
        }
        if (t.paused || t.complete) continue;
        const float frameDt = t.unscaled ? unscaledDt : dt;
        if (t.started && t.delayDone) Advance(t, frameDt * t.timeScale);
        else Step(t, frameDt);  // waiting out its delay, or starting
    }
}

void TweenSystem::Step(TweenState& t, float frameDt) {
    float dt = frameDt * t.timeScale;
    if (!t.delayDone) {
        if (t.delay > 0.f) {
            if (dt <= 0.f) return;  // only forward time counts towards the delay
            t.delayElapsed += dt;
            if (t.delayElapsed < t.delay) return;
            dt = t.delayElapsed - t.delay;
        }
        t.delayDone = true;
    }
    if (t.started) {
        Advance(t, dt);
    } else if (Start(t)) {
        Move(t, dt);
    }
}

inline void TweenSystem::Advance(TweenState& t, float dt) {
    if (dt == 0.f || (dt < 0.f && t.Elapsed() <= 0.0)) return;  // held, or rolled back to the start and holding there
    Move(t, dt);
}

inline void TweenSystem::Move(TweenState& t, float dt) {
    const bool unseen = Unseen(t, skipsUnseenWork_);
    const double time = std::max(0.0, t.Elapsed() + double(dt));
    // Most steps land inside the tween with no callback to run: only the value moves. The rest,
    // Seek does in full.
    if (t.kind != TweenKind::Sequence && t.duration > 0.f && (t.Infinite() || time < t.TotalDuration())) {
        const int loopsBefore = t.loop;
        const double d = t.duration;
        if (time < d) {
            // The first loop, as the division below would find it (time / d < 1 exactly when
            // time < d) without waiting on one.
            t.loop = 0;
            t.position = float(time);
        } else {
            t.loop = int(time / d);  // time >= 0: truncation floors
            t.position = float(time - double(t.loop) * d);
        }
        if (!unseen) detail::ApplyValue(t);  // a setter may complete its own tween
        if (t.onUpdate || t.onStepComplete || t.complete) Notify(t, loopsBefore, false, true);
        return;
    }
    Seek(t, time, true, unseen);
}

bool TweenSystem::Start(TweenState& t) {
    // Set before the callback, so an onStart that calls Goto or Complete doesn't start the tween a
    // second time and capture its values again.
    t.started = true;
    detail::CaptureStart(t);
    return Fire(t, &TweenState::onStart);
}

// Moves a started tween to `time` (loops included), writes its value (an unseen one only at its
// end) and runs the callbacks (Notify).
void TweenSystem::Seek(TweenState& t, double time, bool notifySteps, bool unseen) {
    const bool wasComplete = t.complete;
    const int loopsBefore = t.complete ? t.loops : t.loop;
    // Endless zero-length loops would never end; they complete once.
    if (t.duration <= 0.f && t.loops < 0) t.loops = 1;
    const double total = t.Infinite() ? std::numeric_limits<double>::infinity() : t.TotalDuration();
    time = std::clamp(time, 0.0, total);

    if (t.kind == TweenKind::Sequence) {
        SeekSequence(t, time);
        if (!t.alive) return;
    } else {
        const double d = t.duration;
        if (time >= total) {
            t.loop = t.loops - 1;
            t.position = t.duration;
            t.complete = true;
        } else {
            t.loop = d > 0.0 ? int(time / d) : 0;  // time >= 0: truncation floors
            t.position = float(time - double(t.loop) * d);
            t.complete = false;
        }
        if (t.complete || !unseen) detail::ApplyValue(t);
    }
    Notify(t, loopsBefore, wasComplete, notifySteps);
}

// The callbacks of a move: OnUpdate, OnStepComplete per loop finished going forward (when asked),
// OnComplete. Does nothing while they are unset and the tween is not complete.
void TweenSystem::Notify(TweenState& t, int loopsBefore, bool wasComplete, bool notifySteps) {
    if (!Fire(t, &TweenState::onUpdate)) return;
    const int loopsAfter = t.complete ? t.loops : t.loop;
    if (notifySteps)
        for (int i = loopsBefore; i < loopsAfter; ++i)
            if (!Fire(t, &TweenState::onStepComplete)) return;
    if (t.complete && !wasComplete) {
        if (!Fire(t, &TweenState::onComplete)) return;
        if (t.autoKill && !t.owner) Die(t, false);
    }
}

// A sequence passes every loop boundary on the way, so its children see each loop's end and
// the next one's start (a restart rewinds them).
void TweenSystem::SeekSequence(TweenState& t, double time) {
    const double d = t.duration;
    if (d <= 0.0) {
        t.loop = t.loops - 1;
        t.position = 0.f;
        t.complete = true;
        DriveSequence(t);
        return;
    }
    // With a duration of 2, going from 1.5 to 4.5 drives the children to 2, then through loop 1
    // from 0 to 2, then from 0 to 0.5 in loop 2. A time exactly on a boundary belongs to the next
    // loop, except at the very end.
    if (time >= t.Elapsed()) {
        for (;;) {
            const double loopStart = double(t.loop) * d;
            if (time < loopStart + d) {
                t.position = float(time - loopStart);
                DriveSequence(t);
                return;
            }
            t.position = t.duration;
            DriveSequence(t);
            if (!t.alive) return;
            if (!t.Infinite() && t.loop >= t.loops - 1) {
                t.complete = true;
                return;
            }
            ++t.loop;
            t.position = 0.f;
            DriveSequence(t);
            if (!t.alive) return;
        }
    }
    // The mirror of the forward walk: each loop is driven to its start, then the one before it is
    // entered at its end, until the target loop or loop 0 is reached.
    t.complete = false;
    for (;;) {
        const double loopStart = double(t.loop) * d;
        if (time >= loopStart || t.loop == 0) {
            t.position = float(std::max(0.0, time - loopStart));
            DriveSequence(t);
            return;
        }
        t.position = 0.f;
        DriveSequence(t);
        if (!t.alive) return;
        --t.loop;
        t.position = t.duration;
        DriveSequence(t);
        if (!t.alive) return;
    }
}

// Brings every child to the sequence's time. Going forward, children and timeline callbacks run
// in time order (a callback before a tween starting at the same time); going back, children are
// rewound latest first and callbacks stay quiet.
void TweenSystem::DriveSequence(TweenState& s) {
    // Yoyo and ease bend the whole timeline, so the children's direction follows from comparing
    // this time with the previous one. A sequence moving forward can thus run its children
    // backwards.
    const float time = detail::EasedFraction(s) * s.duration;
    const float previous = s.sequenceTime;
    const uint32_t serial = s.serial;
    auto stillAlive = [&] { return s.alive && s.serial == serial; };

    if (time >= previous) {
        size_t i = 0;
        size_t j = 0;
        while (i < s.items.size() || j < s.sequenceCallbacks.size()) {
            const bool callbackFirst = j < s.sequenceCallbacks.size() &&
                                       (i >= s.items.size() || s.sequenceCallbacks[j].time <= s.items[i].start);
            if (callbackFirst) {
                SequenceCallback& cb = s.sequenceCallbacks[j++];
                // The window leaves out `previous` and includes `time`, so a callback at 1.0 fires
                // on the step from 0.9 to 1.0 and not on the next. The initial -1 lets callbacks
                // at 0 fire.
                if (cb.time > previous && cb.time <= time && cb.fn) {
                    std::function<void()> fn = std::move(cb.fn);
                    cb.fn = nullptr;
                    fn();
                    if (!stillAlive()) return;
                    if (!cb.fn) cb.fn = std::move(fn);
                }
            } else {
                const SequenceItem item = s.items[i++];
                if (time < item.start) continue;
                if (TweenState* child = Find(item.slot, item.serial)) DriveChild(*child, double(time - item.start));
                if (!stillAlive()) return;
            }
        }
        s.sequenceTime = time;
        return;
    }
    // When several children drive the same property, the earliest has to write last so that its
    // start value remains. Children that have not started have nothing to undo.
    for (size_t i = s.items.size(); i-- > 0;) {
        const SequenceItem item = s.items[i];
        TweenState* child = Find(item.slot, item.serial);
        if (!child || !child->started) continue;
        DriveChild(*child, double(time - item.start));
        if (!stillAlive()) return;
    }
    // Back at the start: the timeline's callbacks may fire again on the next pass.
    s.sequenceTime = time <= 0.f ? -1.f : time;
}

void TweenSystem::DriveChild(TweenState& c, double local) {
    if (local < double(c.delay)) {
        if (c.started && (c.Elapsed() > 0.0 || c.complete)) Seek(c, 0.0, false);
        return;
    }
    // Local time counts from the child's place in the sequence. With a delay of 0.5 and a total of
    // 2, local 3 gives min(2.5, 2) = 2. The child's own timeScale and pause play no part here.
    const double time = std::min(local - double(c.delay), c.Infinite() ? local : c.TotalDuration());
    if (!c.started) {
        c.delayDone = true;
        if (!Start(c)) return;
    } else if (time == c.Elapsed()) {
        return;  // nothing moved (finished children are not rewritten every frame)
    }
    Seek(c, time, true);
}

// --- life cycle --------------------------------------------------------------------------------

void TweenSystem::Die(TweenState& t, bool silently) {
    if (!t.alive) return;
    Scope scope(*this);
    // Cleared before the children and onKill run, so a nested kill of the same tween returns at
    // once and its slot enters dead_ a single time.
    t.alive = false;
    --activeCount_;
    needsCompact_ = true;
    dead_.push_back(t.slot);
    for (const SequenceItem& item : t.items) {
        if (item.slot >= pool_.size()) continue;
        TweenState& child = *pool_[item.slot];
        // The serial must match because a child killed earlier may have left its slot to an
        // unrelated tween. Children report onKill before their sequence does.
        if (child.serial == item.serial && child.alive) Die(child, silently);
    }
    if (!silently) Fire(t, &TweenState::onKill);
}

void TweenSystem::Kill(TweenState& t, bool complete) {
    if (!t.alive) return;
    Scope scope(*this);
    const uint32_t serial = t.serial;
    if (complete && !t.complete) {
        if (!t.started) {
            t.delayDone = true;
            if (!Start(t)) return;
        }
        if (t.Infinite()) {
            // No last loop to reach: finish the current one.
            t.position = t.duration;
            // Set before the value is written, because a zero-length tween reads its progress from
            // this flag.
            t.complete = true;
            if (t.kind == TweenKind::Sequence) DriveSequence(t);
            else detail::ApplyValue(t);
            if (!(t.alive && t.serial == serial) || !Fire(t, &TweenState::onUpdate)) return;
            if (!Fire(t, &TweenState::onComplete)) return;
        } else {
            Seek(t, t.TotalDuration(), false);
        }
    }
    if (t.alive && t.serial == serial) Die(t, false);
}

void TweenSystem::Complete(TweenState& t) {
    if (!t.alive || t.complete || t.Infinite()) return;
    Scope scope(*this);
    if (!t.started) {
        t.delayDone = true;
        if (!Start(t)) return;
    }
    Seek(t, t.TotalDuration(), false);
}

void TweenSystem::Goto(TweenState& t, float time, bool andPlay) {
    if (!t.alive) return;
    Scope scope(*this);
    t.paused = !andPlay;
    if (!t.started) {
        t.delayDone = true;
        if (!Start(t)) return;
    }
    Seek(t, std::max(0.0, double(time)), false);
}

void TweenSystem::Rewind(TweenState& t, bool andPlay) {
    if (!t.alive) return;
    Scope scope(*this);
    t.paused = !andPlay;
    // The delay is waited out again, but `started` stays set, so a replay runs between the ends
    // captured the first time.
    t.delayElapsed = 0.f;
    t.delayDone = false;
    if (t.started) Seek(t, 0.0, false);
}

void TweenSystem::KillAll(bool complete) {
    Scope scope(*this);
    const size_t count = running_.size();
    for (size_t i = 0; i < count; ++i)
        if (running_[i]->alive && running_[i]->listed) Kill(*running_[i], complete);
}

int TweenSystem::KillTarget(const Object* target, bool complete) {
    // A null argument would otherwise match tweens whose target reference reads null.
    if (!target) return 0;
    Scope scope(*this);
    int killed = 0;
    // The pool is searched instead of running_ because children of sequences are not listed there.
    // One that already died with its sequence is skipped and not counted.
    const size_t count = pool_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenState& t = *pool_[i];
        if (t.alive && t.hasTarget && t.target.Get() == target) {
            Kill(t, complete);
            ++killed;
        }
    }
    return killed;
}

// --- sequences ---------------------------------------------------------------------------------

bool TweenSystem::CanEditSequence(const TweenState& s) const {
    if (s.kind != TweenKind::Sequence) {
        Log::Error("tween: Append/Join/Insert/intervals/callbacks need a sequence");
        return false;
    }
    // DriveSequence holds a reference into the callback list while it runs user code, and an
    // insertion could move that storage.
    if (s.started) {
        Log::Error("tween: a sequence cannot change once it has started");
        return false;
    }
    return true;
}

bool TweenSystem::Nest(TweenState& s, TweenState& child, float start) {
    if (!CanEditSequence(s)) return false;
    if (&child == &s || child.owner || child.started) {
        Log::Error(child.owner ? "tween: already in a sequence" : &child == &s ? "tween: a sequence cannot hold itself"
                                                                              : "tween: only a tween that has not started can join a sequence");
        return false;
    }
    if (child.Infinite()) {
        Log::Warning("tween: endless loops inside a sequence play once");
        child.loops = 1;
    }
    // The sequence's length is worked out below, before the child starts, while a speed would
    // become a duration only at its start.
    if (child.speedBased) {
        Log::Warning("tween: a speed-based tween inside a sequence takes its speed as its duration");
        child.speedBased = false;
    }
    child.owner = &s;
    child.listed = false;
    needsCompact_ = true;
    start = std::max(0.f, start);
    const SequenceItem item{child.slot, child.serial, start};
    const auto at = std::upper_bound(s.items.begin(), s.items.end(), start,
                                     [](float time, const SequenceItem& i) { return time < i.start; });
    s.items.insert(at, item);
    // A child at 1 with a delay of 0.5 and two loops of 1 s ends at 3.5. The sequence grows to
    // hold it and never shrinks.
    const float end = start + child.delay + float(child.TotalDuration());
    s.sequenceEnd = std::max(s.sequenceEnd, end);
    s.duration = s.sequenceEnd;
    s.lastInsert = start;
    // Takes the child out of running_ now; inside a Scope, the outermost one does it on leaving.
    if (depth_ == 0) Flush();
    return true;
}

bool TweenSystem::AddCallback(TweenState& s, float at, std::function<void()> fn) {
    if (!CanEditSequence(s)) return false;
    at = std::max(0.f, at);
    const auto pos = std::upper_bound(s.sequenceCallbacks.begin(), s.sequenceCallbacks.end(), at,
                                      [](float time, const SequenceCallback& c) { return time < c.time; });
    s.sequenceCallbacks.insert(pos, SequenceCallback{at, std::move(fn)});
    // A callback after the last tween lengthens the sequence: tweens ending at 2 and a callback at
    // 3 make it last 3. lastInsert stays with the last nested tween.
    s.sequenceEnd = std::max(s.sequenceEnd, at);
    s.duration = s.sequenceEnd;
    return true;
}

}  // namespace pf
