/*
 * Schedules the object's removal duration seconds after Start, but only with removeSelf set.
 */
#include "game/gameplay/EffectDuration.h"

#include "engine/runtime/World.h"

void EffectDuration::Start() {
  if (removeSelf) engine::Destroy(&gameObject(), duration);
}
