#pragma once
// Runs every tween in the engine's tween phase (after routines, before late steps). Create one and
// add it to the engine; it is then TweenSystem::Current() for the Tween:: functions and handles.
//
// Tween records are pooled: once the pool has grown to the game's peak, creating, running and
// killing tweens allocates nothing beyond what the caller's callbacks capture. A tween created
// during the tween phase (from a callback) starts on the next update.
#include "platform/core/Engine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pf {

namespace detail {
struct TweenState;
enum class TweenKind : uint8_t;
}  // namespace detail

class TweenSystem final : public EngineSystem {
public:
    explicit TweenSystem(size_t reserve = 64);
    ~TweenSystem() override;  // tweens left vanish without callbacks
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    static TweenSystem& Current();
    static TweenSystem* CurrentOrNull();

    void UpdateTweens(float dt, float unscaledDt) override;

    // Used where a caller gives no ease; out-quad unless changed.
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
    Ease DefaultEase() const { return defaultEase_; }

    void KillAll(bool complete = false);
    // Every tween on `target` (transform tweens target their object); returns how many died.
    int KillTarget(const Object* target, bool complete = false);
    int ActiveCount() const { return activeCount_; }
    size_t PoolSize() const { return pool_.size(); }
    void Reserve(size_t count);

    // --- library side: the Tween:: functions and the handles -------------------------------
    detail::TweenState& Create(detail::TweenKind kind);
    // The live tween behind a handle, or null. A tween whose target is gone dies (silently) here.
    detail::TweenState* Find(uint32_t slot, uint32_t serial);
    static TweenHandle HandleOf(const detail::TweenState& t);
    static SequenceHandle SequenceHandleOf(const detail::TweenState& t);

    void Kill(detail::TweenState& t, bool complete);
    void Complete(detail::TweenState& t);
    void Goto(detail::TweenState& t, float time, bool andPlay);
    void Rewind(detail::TweenState& t, bool andPlay);
    // Places `child` on the sequence's timeline at `start` (seconds).
    bool Nest(detail::TweenState& sequence, detail::TweenState& child, float start);
    bool AddCallback(detail::TweenState& sequence, float at, std::function<void()> fn);
    bool CanEditSequence(const detail::TweenState& sequence) const;

private:
    class Scope;  // defers recycling until the outermost call returns
    // One frame of a live, unpaused, unfinished tween: Step waits out the delay and starts it,
    // Advance moves a started one on (unless held), Move does the moving.
    void Step(detail::TweenState& t, float frameDt);
    void Advance(detail::TweenState& t, float dt);
    void Move(detail::TweenState& t, float dt);
    bool Start(detail::TweenState& t);
    void Seek(detail::TweenState& t, double time, bool notifySteps, bool unseen = false);
    void Notify(detail::TweenState& t, int loopsBefore, bool wasComplete, bool notifySteps);
    void SeekSequence(detail::TweenState& t, double time);
    void DriveSequence(detail::TweenState& sequence);
    void DriveChild(detail::TweenState& child, double local);
    void Die(detail::TweenState& t, bool silently);
    bool TargetGone(const detail::TweenState& t) const;
    void Flush();

    std::vector<std::unique_ptr<detail::TweenState>> pool_;
    std::vector<uint32_t> free_;
    std::vector<detail::TweenState*> running_;  // top-level tweens in creation order
    std::vector<uint32_t> dead_;                // killed, recycled by Flush
    int depth_ = 0;
    int activeCount_ = 0;
    bool needsCompact_ = false;
    bool skipsUnseenWork_ = false;  // App::SkipsUnseenWork(), read once per update
    Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace pf
