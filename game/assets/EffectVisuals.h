#pragma once
// The bursts: the ship's explosion (fire, then smoke) and the sparkle of a caught weener. The
// particle system sits on the effect's own object, so its main duration can be read there.
namespace engine {
class GameObject;
}

class EffectVisuals {
 public:
  // Fire on the object (main duration 2 s) and a smoke puff on a child.
  static void AddExplosion(engine::GameObject& effect);
  // Golden sparkles and a white flash (main duration 1 s).
  static void AddPickup(engine::GameObject& effect);
};
