#pragma once
// The shop's ship displays: the 3D model with its cat, swaying inside a page's rectangle.
#include "game/core/BuyableId.h"

namespace engine {
class GameObject;
}

class ShopVisuals {
 public:
  // `display` is a screen element under the canvas (the object named after the model). Its
  // rect frames the ship. Returns the cat, whose animator holds its gestures: the scene makes it
  // play them.
  static engine::GameObject& AddModel(engine::GameObject& display, BuyableId id);
};
