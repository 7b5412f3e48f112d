#include "services/appservices/AppServices.h"

#include <atomic>
#include <mutex>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/Time.h"
#include "services/settings/SettingsText.h"

namespace services {

using engine::MainThreadQueue;

namespace {
struct Settings {
  std::atomic<DependencyStatus> outcome{DependencyStatus::Available};
  std::atomic<double> delaySeconds{0.0};
};
Settings& Current() {
  static Settings settings;
  return settings;
}

// What the check finds: the stand-in has nothing to look at, so it finds what it was told.
DependencyStatus RunCheck(DependencyStatus configured) { return configured; }

#ifndef __EMSCRIPTEN__
// Joins the checks' threads at exit. Made after the main-thread queue (see below), so that it
// goes before it and no thread posts to a queue that is gone.
class Workers {
 public:
  static Workers& Get() {
    engine::MainThreadQueue::PendingCount();
    static Workers workers;
    return workers;
  }
  ~Workers() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& t : threads_) {
      if (t.joinable()) t.join();
    }
  }
  template <class F>
  void Start(F&& work) {
    std::lock_guard<std::mutex> lock(mutex_);
    threads_.emplace_back(std::forward<F>(work));
  }

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};
#endif
}  // namespace

void AppServices::CheckAndFixDependenciesAsync(Completion onDone) {
  DependencyStatus configured = outcome();
  double due = engine::Time::realtimeAsDouble() + delaySeconds();
  // On the main thread: hand over the status once the delay has passed.
  auto deliver = [onDone = std::move(onDone), due](DependencyStatus status) {
    double wait = due - engine::Time::realtimeAsDouble();
    if (wait > 0.0) {
      MainThreadQueue::PostAfterRealSeconds(wait, [onDone, status] {
        if (onDone) onDone(status);
      });
    } else if (onDone) {
      onDone(status);
    }
  };
#ifdef __EMSCRIPTEN__
  MainThreadQueue::Post([deliver, configured] { deliver(RunCheck(configured)); });
#else
  Workers::Get().Start([deliver, configured] {
    DependencyStatus status = RunCheck(configured);
    MainThreadQueue::Post([deliver, status] { deliver(status); });
  });
#endif
}

App* AppServices::DefaultInstance() {
  static App app{"[DEFAULT]"};
  return &app;
}

std::string AppServices::ApplySetting(std::string_view name, std::string_view value) {
  if (name == "appservices") {
    auto status = DependencyStatusFromName(value);
    if (!status) return "appservices takes available or a status name such as UnavailableMissing";
    Current().outcome = *status;
    return {};
  }
  if (name == "appservices.delay") {
    double seconds = 0.0;
    if (!ParseMilliseconds(value, &seconds)) return "appservices.delay takes a whole number of milliseconds";
    Current().delaySeconds = seconds;
    return {};
  }
  return "unknown setting";
}

DependencyStatus AppServices::outcome() { return Current().outcome; }
double AppServices::delaySeconds() { return Current().delaySeconds; }

void AppServices::ResetSettings() {
  Current().outcome = DependencyStatus::Available;
  Current().delaySeconds = 0.0;
}

}  // namespace services
