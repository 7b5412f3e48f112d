#pragma once
// Plays named states. A state is a clip of tweens that may call an event at its end.
#include <functional>
#include <map>
#include <string>

#include "engine/runtime/Component.h"

namespace engine {

class Animator : public Component {
 public:
  using Event = std::function<void()>;

  // Plays the state from its start; an unknown state is logged and changes nothing.
  virtual void Play(const std::string& state);
  const std::string& currentState() const { return current_; }
  // Stops playing; the pose stays as it is.
  void StopPlayback() { playing_ = false; }
  bool playing() const { return playing_; }

  void AddState(const std::string& name, float length, Event onEnd = nullptr);
  bool HasState(const std::string& name) const { return states_.count(name) > 0; }

  // Engine side: advances time; ends a state and calls its event.
  void Advance(float dt);
  float stateTime() const { return time_; }

 private:
  struct State {
    float length = 0.0f;
    Event onEnd;
  };
  std::map<std::string, State> states_;
  std::string current_;
  float time_ = 0.0f;
  bool playing_ = false;
};

}  // namespace engine
