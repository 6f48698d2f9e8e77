#pragma once
// Where the outside services call back into the game: every notification of the local services
// (ads, consent, analytics, web answers) is a task run here, on the main thread, at the start of
// a frame. Work done on other threads (web requests, file fetches) posts its result here, so the
// game never sees a value written from another thread.
//
// Delays are in real time (the engine's unscaled clock while an engine runs, the steady clock
// otherwise): an ad's countdown and a fetch's timeout go on while the game is paused.
#include "platform/core/Engine.h"

#include <cstdint>
#include <functional>

namespace pf {

namespace ServiceLoop {
using Task = std::function<void()>;

// Runs `task` on the main thread after `seconds` (at the next pump at the earliest). Returns an
// id for Cancel.
std::uint64_t After(double seconds, Task task);
// The same on the wall clock, whatever the engine's clock does: for deadlines of work outside
// the game (a web request's timeout), which a headless run's fast frames must not cut short.
std::uint64_t AfterWallClock(double seconds, Task task);
void Cancel(std::uint64_t id);
// From any thread: runs `task` on the main thread at the next pump.
void Post(Task task);
// Runs what is due; tasks queued by a running task wait for the next pump.
void Pump();
// Drops every pending task (tests, the end of a program).
void Clear();
std::size_t PendingCount();
double Now();
double WallNow();
}  // namespace ServiceLoop

// Pumps the service loop once a frame, before anything else of the frame reads service state.
class ServicePump final : public EngineSystem {
public:
    void BeginFrame() override { ServiceLoop::Pump(); }
};

// A notification with several subscribers (the mediation wrapper subscribes some twice).
template <class... Args>
class Signal {
public:
    void operator+=(std::function<void(Args...)> fn) { slots_.push_back(std::move(fn)); }
    void operator()(Args... args) const {
        const auto copy = slots_;  // a slot may subscribe or clear while we run
        for (const auto& fn : copy)
            if (fn) fn(args...);
    }
    void Clear() { slots_.clear(); }
    std::size_t Count() const { return slots_.size(); }

private:
    std::vector<std::function<void(Args...)>> slots_;
};

}  // namespace pf
