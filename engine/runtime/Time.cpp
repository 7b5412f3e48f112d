/*
 * Advances the game's clocks once a frame from a real clock with the paused spans taken out. Reset
 * must supply that clock first; without one, real time reads 0 and frames have no length.
 */
#include "engine/runtime/Time.h"

#include <algorithm>

#include "engine/platform/Clock.h"
#include "engine/platform/Trace.h"

namespace engine {

void Time::SetTimeScale(float scale) {
  timeScale_ = std::max(0.0f, scale);
  TraceEvent("timescale").Num("value", timeScale_).Send();
}

double Time::realtimeAsDouble() { return clock_ ? clock_->Now() : 0.0; }

double Time::appRealtimeAsDouble() {
  // Paused at clock 10 and resumed at 15, this stays at 10 throughout; at clock 16 it gives 16 - 5
  // = 11.
  if (appPaused_) return pauseStart_ - pausedTotal_;
  return realtimeAsDouble() - pausedTotal_;
}

void Time::SetApplicationPaused(bool paused) {
  if (paused == appPaused_) return;
  double now = realtimeAsDouble();
  if (paused) {
    pauseStart_ = now;
  } else {
    pausedTotal_ += std::max(0.0, now - pauseStart_);
  }
  appPaused_ = paused;
}

void Time::Reset(const Clock* clock) {
  clock_ = clock;
  appPaused_ = false;
  pauseStart_ = pausedTotal_ = 0.0;
  lastReal_ = clock ? clock->Now() : 0.0;
  deltaTime_ = unscaledDeltaTime_ = 0.0;
  time_ = fixedTime_ = unscaledTime_ = 0.0;
  timeScale_ = 1.0f;
  frameCount_ = 0;
  inFixedStep_ = false;
}

void Time::BeginFrame() {
  // The application's real time: a frame after a resume does not carry the paused span.
  double now = clock_ ? appRealtimeAsDouble() : lastReal_;
  // A hitch of 0.5 s counts as 1/3 s. The rest is dropped, not caught up, since lastReal_ takes
  // the full time.
  double real = std::clamp(now - lastReal_, 0.0, kMaxDelta);
  lastReal_ = now;
  ++frameCount_;
  unscaledDeltaTime_ = real;
  unscaledTime_ += real;
  deltaTime_ = real * timeScale_;
  time_ += deltaTime_;
}

void Time::BeginPausedFrame() {
  if (clock_) lastReal_ = appRealtimeAsDouble();
  unscaledDeltaTime_ = 0.0;
  deltaTime_ = 0.0;
}

}  // namespace engine
