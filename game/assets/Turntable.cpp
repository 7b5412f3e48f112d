/*
 * Sets the yaw from a sine of accumulated unscaled time, overwriting any other local rotation.
 */
#include "game/assets/Turntable.h"

#include <cmath>

#include "engine/runtime/Transform.h"
#include "engine/runtime/Time.h"

using namespace engine;

void Turntable::LateUpdate() {
  time_ += Time::unscaledDeltaTime();
  transform().SetLocalRotation(Euler(0.0f, amplitudeDegrees * std::sin(time_ * speed), 0.0f));
}
