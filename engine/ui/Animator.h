#pragma once
// Plays named states. A state is a clip of tweens (position, scale, alpha) that may call events,
// one of them at its end. The pose is applied as time advances, at the late-advance step of every
// frame: in game time, or in real time with UnscaledTime (a pause menu that opens while the time
// scale is 0).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/AnimatorState.h"

namespace engine {

class Engine;
class GameObject;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
 public:
  using Event = AnimationEvent;

  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1.0f;

  // Plays the state from its start; an unknown state is logged and changes nothing. An animator
  // without any states plays any name (its states are someone else's assets).
  virtual void Play(const std::string& state);
  const std::string& currentState() const { return current_; }
  bool IsPlaying(const std::string& state) const { return playing_ && current_ == state; }
  // Stops playing; the pose stays as it is.
  void StopPlayback() { playing_ = false; }
  bool playing() const { return playing_; }

  AnimatorState& AddState(const std::string& name, float length, Event onEnd = nullptr);
  bool HasState(const std::string& name) const { return states_.count(name) > 0; }
  const AnimatorState* FindState(const std::string& name) const;

  // Engine side: advances time, applies the pose, calls the events that fall due and ends a state.
  void Advance(float dt);
  float stateTime() const { return time_; }

  // Every active animator, in creation order, each by its own clock.
  static void AdvanceAll(float gameDelta, float unscaledDelta);
  // AdvanceAll at the engine's late-advance step; installing again replaces the earlier hook.
  static void Install(Engine& engine);

 private:
  struct Binding {
    Tween tween;  // a copy: the state may be edited while it plays
    Ref<GameObject> target;
    std::optional<Vector3> start;
    bool firstOfProperty = false;  // holds its start value until its delay has passed
  };
  void Bind(const AnimatorState& state);
  void ApplyPose(float t);
  // Calls the events in [from, to) (or [from, to] when inclusive); false when a call replaced the
  // state or stopped it.
  bool FireEvents(const AnimatorState& state, float from, float to, bool inclusive);

  std::map<std::string, AnimatorState> states_;
  std::vector<Binding> bindings_;
  std::string current_;
  float time_ = 0.0f;
  bool playing_ = false;
  unsigned serial_ = 0;  // rises at every Play
};

}  // namespace engine
