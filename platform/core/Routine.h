#pragma once
// Routines are C++20 coroutines hosted by a behaviour. A routine runs at once up to its first
// wait; the engine resumes it when the wait is over. It dies with its host object (destroyed or
// deactivated) without being resumed again.
//
//   Routine Blink() { while (true) { Toggle(); co_await WaitSeconds{0.5f}; } }
//   StartRoutine(Blink());
#include <coroutine>
#include <cstdint>
#include <functional>

namespace pf {

class Behaviour;

class Routine {
public:
    struct promise_type {
        uint64_t id = 0;  // set when the scheduler takes the routine
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine to the scheduler (which then owns it).
    Handle Release() { Handle h = handle_; handle_ = {}; return h; }

private:
    Handle handle_{};
};

// A started routine. Empty (id 0) when starting failed. Awaiting it waits until it has finished.
struct RoutineHandle {
    uint64_t id = 0;
    bool IsRunning() const;
    explicit operator bool() const { return id != 0; }

    bool await_ready() const { return !IsRunning(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const {}
};

// --- waits -------------------------------------------------------------------------------------
struct WaitBase {
    bool await_ready() const { return false; }
    void await_resume() const {}
};
struct NextFrame : WaitBase {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};
struct WaitSeconds : WaitBase {  // scaled time; frozen at time scale 0
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};
struct WaitRealSeconds : WaitBase {  // unscaled time
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};
// Name a capturing condition before awaiting it (`auto ready = [...]{...}; co_await
// WaitUntil{std::move(ready)};`): GCC 12 mishandles a lambda temporary that captures objects with
// destructors inside a co_await expression when the routine is stopped while it waits.
struct WaitUntil : WaitBase {  // checked once a frame, from the next frame on
    std::function<bool()> condition;
    template <class F>
    explicit WaitUntil(F&& c) : condition(std::forward<F>(c)) {}
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
};
struct WaitWhile : WaitBase {
    std::function<bool()> condition;
    template <class F>
    explicit WaitWhile(F&& c) : condition(std::forward<F>(c)) {}
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
};
struct EndOfFrame : WaitBase {  // later in this same frame, after late steps
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};
struct NextPhysicsStep : WaitBase {  // after the next physics step has run
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};

}  // namespace pf
