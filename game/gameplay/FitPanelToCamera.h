#pragma once
// Sizes a flat panel once so it covers the camera's view at the panel's distance.
#include "engine/math/Math.h"
#include "engine/runtime/Behaviour.h"

class FitPanelToCamera : public engine::Behaviour {
 public:
  // The world point of the screen's top-right corner at the panel's distance.
  engine::Vector3 screenBounds{0.0f};

  void Start() override;
};
