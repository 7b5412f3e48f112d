/*
 * Works out the canvas scale and flattens the object tree into a list of things to draw.
 * WalkCanvas goes down from a canvas, handing each object a node built from its parent's, so
 * layout, alpha and interaction settle in a single pass. VisitDrawables keeps the nodes that show
 * an image or text and turns them into draw items for the caller's visitor. Draw order is simply
 * the order of that walk, counted by one running number.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace engine {

float Canvas::ScaleFactorFor(float screenWidth, float screenHeight, Vector2 reference, CanvasScaleMode mode,
                             float match) {
  // A minimised window or a bad reference must not give a zero or infinite scale.
  if (screenWidth <= 0.0f || screenHeight <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
  float sx = screenWidth / reference.x;
  float sy = screenHeight / reference.y;
  if (mode == CanvasScaleMode::Expand) return std::min(sx, sy);
  float t = std::clamp(match, 0.0f, 1.0f);
  // Blending logarithms treats doubling and halving alike: ratios 1 and 4 at a match of 0.5 give
  // 2, where a plain average would give 2.5.
  return std::exp2(std::log2(sx) + (std::log2(sy) - std::log2(sx)) * t);
}

float Canvas::scaleFactor() const {
  return ScaleFactorFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()),
                        referenceResolution, scaleMode, matchWidthOrHeight);
}

Rect Canvas::rect() const { return UiLayout::Root(this).local; }

// The search begins at the object itself, so a canvas's own object returns that canvas. All must
// therefore ask from the parent to detect nesting. Disabled canvases count as well.
Canvas* Canvas::Of(const GameObject& go) {
  for (const GameObject* at = &go; at;) {
    if (Canvas* c = at->GetComponent<Canvas>()) return c;
    Transform* parent = at->transform().parent();
    at = parent ? &parent->gameObject() : nullptr;
  }
  return nullptr;
}

std::vector<Canvas*> Canvas::All() {
  std::vector<Canvas*> out;
  for (Canvas* c : World::Current().FindObjectsOfType<Canvas>()) {
    // The search filters by active objects only, so the component's own switch is checked here.
    if (!c->enabled()) continue;
    Transform* parent = c->transform().parent();
    if (parent && Of(parent->gameObject())) continue;  // nested: drawn with its parent canvas
    out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

namespace {
void Visit(GameObject& go, const UiNode& parent, bool isRoot, const std::function<void(const UiNode&)>& visit) {
  // An inactive object ends its whole branch, children included.
  if (!go.activeInHierarchy()) return;
  // Starting from a copy lets alpha and the interaction flags pass down without one sibling's
  // groups affecting the next.
  UiNode node = parent;
  node.object = &go;
  if (isRoot) {
    node.depth = 0;
  } else {
    node.depth = parent.depth + 1;
    const Canvas* nested = go.GetComponent<Canvas>();
    // A nested canvas starts again from a root layout, yet still inherits the alpha and flags
    // copied above.
    node.layout = nested ? UiLayout::Root(nested) : UiLayout::Child(parent.layout, go.GetComponent<RectTransform>());
  }
  for (CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    // Groups multiply: 0.5 inside 0.5 shows at 0.25.
    node.alpha *= g->alpha;
    node.interactable = node.interactable && g->interactable;
    node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
  }
  visit(node);
  // The list may not change during a walk, but a copy keeps a careless visitor safe.
  std::vector<Transform*> children = go.transform().children();
  for (Transform* child : children) Visit(child->gameObject(), node, false, visit);
}

Color Tint(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

void WalkCanvas(const Canvas& canvas, const std::function<void(const UiNode&)>& visit) {
  if (!canvas.isActiveAndEnabled()) return;
  UiNode root;
  root.layout = UiLayout::Root(&canvas);
  // The walk begins at the canvas's own object, so groups on objects above it don't enter the
  // result.
  Visit(canvas.gameObject(), root, true, visit);
}

namespace {
void VisitDrawables(const Canvas& canvas, int& order, const Canvas::Visitor& visit) {
  WalkCanvas(canvas, [&](const UiNode& node) {
    if (node.alpha <= 0.0f) return;
    const Image* image = node.object->GetComponent<Image>();
    const Text* text = node.object->GetComponent<Text>();
    if (image && !image->enabled()) image = nullptr;
    if (text && !text->enabled()) text = nullptr;
    if (!image && !text) return;
    UiDrawItem item;
    item.object = node.object;
    // Taken after the filters, so skipped nodes leave no gaps in the numbering.
    item.order = order++;
    item.depth = node.depth;
    item.canvasRect = node.layout.CanvasRect();
    item.screenRect = node.layout.ScreenRect();
    item.canvasScale = node.layout.canvasScale;
    item.scale = node.layout.scale;
    item.alpha = node.alpha;
    item.button = node.object->GetComponent<Button>();
    item.slider = node.object->GetComponent<Slider>();
    if (image) {
      item.image = image;
      Color c = image->color;
      // The button's look tints the image but not the text. A white image on a disabled button
      // with default colours has alpha 0.5, and a node alpha of 0.5 brings it to 0.25.
      if (item.button) c = Tint(c, item.button->CurrentColor());
      c.a *= node.alpha;
      item.imageColor = c;
      item.fillAmount = image->fillAmount();
    }
    if (text) {
      item.text = text;
      item.textColor = text->color;
      item.textColor.a *= node.alpha;
      // A mirrored element has a negative y scale, which must not give a negative size: 40 units
      // at scale -1 and canvas scale 1.5 make 60 pixels.
      item.fontSizePixels = text->fontSize * std::abs(node.layout.scale.y) * node.layout.canvasScale;
    }
    visit(item);
  });
}
}  // namespace

void Canvas::ForEachVisible(const Visitor& visit) const {
  int order = 0;
  VisitDrawables(*this, order, visit);
}

void Canvas::ForEachVisibleAll(const Visitor& visit) {
  // Shared by reference across canvases: if the first draws five items, the second starts at 5.
  int order = 0;
  for (Canvas* c : All()) VisitDrawables(*c, order, visit);
}

}  // namespace engine
