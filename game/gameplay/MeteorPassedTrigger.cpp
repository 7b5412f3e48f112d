/*
 * Hands entering colliders to a static play manager function, bound in the constructor.
 */
#include "game/gameplay/MeteorPassedTrigger.h"

#include "game/gameplay/PlayManager.h"

MeteorPassedTrigger::MeteorPassedTrigger() : meteorPassed(&PlayManager::MeteorPassedTrigger) {}

void MeteorPassedTrigger::OnTriggerEnter(engine::Collider& other) {
  if (meteorPassed) meteorPassed(other);
}
