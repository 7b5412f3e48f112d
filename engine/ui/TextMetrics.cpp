#include "engine/ui/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/Screen.h"
#include "engine/render/TextCache.h"
#include "engine/runtime/Camera.h"
#include "engine/runtime/GameObject.h"

namespace engine {
namespace {
// The pictures the sizes are read from; never freed, so that it still answers while the
// program's other static objects end.
TextCache* Cache() {
  static TextCache* cache = new TextCache();
  // Pictures not asked for in a while go, as the renderer's do.
  cache->EndFrame(256);
  return cache;
}
}  // namespace

bool TextMetrics::Ready() { return Cache()->ready(); }

std::optional<Rect> TextMetrics::Box(const std::string& text, float pixelSize, bool bold, TextAlign align,
                                     const Rect& r) {
  if (text.empty()) return std::nullopt;
  int px = static_cast<int>(std::lround(pixelSize));
  if (px < 2) return std::nullopt;
  px = std::min(px, 400);
  TextCache& cache = *Cache();
  if (!cache.ready()) return std::nullopt;
  const int a = align == TextAlign::Left ? 0 : align == TextAlign::Right ? 2 : 1;
  const bool multiLine = text.find('\n') != std::string::npos;
  std::shared_ptr<Texture> tex = multiLine ? nullptr : cache.Get(text, px, bold, 0, a);
  if (multiLine || (tex && tex->width() > r.width + 1.0f)) {
    tex = cache.Get(text, px, bold, std::max(1, static_cast<int>(r.width)), a);
  }
  if (!tex) return std::nullopt;
  float w = static_cast<float>(tex->width());
  const float h = static_cast<float>(tex->height());
  if (multiLine) {
    // Lines of its own that each fit: the letters take the widest of them, not the whole
    // picture, which is as wide as the rect.
    float widest = 0.0f;
    size_t from = 0;
    while (from <= text.size()) {
      size_t end = text.find('\n', from);
      if (end == std::string::npos) end = text.size();
      widest = std::max(widest, static_cast<float>(cache.MeasureWidth(text.substr(from, end - from), px, bold)));
      from = end + 1;
    }
    if (widest <= r.width + 1.0f) w = widest;
  }
  float x = a == 0 ? r.x : a == 2 ? r.xMax() - w : r.center().x - w * 0.5f;
  float y = r.center().y - h * 0.5f;
  return Rect{std::round(x), std::round(y), w, h};
}

std::optional<Rect> TextMetrics::Box(const Text& text, float pixelSize, const Rect& screenRect) {
  return Box(text.text(), pixelSize, text.bold, text.align, screenRect);
}

std::optional<float> TextMetrics::WorldPixelSize(const GameObject& go, const Camera& camera) {
  const Text* text = go.GetComponent<Text>();
  if (!text) return std::nullopt;
  Vector3 at = camera.WorldToScreenPoint(go.transform().position());
  if (at.z <= camera.nearClipPlane) return std::nullopt;
  const float reference = static_cast<float>(std::max(1, Screen::height())) / 1920.0f;
  return text->fontSize * reference * (25.0f / at.z) * std::fabs(go.transform().lossyScale().y);
}

std::optional<Rect> TextMetrics::WorldBox(const GameObject& go, const Camera& camera) {
  const Text* text = go.GetComponent<Text>();
  std::optional<float> px = WorldPixelSize(go, camera);
  if (!text || !px) return std::nullopt;
  Vector3 at = camera.WorldToScreenPoint(go.transform().position());
  const float width = static_cast<float>(std::max(1, Screen::width()));
  // Wide enough never to break the line; the text centres on its point.
  Rect around{at.x - width, at.y - *px, 2.0f * width, 2.0f * *px};
  return Box(text->text(), *px, text->bold, TextAlign::Center, around);
}

}  // namespace engine
