#pragma once
// A star layer that drifts at fixed speeds and follows nothing (the menu scenes' backdrop).
#include "engine/math/Math.h"
#include "engine/runtime/Behaviour.h"

class ScrollUV : public engine::Behaviour {
 public:
  // The layer's texture offset; the renderer draws the layer's material with it.
  engine::Vector2 textureOffset{0.0f};

  void Update() override;
};
