#pragma once
// A bot that plays the play scene through the real input path: it presses at the ship, drags
// it out of the way of the meteors it sees coming and toward the weeners it can reach, and lets
// go whenever the game is not in Play. Soak runs and benchmarks use it.
namespace engine {
class Engine;
}

class Autoplay {
 public:
  static void SetEnabled(bool on);
  static bool Enabled();
  // Frame step 1, after the platform's own events: writes the pointer and the primary button.
  static void Step();
  // Runs Step at frame step 1 of this engine from now on; call once per engine.
  static void Install(engine::Engine& engine);

  // World units the bot moves the ship per frame at most, like a quick finger.
  static inline float maxStep = 0.6f;
};
