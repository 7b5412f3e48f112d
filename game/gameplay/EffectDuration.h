#pragma once
// How long an effect plays, in seconds. The play manager removes a catch burst after it; an
// effect with removeSelf set (the explosion) removes itself.
#include "engine/runtime/Behaviour.h"

class EffectDuration : public engine::Behaviour {
 public:
  float duration = 1.0f;
  bool removeSelf = false;

  void Start() override;
};
