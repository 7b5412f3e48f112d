#include "engine/runtime/Task.h"

#include "engine/runtime/MainThreadQueue.h"

namespace engine {
namespace {
// Owns a suspended task frame until its continuation runs; a queue cleared at shutdown frees it.
struct PendingContinuation {
  co::coroutine_handle<> handle;
  explicit PendingContinuation(co::coroutine_handle<> h) : handle(h) {}
  PendingContinuation(const PendingContinuation&) = delete;
  ~PendingContinuation() {
    if (handle) handle.destroy();
  }
  void Run() {
    auto h = std::exchange(handle, {});
    h.resume();
  }
};
}  // namespace

void DelayAwaiter::await_suspend(co::coroutine_handle<> h) {
  auto pending = std::make_shared<PendingContinuation>(h);
  MainThreadQueue::PostAfterAppSeconds(ms / 1000.0, [pending] { pending->Run(); });
}

}  // namespace engine
