/*
 * Rebuilds a ScreenDrawList from the current world. World labels go in first, then the visible
 * canvas elements, each of which can add up to three items: a face, a model and a label. Text
 * under a canvas is left out of the world pass, so it isn't collected twice.
 */
#include "engine/ui/ScreenDrawCollector.h"

#include <cmath>

#include "engine/runtime/Camera.h"
#include "engine/runtime/Transform.h"
#include "engine/render/UiModel.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawItem.h"

namespace engine::ScreenDrawCollector {
namespace {

ScreenRect ToScreen(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

// 0 is left, 1 centre and 2 right.
int AlignOf(const Text& text) { return text.align == TextAlign::Left ? 0 : text.align == TextAlign::Right ? 2 : 1; }

// The walk starts at the object itself, so a Text on the canvas object counts as under it.
bool UnderCanvas(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<Canvas>()) return true;
  }
  return false;
}

// Labels that stand in the world rather than on a canvas (the floating reward texts): drawn
// facing the screen at their object's place, over the world. Their fontSize is in reference
// canvas units at the play plane's distance (25), so they grow as they come nearer.
void CollectWorldLabels(int width, int height, ScreenDrawList& list) {
  Camera* camera = Camera::main();
  if (!camera) return;
  // Pixels per reference unit: a screen 960 pixels high gives 0.5.
  const float reference = static_cast<float>(height) / 1920.0f;
  for (GameObject* go : World::Current().objects()) {
    if (!go || !go->activeInHierarchy() || go->isPrototype()) continue;
    const Text* text = go->GetComponent<Text>();
    if (!text || !text->enabled() || text->text().empty() || UnderCanvas(*go)) continue;
    Vector3 at = camera->WorldToScreenPoint(go->transform().position());
    // Skips points behind the camera or too near it, which also keeps the division by at.z below
    // away from zero.
    if (at.z <= camera->nearClipPlane) continue;
    ScreenItem item;
    item.kind = ScreenItem::Kind::Label;
    item.text = text->text();
    item.color = text->color;
    item.color.a *= CanvasGroup::EffectiveAlpha(*go);
    item.bold = text->bold;
    item.align = 1;
    item.oneLine = true;
    // For example fontSize 48 on a 960 pixel high screen at distance 50 with scale 1 gives 48 *
    // 0.5 * 0.5 = 12 pixels. The absolute value keeps the size positive under a mirrored scale.
    item.fontPixels = text->fontSize * reference * (25.0f / at.z) * std::fabs(go->transform().lossyScale().y);
    // Wide enough never to break the line; the text centres on its point.
    item.rect = {at.x - width, at.y - item.fontPixels, 2.0f * width, 2.0f * item.fontPixels};
    item.shadow = item.fontPixels * 0.06f;
    list.items.push_back(std::move(item));
  }
}

}  // namespace

void Collect(int width, int height, ScreenDrawList& list) {
  // Cleared before the world check, so without a world the caller gets an empty list and not the
  // items of an earlier call.
  list.Clear();
  if (!World::Exists()) return;
  CollectWorldLabels(width, height, list);
  for (Canvas* canvas : Canvas::All()) list.screenRoots.push_back(&canvas->gameObject());
  Canvas::ForEachVisibleAll([&](const UiDrawItem& d) {
    // Face, model and label are pushed in this order, so the background precedes what stands on it
    // in the list.
    if (d.image) {
      ScreenItem face;
      face.kind = ScreenItem::Kind::Face;
      face.rect = ToScreen(d.screenRect);
      face.sprite = d.image->sprite;
      // Button is tested first. Without a button or slider the fill decides: an image at 0.9 is a
      // Bar, and at exactly 1 it is Plain.
      face.faceDefault = d.button                                  ? ScreenItem::FaceDefault::Button
                         : (d.slider || d.fillAmount < 1.0f)       ? ScreenItem::FaceDefault::Bar
                                                                   : ScreenItem::FaceDefault::Plain;
      face.color = d.imageColor;
      face.fill = d.fillAmount;
      face.canvasScale = d.canvasScale;
      list.items.push_back(std::move(face));
    }
    if (const UiModel* model = d.object->GetComponent<UiModel>()) {
      const GameObject* root = model->root.get();
      // The model's root is an object with an active state of its own, so a visible element can
      // still have no model to show.
      if (root && root->activeInHierarchy()) {
        ScreenItem m;
        m.kind = ScreenItem::Kind::Model;
        m.rect = ToScreen(d.screenRect);
        m.root = root;
        m.radius = model->radius;
        m.pitchDegrees = model->pitchDegrees;
        list.items.push_back(std::move(m));
      }
    }
    if (d.text && !d.text->text().empty()) {
      ScreenItem label;
      label.kind = ScreenItem::Kind::Label;
      label.rect = ToScreen(d.screenRect);
      label.text = d.text->text();
      label.color = d.textColor;
      label.fontPixels = d.fontSizePixels;
      label.bold = d.text->bold;
      label.align = AlignOf(*d.text);
      list.items.push_back(std::move(label));
    }
  });
}

}  // namespace engine::ScreenDrawCollector
