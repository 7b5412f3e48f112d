/*
 * Holds jobs in one mutex-guarded list until RunDue takes out those whose time has come and calls
 * them. Plain posts carry a negative due time, timed ones a moment on the real or the
 * application's clock.
 */
#include "engine/runtime/MainThreadQueue.h"

#include <exception>

#include "engine/platform/Log.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {
struct Entry {
  double due;  // real seconds (the application's for a game job); <0 means "next step 2"
  bool gameJob;
  unsigned long long order;
  MainThreadQueue::Job job;
};
struct QueueState {
  std::mutex mutex;
  std::vector<Entry> entries;
  unsigned long long nextOrder = 0;
};
QueueState& State() {
  static QueueState state;
  return state;
}
}  // namespace

void MainThreadQueue::Post(Job job) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().entries.push_back({-1.0, false, State().nextOrder++, std::move(job)});
}

// The delay counts from this call, not from the next frame.
void MainThreadQueue::PostAfterRealSeconds(double seconds, Job job) {
  double due = Time::realtimeAsDouble() + seconds;
  std::lock_guard<std::mutex> lock(State().mutex);
  State().entries.push_back({due, false, State().nextOrder++, std::move(job)});
}

void MainThreadQueue::PostAfterAppSeconds(double seconds, Job job) {
  double due = Time::appRealtimeAsDouble() + seconds;
  std::lock_guard<std::mutex> lock(State().mutex);
  State().entries.push_back({due, true, State().nextOrder++, std::move(job)});
}

void MainThreadQueue::RunDue(double realNow, bool applicationPaused) {
  const double appNow = Time::appRealtimeAsDouble();
  // Due jobs are moved out and run after the lock is released; a job that posts would otherwise
  // lock the same non-recursive mutex twice.
  std::vector<Entry> due;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    auto& entries = State().entries;
    std::vector<Entry> keep;
    keep.reserve(entries.size());
    for (auto& e : entries) {
      // A platform job due at 5.0 stays at realNow 4.99 and runs at 5.0; the 1e-9 absorbs
      // rounding. A game job is held by a pause even when its time has come.
      bool ready = e.gameJob ? !applicationPaused && e.due <= appNow + 1e-9 : e.due < 0.0 || e.due <= realNow + 1e-9;
      if (ready) {
        due.push_back(std::move(e));
      } else {
        keep.push_back(std::move(e));
      }
    }
    entries.swap(keep);
  }
  for (auto& e : due) {
    // Caught per job, because the remaining ones have already left the queue and would be lost.
    try {
      e.job();
    } catch (const std::exception& ex) {
      Log::Error(ex.what());
    } catch (...) {
      Log::Error("unknown error in a main-thread job");
    }
  }
}

// Jobs that a running RunDue has already taken out still run.
void MainThreadQueue::Clear() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().entries.clear();
}

size_t MainThreadQueue::PendingCount() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().entries.size();
}

}  // namespace engine
