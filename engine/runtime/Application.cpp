/*
 * Passes a change of pause to the clock, the trace and then the listeners, which by then see the
 * new state; a reset keeps the listeners and tells them of a resume if paused.
 */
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
  for (auto& listener : listeners_) listener(paused);
}

void Application::AddPauseListener(std::function<void(bool paused)> listener) {
  listeners_.push_back(std::move(listener));
}

void Application::Reset() {
  if (paused_) {
    for (auto& listener : listeners_) listener(false);
  }
  paused_ = false;
  pauseCount_ = 0;
}

}  // namespace engine
