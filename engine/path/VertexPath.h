#pragma once
// A Bezier curve sampled into vertices at an even spacing along its length. The first vertex is
// the first anchor and the last vertex is exactly the last anchor. Queries answer in the world:
// the vertices are in the curve's space and the given Transform (if any) places them.
#include <vector>

#include "engine/math/Math.h"
#include "engine/path/BezierPath.h"
#include "engine/path/EndOfPathInstruction.h"
#include "engine/runtime/Ref.h"

namespace engine {

class Transform;

class VertexPath {
 public:
  static constexpr float kDefaultSpacing = 0.1f;

  VertexPath() = default;
  VertexPath(const BezierPath& bezier, float spacing = kDefaultSpacing, const Transform* space = nullptr);

  int NumPoints() const { return static_cast<int>(local_.size()); }
  // Length along the vertices, in the curve's units.
  float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
  // A vertex in the world (an unknown index gives the nearest vertex and an error line).
  Vector3 GetPoint(int index) const;
  Vector3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // Facing along the path (forward is +z) with the world's up as up.
  Quaternion GetRotationAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Vector3 GetDirectionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

  const std::vector<Vector3>& localPoints() const { return local_; }
  const std::vector<float>& cumulativeLengths() const { return cumulative_; }

 private:
  struct Place {
    int index;  // the vertex at or before the distance
    float t;    // 0 at that vertex, toward the next one
  };
  Place PlaceAt(float distance, EndOfPathInstruction end) const;
  Vector3 ToWorld(const Vector3& local) const;
  Vector3 DirectionToWorld(const Vector3& local) const;

  std::vector<Vector3> local_;
  std::vector<Vector3> tangents_;
  std::vector<float> cumulative_;
  Ref<const Transform> space_;
};

}  // namespace engine
