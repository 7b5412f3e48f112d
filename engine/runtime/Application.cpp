#include "engine/runtime/Application.h"

#include "engine/platform/Trace.h"
#include "engine/runtime/Time.h"

namespace engine {

void Application::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) ++pauseCount_;
  Time::SetApplicationPaused(paused);
  TraceEvent("app").Bool("paused", paused).Send();
}

void Application::Reset() {
  paused_ = false;
  pauseCount_ = 0;
}

}  // namespace engine
