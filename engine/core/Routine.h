#pragma once
// Resumable routines: C++20 coroutines stepped by the engine once per frame (step 4 of the
// frame, after Update). A routine belongs to the component that started it and ends with it.
//
//   Routine stopRoutine() {
//       co_await seconds(8);                       // game time: stands still while paused
//       co_await until([&] { return doorState != -1; });
//   }
//   StartCoroutine(stopRoutine());
//
// A started routine runs at once up to its first wait. `co_await otherRoutine()` runs the other
// routine to its end as part of this one. An exception that escapes a routine ends it and goes to
// Engine::exceptionReporter; the program goes on.
#include <coroutine>
#include <exception>
#include <functional>
#include <string>

namespace velmora {

struct RoutineTask;

class Routine {
  public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::exception_ptr exception;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool valid() const { return bool(handle_); }

    // co_await on a routine runs it as a nested step of the awaiting routine.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

  private:
    Handle handle_;
};

// ---- what a routine can wait for
enum class WaitKind { None, NextFrame, Frames, GameSeconds, RealSeconds, Until };

struct WaitAwaiter {
    WaitKind kind;
    double amount = 0;
    std::function<bool()> predicate;
    bool await_ready() const { return kind == WaitKind::Until && predicate && predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// One frame: resumes in the next frame.
inline WaitAwaiter nextFrame() {
    return {WaitKind::NextFrame};
}
// `n` frames (n = 1 is nextFrame).
inline WaitAwaiter frames(int n) {
    return {WaitKind::Frames, double(n)};
}
// Game seconds: the wait stands still while Time::timeScale is 0.
inline WaitAwaiter seconds(double s) {
    return {WaitKind::GameSeconds, s};
}
// Real seconds, whatever the time scale.
inline WaitAwaiter realSeconds(double s) {
    return {WaitKind::RealSeconds, s};
}
// Until the predicate holds; tested at once, then once per frame.
inline WaitAwaiter until(std::function<bool()> pred) {
    return {WaitKind::Until, 0, std::move(pred)};
}

// Handle of a started routine, for StopCoroutine.
struct Coroutine {
    unsigned id = 0;
    explicit operator bool() const { return id != 0; }
};

} // namespace velmora
