#pragma once
// Point sprites are dropped whole once their middle leaves the view, where a quad of the same
// size would still show its inner half. While one lives, the view reaches past the screen by the
// largest point's radius on every side and the picture is shrunk to match (the point programs
// multiply their positions by `scale`): nothing moves on screen, and a light or a particle half
// off the screen's edge shows its inner half. Internal to engine/render.
#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/RenderContext.h"

namespace engine {

class PointGuard {
 public:
  PointGuard(const RenderContext& context, float pointMax)
      : margin_(static_cast<int>(std::min(pointMax, 512.0f) * 0.5f) + 1), width_(context.width), height_(context.height) {
    scaleX = static_cast<float>(width_) / static_cast<float>(width_ + 2 * margin_);
    scaleY = static_cast<float>(height_) / static_cast<float>(height_ + 2 * margin_);
    Widen();
  }
  ~PointGuard() { Narrow(); }
  // The view for the points, and the screen's own for anything else drawn meanwhile.
  void Widen() const { glViewport(-margin_, -margin_, width_ + 2 * margin_, height_ + 2 * margin_); }
  void Narrow() const { glViewport(0, 0, width_, height_); }
  PointGuard(const PointGuard&) = delete;
  PointGuard& operator=(const PointGuard&) = delete;

  float scaleX = 1.0f, scaleY = 1.0f;

 private:
  int margin_, width_, height_;
};

}  // namespace engine
