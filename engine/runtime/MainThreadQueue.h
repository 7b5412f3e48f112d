#pragma once
// Work handed to the main thread: posted from any thread, run at frame step 2 in posting order.
// Timed entries run in the first frame at or past their due time. The platform's jobs (the
// services' reports and timers) run even while the application is paused; the game's delays
// wait on the application's real time, which stands still then.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  using Job = std::function<void()>;

  // Thread-safe.
  static void Post(Job job);
  // Main thread: runs `job` at step 2 once the real clock reaches now + seconds.
  static void PostAfterRealSeconds(double seconds, Job job);
  // Main thread, for the game's delays: runs `job` at step 2 once the application's real time
  // (Time::appRealtimeAsDouble) has moved on by `seconds`.
  static void PostAfterAppSeconds(double seconds, Job job);

  // Engine side: runs what is due, in posting order. Jobs posted while running wait a frame.
  // While the application is paused only the platform's jobs run.
  static void RunDue(double realNow, bool applicationPaused = false);
  static void Clear();
  static size_t PendingCount();
};

}  // namespace engine
