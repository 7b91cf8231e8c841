#pragma once
#include <coroutine>
#include <functional>
#include <memory>

namespace eng {

class Component;
class RoutineScheduler;
struct RoutinePromise;
using RoutineCoro = std::coroutine_handle<RoutinePromise>;

/// What a suspended routine waits for; checked by the scheduler each pass.
struct RoutineState {
    enum class Wait { None, Seconds, RealSeconds, NextFrame, Condition, EndOfFrame, Routine };

    std::coroutine_handle<> handle;
    RoutineScheduler* scheduler = nullptr;
    const Component* owner = nullptr;
    Wait wait = Wait::None;
    double until = 0;     ///< game or real seconds, by wait kind
    long long frame = 0;  ///< frame in which the routine suspended
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> other;
    bool done = false;
    bool stopped = false;
    bool running = false;

    bool Finished() const { return done || stopped; }
};

/// A handle on a started routine: query it, stop it, or co_await it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    void Stop();
    explicit operator bool() const { return IsRunning(); }
    const std::shared_ptr<RoutineState>& State() const { return state_; }

    bool await_ready() const noexcept { return !IsRunning(); }
    bool await_suspend(RoutineCoro h) const;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> state_;
};

class Routine;

struct RoutinePromise {
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
        state->done = true;
        return {};
    }
    void return_void() noexcept {}
    void unhandled_exception();
};

/// The return type of a timed routine. It does nothing until started with
/// Component::StartRoutine (or awaited by another routine); it then runs at once
/// up to its first wait.
class Routine {
public:
    using promise_type = RoutinePromise;

    Routine(Routine&& o) noexcept : state_(std::move(o.state_)) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine();  ///< a routine never started is freed here

    /// Awaiting a routine starts it under the same owner and waits for its end.
    struct Awaiter {
        std::shared_ptr<RoutineState> child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(RoutineCoro parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

    std::shared_ptr<RoutineState> Release() { return std::move(state_); }

private:
    friend struct RoutinePromise;
    explicit Routine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    std::shared_ptr<RoutineState> state_;
};

/// Waits. Each suspends the running routine and tells the scheduler when to
/// resume it. Write `co_await WaitSeconds(0.5f);` as a statement of its own.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct WaitSeconds : WaitBase {  ///< game seconds (time scale applies)
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(RoutineCoro h) const;
};

struct WaitRealSeconds : WaitBase {  ///< real seconds since start
    explicit WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(RoutineCoro h) const;
};

struct NextFrame : WaitBase {
    void await_suspend(RoutineCoro h) const;
};

struct WaitEndOfFrame : WaitBase {
    void await_suspend(RoutineCoro h) const;
};

struct WaitUntil : WaitBase {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(RoutineCoro h);
};

inline Routine RoutinePromise::get_return_object() {
    state->handle = RoutineCoro::from_promise(*this);
    return Routine(state);
}

}  // namespace eng
