#pragma once
// Each falling object has its own gravity: the engine's is switched off for the body and an
// acceleration of globalGravity x gravityScale is added every physics step instead.
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Ref.h"

class CustomGravity : public engine::Behaviour {
 public:
  float gravityScale = 1.0f;
  static inline float globalGravity = -9.81f;

  void OnEnable() override;
  void FixedUpdate() override;

 private:
  engine::Ref<engine::Rigidbody> m_rb;
};
