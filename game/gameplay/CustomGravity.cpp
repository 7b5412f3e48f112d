/*
 * Switches off the body's own gravity when enabled and pushes it each physics step instead;
 * ForceMode::Acceleration leaves mass out.
 */
#include "game/gameplay/CustomGravity.h"

using namespace engine;

void CustomGravity::OnEnable() {
  m_rb = GetComponent<Rigidbody>();
  if (Rigidbody* rb = m_rb.get()) rb->SetUseGravity(false);
}

void CustomGravity::FixedUpdate() {
  Rigidbody* rb = m_rb.get();
  if (!rb) return;
  rb->AddForce(Vector3(0.0f, globalGravity * gravityScale, 0.0f), ForceMode::Acceleration);
}
