#pragma once
// Engine side of the layout: an element's rect in its own frame and the map of that frame onto
// the canvas (canvas point = origin + scale * frame point). Shared by RectTransform, the canvas
// walk and the event system.
#include <functional>

#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;

struct UiLayout {
  Rect local;                // the rect in its own frame
  Vector2 origin{0.0f};      // frame -> canvas units
  Vector2 scale{1.0f};
  float canvasScale = 1.0f;  // canvas units -> screen pixels
  Canvas* canvas = nullptr;  // null: laid out on a stand-in full-screen canvas

  Vector2 ToCanvas(const Vector2& p) const { return origin + scale * p; }
  Rect CanvasRect() const { return Rect::FromCorners(ToCanvas(local.min()), ToCanvas(local.max())); }
  Rect ScreenRect() const {
    Rect r = CanvasRect();
    return {r.x * canvasScale, r.y * canvasScale, r.width * canvasScale, r.height * canvasScale};
  }

  static UiLayout Root(const Canvas* canvas);
  // A child's layout from its parent's; without a RectTransform the parent's passes through.
  static UiLayout Child(const UiLayout& parent, const RectTransform* rt);
  // Walks up to the nearest canvas and back down.
  static UiLayout Of(const GameObject& go);
  static UiLayout ParentOf(const GameObject& go);
};

// One object met by a canvas walk, with what its ancestors pass down.
struct UiNode {
  GameObject* object = nullptr;
  UiLayout layout;
  int depth = 0;              // 0 for the canvas's own object
  float alpha = 1.0f;         // canvas groups, multiplied
  bool interactable = true;   // canvas groups allow interaction
  bool blocksRaycasts = true; // canvas groups let the pointer hit
};

// Every active object of the canvas's tree, parents before children, children in order.
void WalkCanvas(const Canvas& canvas, const std::function<void(const UiNode&)>& visit);

}  // namespace engine
