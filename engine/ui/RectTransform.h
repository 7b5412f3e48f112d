#pragma once
// The layout rectangle of a screen element, relative to its parent's rectangle.
//
// The anchors (anchorMin, anchorMax, fractions of the parent's rect) mark a region of the parent;
// the element's size is that region's size plus sizeDelta; its pivot (a fraction of its own
// rect) sits at anchoredPosition from the pivot-weighted point of the anchor region. The offsets
// are the distances of the element's corners from the anchor region's corners. All values are in
// canvas units. localScale scales the element and everything below it about its pivot.
//
// An object under a canvas without a RectTransform passes its parent's rect on unchanged.
// Nothing is cached: rects come from the current screen size every time.
#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;

class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f};
  Vector2 anchorMax{0.5f};
  Vector2 pivot{0.5f};
  Vector2 anchoredPosition{0.0f};
  Vector2 sizeDelta{100.0f};
  Vector2 localScale{1.0f};

  // The lower-left and upper-right corners' distances from the anchor region's corners.
  Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1.0f) - pivot); }
  void SetOffsetMin(const Vector2& v);
  void SetOffsetMax(const Vector2& v);

  // Shorthands for scene builders.
  void SetAnchors(const Vector2& min, const Vector2& max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Fills the parent, inset by the given offsets (offsetMax is usually negative or zero).
  void Stretch(const Vector2& offsetMinValue = Vector2(0.0f), const Vector2& offsetMaxValue = Vector2(0.0f));
  // Anchored at one point of the parent with a fixed size; the pivot defaults to that point.
  void Place(const Vector2& anchor, const Vector2& size, const Vector2& position = Vector2(0.0f));

  // The canvas this element belongs to, or null when it is under none.
  Canvas* canvas() const;
  // This element's rect in its own frame (canvas units, before the scales of it and its parents).
  Rect rect() const;
  // The world rect in canvas units (all scales applied), origin at the canvas's bottom left.
  Rect canvasRect() const;
  // The world rect in screen pixels, origin bottom-left.
  Rect screenRect() const;

  // The pivot in screen pixels. Setting it moves anchoredPosition so the pivot lands there.
  Vector2 position() const;
  void SetPosition(const Vector2& screenPixels);
  void SetPosition(const Vector3& screenPixels) { SetPosition(Vector2(screenPixels)); }

  // The object's RectTransform, added when it has none.
  static RectTransform& Of(GameObject& go);
};

}  // namespace engine
