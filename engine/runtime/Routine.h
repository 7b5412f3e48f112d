#pragma once
// Timed routines: C++20 coroutines that wait for frames, game or real seconds, the end of the
// frame, a condition, a fixed step, or another routine. A body is written as
//   Routine Spin() { while (true) { ...; co_await Seconds(1); } }
// and started with a behaviour's StartRoutine, which runs it at once up to its first wait.
#include <cstdint>
#include <exception>
#include <functional>

#include "engine/runtime/Coroutine.h"

namespace engine {

class Behaviour;
enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until, FixedStep };

class Routine {
 public:
  struct promise_type;
  using Handle = co::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    co::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    int slot = -1;                      // the started routine this frame belongs to
    co::coroutine_handle<> parent;      // the routine awaiting this one, if any
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it inside the awaiting one until it ends.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    co::coroutine_handle<> await_suspend(co::coroutine_handle<P> awaiting) noexcept {
      child.promise().parent = awaiting;
      child.promise().slot = awaiting.promise().slot;
      return child;
    }
    void await_resume() {
      if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
    }
  };
  Awaiter operator co_await() & { return Awaiter{handle_}; }
  Awaiter operator co_await() && { return Awaiter{handle_}; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// A started routine, as StartRoutine returns it. Empty when nothing was started.
struct RoutineHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// The waits a routine can co_await.
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0.0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Resumes in the next frame, after Update.
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0.0, nullptr}; }
// Resumes in the first frame at or past the due game time; stands still at time scale 0.
inline WaitAwaiter Seconds(double s) { return {WaitKind::GameSeconds, s, nullptr}; }
// Resumes once that many unscaled seconds have passed.
inline WaitAwaiter RealSeconds(double s) { return {WaitKind::RealSeconds, s, nullptr}; }
// Resumes at the end of this frame, after drawing.
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0.0, nullptr}; }
// Resumes in the first later frame in which the predicate holds.
inline WaitAwaiter Until(std::function<bool()> predicate) { return {WaitKind::Until, 0.0, std::move(predicate)}; }
// Resumes after the next fixed step (physics included).
inline WaitAwaiter FixedStep() { return {WaitKind::FixedStep, 0.0, nullptr}; }

}  // namespace engine
