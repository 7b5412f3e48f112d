#pragma once
// A named state of an Animator: a clip of tweens with events at set times and one at its end.
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/ui/Tween.h"

namespace engine {

using AnimationEvent = std::function<void()>;

struct AnimatorState {
  struct TimedEvent {
    float time = 0.0f;
    AnimationEvent call;
  };

  float length = 0.0f;  // seconds; at least the end of its last tween
  AnimationEvent onEnd;  // once when the state has played (never for a looping one)
  bool loop = false;
  std::vector<Tween> tweens;
  std::vector<TimedEvent> events;

  AnimatorState& Add(Tween tween) {
    length = std::max(length, tween.end());
    tweens.push_back(std::move(tween));
    return *this;
  }
  // An event at this many seconds into the state.
  AnimatorState& AddEvent(float time, AnimationEvent call) {
    events.push_back({time, std::move(call)});
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; });
    return *this;
  }
  AnimatorState& OnEnd(AnimationEvent call) {
    onEnd = std::move(call);
    return *this;
  }
  AnimatorState& Loop(bool on = true) {
    loop = on;
    return *this;
  }
};

}  // namespace engine
