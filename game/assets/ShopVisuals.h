#pragma once
// The shop's ship displays: the 3D model with its cat, swaying inside a page's rectangle.
#include "game/core/BuyableId.h"

namespace engine {
class GameObject;
}

class ShopVisuals {
 public:
  // `display` is a screen element under the canvas (the object named after the model). Its
  // rect frames the ship; the cat in it plays its idle gestures.
  static void AddModel(engine::GameObject& display, BuyableId id);
};
