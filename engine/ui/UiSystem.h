#pragma once
// Puts the screen elements to work on an engine: the event system at the UI-events step and the
// animators at the late-advance step.
namespace engine {

class Engine;
class EventSystem;

class UiSystem {
 public:
  static EventSystem& Install(Engine& engine);
};

}  // namespace engine
