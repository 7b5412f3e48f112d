#pragma once
// Removes a falling object once it is well below the view.
#include "engine/math/Math.h"
#include "engine/runtime/Behaviour.h"

class SpawnableDestroyer : public engine::Behaviour {
 public:
  void Start() override;
  void Update() override;

 private:
  engine::Vector2 screenBounds{0.0f};
};
