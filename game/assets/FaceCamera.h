#pragma once
// Keeps a flat glow turned to the main camera whatever its parent does (a spinning meteor).
#include "engine/runtime/Behaviour.h"

class FaceCamera : public engine::Behaviour {
 public:
  void LateUpdate() override;
};
