#pragma once
// Sways a displayed model from side to side so its shape shows (the shop's ships). Real time, so
// it moves in any screen.
#include "engine/runtime/Behaviour.h"

class Turntable : public engine::Behaviour {
 public:
  float amplitudeDegrees = 35.0f;
  float speed = 0.9f;  // radians a second

  void LateUpdate() override;

 private:
  float time_ = 0.0f;
};
