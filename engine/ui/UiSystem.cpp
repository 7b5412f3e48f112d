#include "engine/ui/UiSystem.h"

#include "engine/ui/Animator.h"
#include "engine/ui/EventSystem.h"

namespace engine {

EventSystem& UiSystem::Install(Engine& engine) {
  EventSystem& events = EventSystem::Install(engine);
  Animator::Install(engine);
  return events;
}

}  // namespace engine
