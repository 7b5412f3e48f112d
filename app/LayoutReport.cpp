/*
 * Lists what the current scene shows as rectangles in screen pixels and turns the list into JSON.
 * Collect takes the world's top-level objects first, then the canvases, then the adverts, and the
 * entries keep that order. World rectangles grow point by point in a Bounds through the main
 * camera, while those of screen elements come from the canvas layout.
 */
#include "app/LayoutReport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/runtime/Camera.h"
#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/UiModel.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiLayout.h"
#include "services/ads/AdOverlay.h"

using namespace engine;

namespace {
// The screen rectangle of the points seen by the camera; empty when none is in front of it.
class Bounds {
 public:
  explicit Bounds(const Camera& camera) : camera_(camera) {}
  void Add(const Vector3& world) {
    Vector3 s = camera_.WorldToScreenPoint(world);
    // Points at or before the near plane are dropped, since projecting them gives no usable screen
    // position. An object that reaches behind the camera is measured by its remaining points only.
    if (s.z <= camera_.nearClipPlane) return;
    Add(Rect{s.x, s.y, 0.0f, 0.0f});
  }
  void Add(const Rect& r) {
    // The first rectangle sets both corners. Merging it with the initial zeros would stretch each
    // result to the screen's origin.
    if (!any_) {
      lo_ = r.min();
      hi_ = r.max();
      any_ = true;
      return;
    }
    lo_ = glm::min(lo_, r.min());
    hi_ = glm::max(hi_, r.max());
  }
  bool any() const { return any_; }
  Rect rect() const { return Rect::FromCorners(lo_, hi_); }

 private:
  const Camera& camera_;
  Vector2 lo_{0.0f}, hi_{0.0f};
  bool any_ = false;
};

bool UnderCanvas(const GameObject& go) { return Canvas::Of(go) != nullptr; }

// What the object itself draws in the world: its meshes, its label, its particles.
bool AddOwnDrawing(const GameObject& go, const Camera& camera, Bounds& bounds) {
  // Says that something is drawn, even if all its points were dropped by Bounds; the caller
  // therefore also asks any().
  bool drew = false;
  for (const auto& c : go.components()) {
    if (auto* mr = dynamic_cast<const MeshRenderer*>(c.get())) {
      if (!mr->enabled() || !mr->mesh || mr->mesh->indices.empty()) continue;
      const Matrix4 model = go.transform().localToWorldMatrix();
      for (const Vertex& v : mr->mesh->vertices) bounds.Add(Vector3(model * Vector4(v.position, 1.0f)));
      drew = true;
    } else if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) {
      if (!ps->enabled() || ps->particleCount() == 0) continue;
      const Vector3 right = camera.transform().right(), up = camera.transform().up();
      for (const Particle& p : ps->particles()) {
        // A particle without a lifetime counts as fully aged, which also avoids dividing by zero.
        float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        // Half the side at this age: size 2 with sizeAtEnd 0.5 at half its life gives 2 * 0.75 *
        // 0.5 = 0.75.
        float half = p.size * (1.0f + (ps->sizeAtEnd - 1.0f) * t) * 0.5f;
        // Two opposite corners are enough, because the square is spanned by the camera's own right
        // and up.
        bounds.Add(p.position - (right + up) * half);
        bounds.Add(p.position + (right + up) * half);
      }
      drew = true;
    }
  }
  const Text* text = go.GetComponent<Text>();
  if (text && text->enabled() && !text->text().empty()) {
    if (std::optional<Rect> box = TextMetrics::WorldBox(go, camera)) {
      bounds.Add(*box);
      drew = true;
    }
  }
  return drew;
}

// A top-level object's tree: one entry for each drawn child, and the whole tree's rectangle.
void CollectWorldTree(GameObject& root, const Camera& camera, std::vector<LayoutEntry>& out) {
  Bounds tree(camera);
  std::vector<LayoutEntry> children;
  std::function<void(GameObject&)> visit = [&](GameObject& go) {
    // An inactive object ends the walk here, so its children are left out with it.
    if (!go.activeInHierarchy()) return;
    Bounds own(camera);
    if (AddOwnDrawing(go, camera, own) && own.any()) {
      tree.Add(own.rect());
      if (&go != &root) children.push_back({go.name(), "world", own.rect(), 1.0f, true, false, std::nullopt, root.name()});
    }
    for (Transform* child : go.transform().children()) visit(child->gameObject());
  };
  visit(root);
  if (!tree.any()) return;
  // The root's entry goes in ahead of its children, which is why they were gathered aside. It
  // appears even if the root draws nothing itself, as long as something below it does.
  out.push_back({root.name(), "world", tree.rect(), 1.0f, true, false, std::nullopt, ""});
  out.insert(out.end(), children.begin(), children.end());
}

bool Draws(const UiNode& node) {
  if (node.alpha <= 0.0f) return false;
  const GameObject& go = *node.object;
  if (const Image* image = go.GetComponent<Image>();
      image && image->enabled() && image->color.a > 0.0f && image->fillAmount() > 0.0f)
    return true;
  if (const Text* text = go.GetComponent<Text>(); text && text->enabled() && !text->text().empty()) return true;
  return go.GetComponent<UiModel>() != nullptr;
}

