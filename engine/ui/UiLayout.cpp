/*
 * Turns anchors, pivots and scales into rects by carrying one UiLayout from the top of the object
 * tree downwards. Of and ParentOf first collect the chain of objects up to the nearest canvas,
 * then start from Root and apply Child once for each step down. They differ only in where that
 * descent stops: at the object itself or just above it. Nothing is cached, so each call reads the
 * current screen size and transforms.
 */
#include "engine/ui/UiLayout.h"

#include <vector>

#include "engine/base/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UiLayout UiLayout::Root(const Canvas* canvas) {
  UiLayout root;
  root.canvas = const_cast<Canvas*>(canvas);
  if (canvas) {
    root.canvasScale = canvas->scaleFactor();
  } else {
    root.canvasScale = Canvas::ScaleFactorFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()),
                                              Vector2(1080.0f, 1920.0f), CanvasScaleMode::Expand, 0.0f);
  }
  // Pixels divided by canvasScale give canvas units: at a scale of 2, a screen 800 pixels wide is
  // 400 units wide.
  root.local = {0.0f, 0.0f, static_cast<float>(Screen::width()) / root.canvasScale,
                static_cast<float>(Screen::height()) / root.canvasScale};
  return root;
}

UiLayout UiLayout::Child(const UiLayout& parent, const RectTransform* rt) {
  if (!rt) return parent;
  const Rect& p = parent.local;
  Vector2 aMin = p.min() + p.size() * rt->anchorMin;
  Vector2 aMax = p.min() + p.size() * rt->anchorMax;
  Vector2 size = (aMax - aMin) + rt->sizeDelta;
  // The pivot lies at its fraction of the anchor span, moved by anchoredPosition. In a 1000 wide
  // parent with both anchors and the pivot at 0.5, sizeDelta 200 and no offset, it lands at 500
  // and the left edge at 400.
  Vector2 pivotPos = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
  // Copying the parent carries canvas and canvasScale down unchanged.
  UiLayout out = parent;
  Vector2 lo = pivotPos - size * rt->pivot;
  out.local = {lo.x, lo.y, size.x, size.y};
  // The element's frame is its parent's, scaled about the pivot.
  out.origin = parent.origin + parent.scale * pivotPos * (Vector2(1.0f) - rt->localScale);
  out.scale = parent.scale * rt->localScale;
  return out;
}

namespace {
// The chain from the object up to (and with) its canvas's object, nearest first.
std::vector<const GameObject*> ChainToCanvas(const GameObject& go, const Canvas*& canvas) {
  std::vector<const GameObject*> chain;
  canvas = nullptr;
  for (const GameObject* at = &go; at;) {
    chain.push_back(at);
    if (const Canvas* c = at->GetComponent<Canvas>()) {
      canvas = c;
      break;
    }
    Transform* parent = at->transform().parent();
    at = parent ? &parent->gameObject() : nullptr;
  }
  return chain;
}

UiLayout Down(const std::vector<const GameObject*>& chain, const Canvas* canvas, size_t stopBefore) {
  UiLayout layout = UiLayout::Root(canvas);
  // Without a canvas the topmost object is laid out on the stand-in canvas like a child.
  size_t start = canvas ? chain.size() - 1 : chain.size();
  // The chain runs nearest first, so counting down goes from ancestor to descendant. With a canvas
  // and three objects, start is 2: the canvas's own entry is skipped, as Root already covers it,
  // and entries 1 and 0 follow.
  for (size_t i = start; i-- > stopBefore;) layout = UiLayout::Child(layout, chain[i]->GetComponent<RectTransform>());
  return layout;
}
}  // namespace

UiLayout UiLayout::Of(const GameObject& go) {
  const Canvas* canvas = nullptr;
  auto chain = ChainToCanvas(go, canvas);
  if (canvas && chain.size() == 1) return Root(canvas);
  return Down(chain, canvas, 0);
}

UiLayout UiLayout::ParentOf(const GameObject& go) {
  const Canvas* canvas = nullptr;
  auto chain = ChainToCanvas(go, canvas);
  if (canvas && chain.size() == 1) return Root(canvas);  // a canvas has no parent rect
  return Down(chain, canvas, 1);
}

}  // namespace engine
