/*
 * Turns the screen's far corner, full width by full height in pixels, into a world point, or logs
 * an error and returns zero without a main camera.
 */
#include "game/gameplay/ScreenBounds.h"

#include "engine/runtime/Camera.h"
#include "engine/base/Log.h"
#include "engine/base/Screen.h"

using namespace engine;

Vector3 MeasureScreenBounds(float depth) {
  Camera* cam = Camera::main();
  if (!cam) {
    Log::Error("No main camera to measure the screen bounds");
    return Vector3(0.0f);
  }
  return cam->ScreenToWorldPoint(
      Vector3(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), depth));
}
