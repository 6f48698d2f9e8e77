#pragma once
// A weak handle on a running tween. It reads as inactive once the tween has died (completed and
// killed, killed, or its target destroyed) and every call on it then does nothing, so keeping
// one never risks touching a recycled tween.
//
// Settings are chained: Tween::Move(t, to, 1.f).SetEase(Ease::OutBack).SetLoops(2).OnComplete(f);
// A handle is a small value: copies refer to the same tween, and every call is const.
// Change them before the tween starts (its first update): start values, speed-based durations and
// shakes are worked out then.
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace pf {

class AnimationCurve;
class Object;

enum class LoopType {
    Restart,      // every loop from the start
    Yoyo,         // forth, back, forth...
    Incremental,  // every loop carries on from where the last ended
};

class TweenHandle {
public:
    TweenHandle() = default;

    // Unique for the life of the program; 0 for an empty handle.
    uint64_t Id() const { return (uint64_t(serial_) << 32) | slot_; }
    bool operator==(const TweenHandle& other) const = default;

    bool IsActive() const;
    bool IsPlaying() const;   // active, not paused, not complete
    bool IsComplete() const;  // only seen with SetAutoKill(false); others die on completion
    // Played time, delay excluded.
    float Elapsed(bool includeLoops = true) const;
    // One loop (or all loops: infinite for endless ones). A speed-based tween returns its speed
    // until it starts; from then on the real duration, length / speed.
    float Duration(bool includeLoops = false) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;
    float TimeScale() const;
    float Delay() const;
    // Path tweens: the path as it stands (from the node's current position before it starts).
    float PathLength() const;
    Vec3 PathPoint(float percentage) const;

    TweenHandle SetEase(Ease ease) const;
    // The curve maps the loop's 0..1 onto its own first..last key time.
    TweenHandle SetEase(const AnimationCurve& curve) const;
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
    TweenHandle SetDelay(float seconds) const;
    // The duration given at creation becomes a speed in units (degrees for rotations) per second.
    TweenHandle SetSpeedBased(bool on = true) const;
    // Real time instead of scaled time: keeps running while the game's time scale is 0.
    TweenHandle SetUpdate(bool unscaled) const;
    // Rate multiplier. 0 holds the tween; a negative rate plays it backwards down to its start,
    // where it holds (alive, not complete) until the rate turns positive again.
    TweenHandle SetTimeScale(float scale) const;
    // The tween dies silently with this object, and KillTarget finds it.
    TweenHandle SetTarget(Object* target) const;
    // Getter/setter tweens whose setter changes only how the target's tree looks (a fade, the spin
    // of a model): while nobody watches a headless run and that tree only draws, the setter runs
    // just when the tween ends, as transform tweens on such trees do. Set the target first.
    TweenHandle SetDrawsOnly() const;
    // false: a completed tween stays (complete, not playing) for Restart / Rewind / Goto.
    TweenHandle SetAutoKill(bool on) const;
    // Value, rotation and jump tweens: the end value is an offset from the start value
    // (rotations: turned further from the start rotation).
    TweenHandle SetRelative(bool on = true) const;
    // Runs from the end value given at creation to the current value.
    TweenHandle From() const;
    // Path tweens: face the point `lookAhead` of the path ahead; stableRoll carries the up vector
    // along the path without twist, otherwise up is kept towards world up.
    TweenHandle SetLookAhead(float lookAhead = 0.01f, bool stableRoll = false) const;

    TweenHandle OnStart(std::function<void()> fn) const;         // first start, after the delay
    TweenHandle OnUpdate(std::function<void()> fn) const;        // every update that moved it
    TweenHandle OnStepComplete(std::function<void()> fn) const;  // every completed loop
    TweenHandle OnComplete(std::function<void()> fn) const;
    TweenHandle OnKill(std::function<void()> fn) const;          // whenever it dies, except silently

    // complete: jump to the end first (OnComplete, then OnKill); otherwise only OnKill.
    void Kill(bool complete = false) const;
    // To the end, OnComplete, then killed (unless auto-kill is off). Endless loops ignore it.
    void Complete() const;
    void Pause() const;
    void Play() const;
    void Restart() const;  // from the start, with its delay
    void Rewind() const;   // to the start, paused
    // To `time` (loops included, delay excluded); paused there unless `andPlay`.
    void Goto(float time, bool andPlay = false) const;

protected:
    friend class TweenSystem;
    friend class SequenceHandle;
    TweenHandle(uint32_t slot, uint32_t serial) : slot_(slot), serial_(serial) {}
    uint32_t slot_ = 0;
    uint32_t serial_ = 0;
};

// A tween made of tweens placed on a timeline. Tweens added to it must not have started, and are
// driven by it from then on (their own callbacks still fire; their play controls are ignored).
// Callbacks on the timeline fire when the sequence passes their time going forward. Incremental
// loops of a sequence replay it like Restart.
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;

    SequenceHandle Append(const TweenHandle& tween) const;            // at the end
    SequenceHandle Join(const TweenHandle& tween) const;              // with the last one added
    SequenceHandle Insert(float at, const TweenHandle& tween) const;
    SequenceHandle AppendInterval(float seconds) const;
    SequenceHandle PrependInterval(float seconds) const;              // shifts everything later
    SequenceHandle AppendCallback(std::function<void()> fn) const;
    SequenceHandle InsertCallback(float at, std::function<void()> fn) const;

private:
    friend class TweenSystem;
    SequenceHandle(uint32_t slot, uint32_t serial) : TweenHandle(slot, serial) {}
};

}  // namespace pf
