/*
 * Scales the emissive colour stored at Start by a sine wave.
 */
#include "game/assets/Pulse.h"

#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Time.h"

using namespace engine;

void Pulse::Start() {
  if (MeshRenderer* mr = GetComponent<MeshRenderer>()) {
    base_ = mr->material.emissive;
    ready_ = true;
  }
}

void Pulse::LateUpdate() {
  if (!ready_) return;
  MeshRenderer* mr = GetComponent<MeshRenderer>();
  if (!mr) return;
  time_ += Time::deltaTime();
  // With low 0.6 and high 1, a sine of 0 gives 0.8.
  float k = low + (high - low) * (0.5f + 0.5f * std::sin(time_ * speed + phase));
  // Scaling the stored base keeps frames from compounding.
  mr->material.emissive = {base_.r * k, base_.g * k, base_.b * k, base_.a};
}
