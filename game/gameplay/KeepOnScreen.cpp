#include "game/gameplay/KeepOnScreen.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/runtime/Camera.h"
#include "engine/base/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextMetrics.h"

using namespace engine;

namespace {
// How far a span [lo, hi] must move to lie within [min, max]; centred when it is wider.
float Shift(float lo, float hi, float min, float max) {
  if (hi - lo > max - min) return (min + max) * 0.5f - (lo + hi) * 0.5f;
  if (lo < min) return min - lo;
  if (hi > max) return max - hi;
  return 0.0f;
}
}  // namespace

void KeepOnScreen::LateUpdate() {
  Camera* camera = Camera::main();
  Transform* parent = transform().parent();
  if (!camera || !parent) return;
  // Laid out from the parent's place every frame: the window may change, the parent may move.
  const Vector3 anchor = parent->position();
  transform().SetPosition(anchor);
  std::optional<Rect> box = TextMetrics::WorldBox(gameObject(), *camera);
  std::optional<float> px = TextMetrics::WorldPixelSize(gameObject(), *camera);
  if (!box || !px) return;
  // The renderer's shadow lies below and to the right of the letters.
  float shadow = std::max(1.0f, std::round(*px * 0.06f));
  Rect drawn{box->x, box->y - shadow, box->width + shadow, box->height + shadow};

  const float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
  const float side = margin * width;
  const float canvasScale = Canvas::ScaleFactorFor(width, height, Vector2(1080.0f, 1920.0f), CanvasScaleMode::Expand, 0.0f);
  const float topEdge = height - std::max(side, topMargin * canvasScale);
  float dx = Shift(drawn.xMin(), drawn.xMax(), side, width - side);
  float dy = Shift(drawn.yMin(), drawn.yMax(), side, topEdge);
  if (dx == 0.0f && dy == 0.0f) return;
  Vector3 at = camera->WorldToScreenPoint(anchor);
  Vector3 moved = camera->ScreenToWorldPoint(Vector3(at.x + dx, at.y + dy, at.z));
  transform().SetPosition(moved);
}
