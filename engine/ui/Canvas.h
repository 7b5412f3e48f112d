#pragma once
// The root of a screen's elements. Elements are laid out in canvas units on a reference
// resolution of 1080x1920 (portrait); one canvas unit is scaleFactor() screen pixels.
//
// Scale modes:
//   Expand (the default): scale = min(width / 1080, height / 1920). The whole reference area
//     always fits on screen; a taller phone gets extra canvas height, a wider tablet extra width.
//   MatchWidthOrHeight: a blend in log space between matching the width (0) and the height (1),
//     scale = 2^lerp(log2(width / 1080), log2(height / 1920), matchWidthOrHeight).
// The canvas covers the whole screen: its rect is (0, 0, width / scale, height / scale).
// Nothing is cached: every rect is worked out from Screen::width() and height() when asked, so
// the layout follows window resizes.
#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

enum class CanvasScaleMode { Expand, MatchWidthOrHeight };

class Canvas final : public Component {
 public:
  Vector2 referenceResolution{1080.0f, 1920.0f};
  CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
  float matchWidthOrHeight = 0.0f;  // MatchWidthOrHeight only: 0 width, 1 height
  // Canvases draw in rising order (ties in creation order); a higher one is on top for clicks too.
  int sortingOrder = 0;

  // Screen pixels per canvas unit, for the current window size.
  float scaleFactor() const;
  // The canvas scale as a vector (s, s, 1): code that pages by screen widths reads its x.
  Vector3 scale() const { return {scaleFactor(), scaleFactor(), 1.0f}; }
  // The whole screen in canvas units.
  Rect rect() const;
  Vector2 size() const { return rect().size(); }

  using Visitor = std::function<void(const UiDrawItem&)>;
  // Every visible element of this canvas in draw order (parents before children, children in
  // order): active, with a Text or an Image, and an effective alpha above 0.
  void ForEachVisible(const Visitor& visit) const;

  // The top-level canvases of active objects, in draw order.
  static std::vector<Canvas*> All();
  // ForEachVisible over All(); UiDrawItem::order counts across canvases.
  static void ForEachVisibleAll(const Visitor& visit);

  // The canvas an object belongs to: its own or its nearest ancestor's.
  static Canvas* Of(const GameObject& go);

  static float ScaleFactorFor(float screenWidth, float screenHeight, Vector2 reference, CanvasScaleMode mode,
                              float match);
};

}  // namespace engine
