#pragma once
// Fire-and-forget asynchronous operations: a function returning Task starts at once, and may
// co_await Delay(ms). An error inside stays in its task and goes no further. A continuation
// after a delay runs on the main thread and must check its Refs first: its objects may be gone.
#include <exception>
#include <memory>

#include "engine/runtime/Coroutine.h"

namespace engine {

struct TaskState {
  bool done = false;
  std::exception_ptr exception;
};

class Task {
 public:
  struct promise_type {
    std::shared_ptr<TaskState> state = std::make_shared<TaskState>();
    Task get_return_object() { return Task(state); }
    co::suspend_never initial_suspend() noexcept { return {}; }
    co::suspend_never final_suspend() noexcept { return {}; }
    void return_void() { state->done = true; }
    void unhandled_exception() {
      state->exception = std::current_exception();
      state->done = true;
    }
  };

  Task() = default;
  bool IsCompleted() const { return state_ && state_->done; }
  bool IsFaulted() const { return state_ && state_->exception != nullptr; }
  std::exception_ptr Exception() const { return state_ ? state_->exception : nullptr; }

 private:
  explicit Task(std::shared_ptr<TaskState> state) : state_(std::move(state)) {}
  std::shared_ptr<TaskState> state_;
};

// A real-time wait: the continuation runs at frame step 2 once the application's real clock has
// moved on by `ms` (a paused application's span does not count). With 0 (or less) it continues
// at once, within the call. Nothing cancels it.
struct DelayAwaiter {
  int ms;
  bool await_ready() const noexcept { return ms <= 0; }
  void await_suspend(co::coroutine_handle<> h);
  void await_resume() const noexcept {}
};
inline DelayAwaiter Delay(int ms) { return {ms}; }

}  // namespace engine
