#pragma once
// Work handed to the main thread: posted from any thread, run at frame step 2 in posting order.
// Timed entries (real-time delays) run in the first frame at or past their due real time.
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

  // Engine side: runs what is due, in posting order. Jobs posted while running wait a frame.
  static void RunDue(double realNow);
  static void Clear();
  static size_t PendingCount();
};

}  // namespace engine
