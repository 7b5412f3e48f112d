#pragma once
// The three UFO models: an orange with a segmented rim, a striped watermelon with a red, seeded
// flesh band, and a banana on a steel keel. Each has a ring of glowing bulbs, a glass dome and
// the cat inside. About 3.2 to 3.8 units across, centred on the ship's origin, y up.
#include <vector>

#include "engine/math/Math.h"
#include "game/core/BuyableId.h"

namespace engine {
class GameObject;
}

class ShipVisuals {
 public:
  // Adds the model under shipRoot ("ShipModel") and dresses its "cat" child (made when the
  // ship has none) with the cat's body, placed in the dome.
  static void Add(engine::GameObject& shipRoot, BuyableId id);
  // Points of the hull and dome in the ship's space, for its convex collider.
  static std::vector<engine::Vector3> HullPoints(BuyableId id);
  static float HalfWidth(BuyableId id);
};
