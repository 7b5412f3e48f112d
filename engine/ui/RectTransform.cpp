/*
 * Keeps the anchor fields consistent when offsets, placement or a screen position are set, and
 * leaves the geometry queries to UiLayout. SetPosition works from the difference to position(), so
 * both must use the same units: canvas units times canvasScale give pixels.
 */
#include "engine/ui/RectTransform.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace engine {

void RectTransform::SetOffsetMin(const Vector2& v) {
  // Moves one corner and holds the other: with pivot 0.5, size 100 and a delta of 10, the size
  // becomes 90 and anchoredPosition grows by 5, so offsetMax() stays at 50.
  Vector2 delta = v - offsetMin();
  sizeDelta -= delta;
  anchoredPosition += delta * (Vector2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(const Vector2& v) {
  Vector2 delta = v - offsetMax();
  sizeDelta += delta;
  anchoredPosition += delta * pivot;
}

void RectTransform::Stretch(const Vector2& offsetMinValue, const Vector2& offsetMaxValue) {
  anchorMin = Vector2(0.0f);
  anchorMax = Vector2(1.0f);
  sizeDelta = offsetMaxValue - offsetMinValue;
  // Makes offsetMin() return offsetMinValue whatever the pivot is; it needs the new sizeDelta, so
  // it comes after it.
  anchoredPosition = offsetMinValue + sizeDelta * pivot;
}

void RectTransform::Place(const Vector2& anchor, const Vector2& size, const Vector2& position) {
  anchorMin = anchorMax = pivot = anchor;
  sizeDelta = size;
  anchoredPosition = position;
}

Canvas* RectTransform::canvas() const { return Canvas::Of(gameObject()); }

Rect RectTransform::rect() const { return UiLayout::Of(gameObject()).local; }

Rect RectTransform::canvasRect() const { return UiLayout::Of(gameObject()).CanvasRect(); }

Rect RectTransform::screenRect() const { return UiLayout::Of(gameObject()).ScreenRect(); }

Vector2 RectTransform::position() const {
  UiLayout layout = UiLayout::Of(gameObject());
  Vector2 pivotPoint = layout.local.min() + layout.local.size() * pivot;
  return layout.ToCanvas(pivotPoint) * layout.canvasScale;
}

void RectTransform::SetPosition(const Vector2& screenPixels) {
  if (gameObject().GetComponent<Canvas>()) return;  // a canvas always covers the screen
  UiLayout parent = UiLayout::ParentOf(gameObject());
  Vector2 delta = (screenPixels - position()) / parent.canvasScale;
  // Movement in canvas units, brought back into the parent's frame.
  Vector2 s = parent.scale;
  // Under a parent scaled to zero on an axis no offset could move the pivot, so that axis is left
  // alone instead of dividing by zero.
  if (s.x != 0.0f) anchoredPosition.x += delta.x / s.x;
  if (s.y != 0.0f) anchoredPosition.y += delta.y / s.y;
}

RectTransform& RectTransform::Of(GameObject& go) {
  if (RectTransform* rt = go.GetComponent<RectTransform>()) return *rt;
  return *go.AddComponent<RectTransform>();
}

}  // namespace engine
