/*
 * Hands a script's routines to the current scheduler with the script as their owner, by which
 * StopAllRoutines finds them; on an inactive or prototype object a start logs an error and returns
 * an empty handle.
 */
#include "engine/runtime/Behaviour.h"

#include "engine/base/Log.h"
#include "engine/runtime/Scheduler.h"

namespace engine {

Behaviour::~Behaviour() = default;

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (!gameObject().activeInHierarchy() || gameObject().isPrototype()) {
    Log::Error("Routine couldn't be started because the game object '" + gameObject().name() + "' is inactive");
    return {};
  }
  return Scheduler::Current().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineHandle handle) { Scheduler::Current().Stop(handle); }

void Behaviour::StopAllRoutines() { Scheduler::Current().StopOwnedBy(this); }

}  // namespace engine
