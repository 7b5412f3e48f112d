#pragma once
// A cubic Bezier curve: anchor, control, control, anchor, control, control, anchor ...
// Points are in the curve's own space; a PathCreator's Transform puts them in the world.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class BezierPath {
 public:
  BezierPath() = default;
  // 3n + 1 points; a stray tail that makes no whole segment is dropped with an error line.
  explicit BezierPath(std::vector<Vector3> points);
  // A smooth curve through the anchors: each control point lies a third of the way along the
  // tangent toward the neighbouring anchor.
  static BezierPath ThroughAnchors(const std::vector<Vector3>& anchors);

  int NumPoints() const { return static_cast<int>(points_.size()); }
  int NumSegments() const { return points_.empty() ? 0 : (NumPoints() - 1) / 3; }
  int NumAnchors() const { return points_.empty() ? 0 : NumSegments() + 1; }
  static bool IsAnchor(int index) { return index % 3 == 0; }

  // A point by index (an unknown index gives the origin and an error line).
  Vector3 GetPoint(int index) const;
  const std::vector<Vector3>& points() const { return points_; }
  // Moves a point to a position in the curve's space. An anchor takes its neighbouring control
  // points along, so the curve keeps its shape around it.
  void MovePoint(int index, const Vector3& position);

  std::array<Vector3, 4> GetPointsInSegment(int segment) const;
  static Vector3 EvaluateCubic(const std::array<Vector3, 4>& p, float t);

  // Changes with every edit, so a sampled path knows when it is stale.
  uint32_t version() const { return version_; }

 private:
  std::vector<Vector3> points_;
  uint32_t version_ = 0;
};

}  // namespace engine
