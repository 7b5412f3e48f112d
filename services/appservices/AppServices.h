#pragma once
// The stand-in for the app-services SDK: a dependency check that runs on a worker thread (on
// the browser, where there are no threads, on the main thread) and reports its status through
// the main-thread queue. Its outcome and how long it takes are settings.
#include <functional>
#include <string>
#include <string_view>

#include "services/appservices/App.h"
#include "services/appservices/DependencyStatus.h"

namespace services {

class AppServices {
 public:
  using Completion = std::function<void(DependencyStatus status)>;

  // Checks, and where it can fixes, what the SDK needs on the device. Returns at once;
  // `onDone` runs on the main thread, at frame step 2, once the check has finished and the
  // `appservices.delay` has passed.
  static void CheckAndFixDependenciesAsync(Completion onDone);

  static App* DefaultInstance();

  // `appservices=available|<status name>` and `appservices.delay=MS`. Returns an empty text
  // when taken; otherwise why not, and nothing changes.
  static std::string ApplySetting(std::string_view name, std::string_view value);
  static DependencyStatus outcome();
  static double delaySeconds();
  static void ResetSettings();
};

}  // namespace services
