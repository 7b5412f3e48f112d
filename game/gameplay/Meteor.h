#pragma once
// The meteor's own remover: the same rule as SpawnableDestroyer, gone once well below the view.
#include "engine/math/Math.h"
#include "engine/runtime/Behaviour.h"

class Meteor : public engine::Behaviour {
 public:
  void Start() override;
  void Update() override;

 private:
  engine::Vector2 screenBounds{0.0f};
};
