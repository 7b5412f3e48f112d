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

void Time::Reset(const Clock* clock) {
  clock_ = clock;
  lastReal_ = clock ? clock->Now() : 0.0;
  deltaTime_ = unscaledDeltaTime_ = 0.0;
  time_ = fixedTime_ = unscaledTime_ = 0.0;
  timeScale_ = 1.0f;
  frameCount_ = 0;
  inFixedStep_ = false;
}

void Time::BeginFrame() {
  double now = clock_ ? clock_->Now() : lastReal_;
  double real = std::clamp(now - lastReal_, 0.0, kMaxDelta);
  lastReal_ = now;
  ++frameCount_;
  unscaledDeltaTime_ = real;
  unscaledTime_ += real;
  deltaTime_ = real * timeScale_;
  time_ += deltaTime_;
}

}  // namespace engine
