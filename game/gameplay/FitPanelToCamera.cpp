/*
 * Measures the world point of the screen's top-right corner once at start, logs it and sizes the
 * panel from it. Without a main camera the panel keeps its size.
 */
#include "game/gameplay/FitPanelToCamera.h"

#include <cstdio>

#include "engine/runtime/Camera.h"
#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void FitPanelToCamera::Start() {
  Camera* cam = Camera::main();
  if (!cam) {
    Log::Error("No main camera to fit the panel " + gameObject().name() + " to");
    return;
  }
  float d = glm::distance(transform().position(), cam->transform().position());
  screenBounds = cam->ScreenToWorldPoint(
      Vector3(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), d));
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", screenBounds.x, screenBounds.y, screenBounds.z);
  Log::Info(std::string("The Screenbounds are: ") + text);
  // Doubling the corner spans the view when the view is centred on the world origin: a corner at
  // (3, 5) gives 6 by 10.
  RectTransform::Of(gameObject()).sizeDelta = Vector2(2.0f * screenBounds.x, 2.0f * screenBounds.y);
}
