/*
 * Keeps a chain of cubic segments in one flat list in which neighbours share an anchor, so segment
 * s uses points 3s to 3s + 3. The constructor trims the list to that shape and the other methods
 * rely on it.
 */
#include "engine/path/BezierPath.h"

#include <string>

#include "engine/base/Log.h"

namespace engine {

BezierPath::BezierPath(std::vector<Vector3> points) : points_(std::move(points)) {
  if (!points_.empty() && (points_.size() - 1) % 3 != 0) {
    // Six points: (6 - 1) % 3 = 2 are stray, so 4 stay and form one segment.
    size_t keep = points_.size() - (points_.size() - 1) % 3;
    Log::Error("A Bezier path needs anchor, control, control, anchor ...: dropped " +
               std::to_string(points_.size() - keep) + " stray points");
    points_.resize(keep);
  }
}

BezierPath BezierPath::ThroughAnchors(const std::vector<Vector3>& anchors) {
  std::vector<Vector3> points;
  size_t n = anchors.size();
  if (n == 0) return BezierPath();
  points.push_back(anchors[0]);
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vector3& a = anchors[i];
    const Vector3& b = anchors[i + 1];
    // Tangents from the neighbours (one-sided at the ends).
    Vector3 ta = (i == 0) ? (b - a) : (b - anchors[i - 1]) * 0.5f;
    // At an inner anchor this equals the next segment's ta, so the curve passes without a kink.
    // Anchors at x = 0, 3, 9 give the middle one a tangent of 4.5 and controls at 1.5 and 4.5.
    Vector3 tb = (i + 2 == n) ? (b - a) : (anchors[i + 2] - a) * 0.5f;
    points.push_back(a + ta / 3.0f);
    points.push_back(b - tb / 3.0f);
    points.push_back(b);
  }
  return BezierPath(std::move(points));
}

Vector3 BezierPath::GetPoint(int index) const {
  if (index < 0 || index >= NumPoints()) {
    Log::Error("No point " + std::to_string(index) + " on a Bezier path of " + std::to_string(NumPoints()));
    return Vector3(0.0f);
  }
  return points_[index];
}

void BezierPath::MovePoint(int index, const Vector3& position) {
  if (index < 0 || index >= NumPoints()) {
    Log::Error("No point " + std::to_string(index) + " to move on a Bezier path of " + std::to_string(NumPoints()));
    return;
  }
  Vector3 delta = position - points_[index];
  points_[index] = position;
  if (IsAnchor(index)) {
    // The first and last anchors have a control point on one side only.
    if (index - 1 >= 0) points_[index - 1] += delta;
    if (index + 1 < NumPoints()) points_[index + 1] += delta;
  }
  ++version_;
}

std::array<Vector3, 4> BezierPath::GetPointsInSegment(int segment) const {
  // Not range-checked: segment must be from 0 to NumSegments() - 1.
  int i = segment * 3;
  return {points_[i], points_[i + 1], points_[i + 2], points_[i + 3]};
}

Vector3 BezierPath::EvaluateCubic(const std::array<Vector3, 4>& p, float t) {
  float u = 1.0f - t;
  return p[0] * (u * u * u) + p[1] * (3.0f * u * u * t) + p[2] * (3.0f * u * t * t) + p[3] * (t * t * t);
}

}  // namespace engine