// An interactable button or slider that a press on its middle reaches: nothing above it there
// takes the pointer first (a panel's dimmed backdrop, say).
bool TakesPresses(const UiNode& node) {
  if (!node.blocksRaycasts || !node.interactable) return false;
  const GameObject& go = *node.object;
  const Button* b = go.GetComponent<Button>();
  const Slider* s = go.GetComponent<Slider>();
  if (!(b && b->enabled() && b->interactable()) && !(s && s->enabled() && s->interactable())) return false;
  // The hit may be a child of the control, such as a button's label, so the walk goes up the
  // parents until it meets the control or runs out. A hit on something unrelated ends in false.
  for (GameObject* at = EventSystem::Raycast(node.layout.ScreenRect().center()); at;) {
    if (at == &go) return true;
    Transform* parent = at->transform().parent();
    at = parent ? &parent->gameObject() : nullptr;
  }
  return false;
}

void CollectCanvas(const Canvas& canvas, std::vector<LayoutEntry>& out) {
  WalkCanvas(canvas, [&](const UiNode& node) {
    LayoutEntry e;
    e.name = node.object->name();
    e.kind = "ui";
    e.rect = node.layout.ScreenRect();
    e.alpha = node.alpha;
    e.draws = Draws(node);
    e.control = TakesPresses(node);
    const Text* text = node.object->GetComponent<Text>();
    if (e.draws && text && text->enabled()) {
      // The font size in screen pixels: 40 at scale 0.5 on a canvas scaled by 2 gives 40. The
      // absolute value keeps a mirrored element from getting a negative size.
      float px = text->fontSize * std::abs(node.layout.scale.y) * node.layout.canvasScale;
      e.text = TextMetrics::Box(*text, px, e.rect);
    }
    out.push_back(std::move(e));
  });
}

Rect PixelRect(const services::PixelRect& r) {
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width), static_cast<float>(r.height)};
}

// Hundredths are enough for pixels: 33.333332 becomes 33.33. Widening to double first keeps the
// float's stray digits out of the JSON.
double Rounded(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

nlohmann::ordered_json RectJson(const Rect& r) {
  return nlohmann::ordered_json::array({Rounded(r.x), Rounded(r.y), Rounded(r.width), Rounded(r.height)});
}
}  // namespace

std::vector<LayoutEntry> LayoutReport::Collect(const services::AdOverlayState* adverts) {
  std::vector<LayoutEntry> out;
  if (!World::Exists()) return out;
  // Without a main camera the world objects are left out, but canvases and adverts are still
  // listed.
  if (Camera* camera = Camera::main()) {
    // A copy: nothing is made or destroyed here, but the list is the scene's own.
    std::vector<GameObject*> objects = World::Current().objects();
    for (GameObject* go : objects) {
      // Children are skipped because CollectWorldTree reaches them through their top-level object.
      if (!go || go->isPrototype() || go->transform().parent() || !go->activeInHierarchy() || UnderCanvas(*go)) continue;
      CollectWorldTree(*go, *camera, out);
    }
  }
  for (Canvas* canvas : Canvas::All()) CollectCanvas(*canvas, out);
  if (adverts) {
    if (adverts->fullScreen) {
      Rect screen{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
      out.push_back({"AdFullScreen", "advert", screen, 1.0f, true, true, std::nullopt, ""});
    }
    if (adverts->bannerVisible) {
      out.push_back({"AdBanner", "advert", PixelRect(adverts->banner), 1.0f, true, true, std::nullopt, ""});
    }
  }
  return out;
}

std::string LayoutReport::ToJson(const std::vector<LayoutEntry>& entries) {
  // One entry a line, so that the file reads (and diffs) by element.
  std::string out = "[";
  for (const LayoutEntry& e : entries) {
    nlohmann::ordered_json j;
    j["name"] = e.name;
    j["rect"] = RectJson(e.rect);
    j["kind"] = e.kind;
    // Only the keys that mean something for the kind are written; an advert has just name, rect
    // and kind.
    if (e.kind == "ui") {
      j["alpha"] = Rounded(e.alpha);
      j["draws"] = e.draws;
      j["control"] = e.control;
      if (e.text) j["text"] = RectJson(*e.text);
    } else if (e.kind == "world" && !e.root.empty()) {
      j["root"] = e.root;
    }
    // The opening bracket alone has size 1, so the first entry gets no comma. An empty list comes
    // out as the two brackets on separate lines.
    out += (out.size() > 1 ? ",\n" : "\n") + j.dump();
  }
  return out + "\n]";
}

bool LayoutReport::Write(const std::string& file, const services::AdOverlayState* adverts) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // If the file did not open, the scene is not collected, and the test below reports it like a
  // failed write.
  if (out) out << ToJson(Collect(adverts)) << '\n';
  if (!out) {
    Log::Error("The layout could not be written to " + file);
    return false;
  }
  return true;
}
