#pragma once
// Makes a mesh's glow breathe: the emissive colour swings between two strengths. Game time, so
// a paused game holds it still.
#include "engine/math/Color.h"
#include "engine/runtime/Behaviour.h"

class Pulse : public engine::Behaviour {
 public:
  float low = 0.6f;
  float high = 1.0f;
  float speed = 3.0f;  // radians a second
  float phase = 0.0f;

  void Start() override;
  void LateUpdate() override;

 private:
  engine::Color base_{};
  float time_ = 0.0f;
  bool ready_ = false;
};
