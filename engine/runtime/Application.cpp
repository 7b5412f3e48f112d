#include "engine/runtime/Application.h"

#include "engine/platform/Trace.h"
#include "engine/runtime/Time.h"

namespace engine {

void Application::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  Time::SetApplicationPaused(paused);
  TraceEvent("app").Bool("paused", paused).Send();
}

void Application::Reset() { paused_ = false; }

}  // namespace engine
