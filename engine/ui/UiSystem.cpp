/*
 * Installs the event system before the animators, then makes ScreenDrawCollector::Collect the
 * renderer's source of screen elements, replacing the need for callers to connect them.
 */
#include "engine/ui/UiSystem.h"

#include "engine/ui/Animator.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenDrawCollector.h"
#include "engine/render/Renderer.h"

namespace engine {

EventSystem& UiSystem::Install(Engine& engine) {
  EventSystem& events = EventSystem::Install(engine);
  Animator::Install(engine);
  Renderer::SetScreenSource(&ScreenDrawCollector::Collect);
  return events;
}

}  // namespace engine
