/*
 * Turns the object each frame by a small step about an axis fixed in its parent's space.
 */
#include "game/assets/Tumble.h"

#include "engine/runtime/Transform.h"
#include "engine/runtime/Time.h"

using namespace engine;

void Tumble::LateUpdate() {
  float len = glm::length(axis);
  // A near-zero axis has no direction to normalize.
  if (len < 1e-6f) return;
  Quaternion step = glm::angleAxis(glm::radians(degreesPerSecond * Time::deltaTime()), axis / len);
  transform().SetLocalRotation(glm::normalize(step * transform().localRotation()));
}
