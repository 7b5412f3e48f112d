#pragma once
// A Bezier path on a scene object: its points are in the object's local space, so the object's
// Transform places the path in the world. The sampled path follows every edit of the curve.
#include "engine/path/BezierPath.h"
#include "engine/path/VertexPath.h"
#include "engine/runtime/Component.h"

namespace engine {

class PathCreator final : public Component {
 public:
  // World units between sampled vertices.
  float spacing = VertexPath::kDefaultSpacing;

  BezierPath& bezierPath() { return bezier_; }
  const BezierPath& bezierPath() const { return bezier_; }
  void SetBezierPath(BezierPath path) { bezier_ = std::move(path); stale_ = true; }

  // The sampled path, sampled again after the curve or the spacing changed.
  const VertexPath& path() const;

 private:
  BezierPath bezier_;
  mutable VertexPath path_;
  mutable bool stale_ = true;
  mutable uint32_t sampledVersion_ = 0;
  mutable float sampledSpacing_ = 0.0f;
};

}  // namespace engine
