#pragma once
// Turns its object steadily about an axis: weeners tumble and meteors roll as they fall. Put it
// on a visual child, so the body's own rotation stays the physics' business.
#include "engine/math/Math.h"
#include "engine/runtime/Behaviour.h"

class Tumble : public engine::Behaviour {
 public:
  engine::Vector3 axis{0.3f, 1.0f, 0.2f};
  float degreesPerSecond = 90.0f;

  void LateUpdate() override;
};
