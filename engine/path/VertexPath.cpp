/*
 * Turns a Bezier curve into vertices at nearly equal gaps and answers queries by distance along
 * them. The constructor measures the curve in fine steps, places the vertices by length, then
 * fills cumulative_ and tangents_, which run parallel to local_. Distance queries go through
 * PlaceAt, which finds a vertex and a fraction toward the next; the result is blended in the
 * curve's space and only then taken to the world. Distances therefore stay in the curve's units,
 * whatever the Transform's scale.
 */
#include "engine/path/VertexPath.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/runtime/Transform.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Fine steps per spacing when the curve is measured.
constexpr int kMeasureSteps = 10;
constexpr int kMaxVertices = 1000000;

// A point of the fine measurement; distance runs from the start of the whole path, not of the
// segment.
struct Sample {
  int segment;
  float t;
  float distance;
};

}  // namespace

VertexPath::VertexPath(const BezierPath& bezier, float spacing, const Transform* space) : space_(space) {
  // Written as a negation so that NaN is caught too.
  if (!(spacing > 0.0f)) {
    Log::Error("A vertex path needs a spacing above 0; using " + std::to_string(kDefaultSpacing));
    spacing = kDefaultSpacing;
  }
  int segments = bezier.NumSegments();
  if (bezier.NumPoints() == 0) return;
  // A lone anchor becomes one vertex of length 0 that faces +z.
  if (segments == 0) {
    local_.push_back(bezier.GetPoint(0));
    tangents_.push_back(Vector3(0, 0, 1));
    cumulative_.push_back(0.0f);
    return;
  }

  // Measure the curve finely, so vertices can be placed by length along it.
  std::vector<Sample> fine;
  fine.push_back({0, 0.0f, 0.0f});
  float total = 0.0f;
  for (int s = 0; s < segments; ++s) {
    auto p = bezier.GetPointsInSegment(s);
    // The control polygon is at least as long as the curve, so it bounds the length before
    // measuring. A net of 2 at spacing 0.5 gives 2 / 0.5 * 10 = 40 steps.
    float net = glm::length(p[1] - p[0]) + glm::length(p[2] - p[1]) + glm::length(p[3] - p[2]);
    int steps = std::clamp(static_cast<int>(std::ceil(net / spacing * kMeasureSteps)), 8, 100000);
    Vector3 prev = p[0];
    for (int k = 1; k <= steps; ++k) {
      float t = static_cast<float>(k) / static_cast<float>(steps);
      Vector3 q = BezierPath::EvaluateCubic(p, t);
      total += glm::length(q - prev);
      prev = q;
      fine.push_back({s, t, total});
    }
  }

  // Even gaps: the curve's length split into whole spacings, the remainder shared out.
  float want = total / spacing;
  // A length of 10.4 at spacing 1 gives 10 gaps of 1.04. At least one gap remains, so a very short
  // curve still gets both its ends.
  int gaps = std::max(1, static_cast<int>(std::lround(want)));
  if (gaps > kMaxVertices) {
    Log::Error("A vertex path of " + std::to_string(gaps) + " vertices is too fine; keeping " +
               std::to_string(kMaxVertices));
    gaps = kMaxVertices;
  }
  local_.reserve(gaps + 1);
  local_.push_back(bezier.GetPoint(0));
  // Targets only grow, so j carries on from vertex to vertex and the fine list is walked once.
  // Starting at 1 keeps fine[j - 1] valid.
  size_t j = 1;
  for (int k = 1; k < gaps; ++k) {
    float target = total * static_cast<float>(k) / static_cast<float>(gaps);
    while (j + 1 < fine.size() && fine[j].distance < target) ++j;
    const Sample& a = fine[j - 1];
    const Sample& b = fine[j];
    float span = b.distance - a.distance;
    // Coincident points make a span of 0, which must not be divided by.
    float f = span > 0.0f ? std::clamp((target - a.distance) / span, 0.0f, 1.0f) : 0.0f;
    // The fine sample before may end the previous segment (t = 1 there).
    float ta = (a.segment == b.segment) ? a.t : 0.0f;
    float t = ta + (b.t - ta) * f;
    local_.push_back(BezierPath::EvaluateCubic(bezier.GetPointsInSegment(b.segment), t));
  }
  local_.push_back(bezier.GetPoint(bezier.NumPoints() - 1));

  int n = NumPoints();
  cumulative_.resize(n);
  cumulative_[0] = 0.0f;
  // Measured again along the straight pieces between vertices, since queries move along those and
  // not along the curve; the sum can be a little below total.
  for (int i = 1; i < n; ++i) cumulative_[i] = cumulative_[i - 1] + glm::length(local_[i] - local_[i - 1]);
  tangents_.resize(n);
  for (int i = 0; i < n; ++i) {
    // Each tangent spans both neighbours, or one at an end, where the index is clamped.
    Vector3 d = local_[std::min(i + 1, n - 1)] - local_[std::max(i - 1, 0)];
    float len = glm::length(d);
    tangents_[i] = len > 0.0f ? d / len : Vector3(0, 0, 1);
  }
}

Vector3 VertexPath::ToWorld(const Vector3& local) const {
  if (const Transform* t = space_.get()) return t->TransformPoint(local);
  return local;
}

Vector3 VertexPath::DirectionToWorld(const Vector3& local) const {
  Vector3 d = local;
  // The 3x3 part leaves out the translation, which must not affect a direction; scale stays in,
  // hence the normalising below.
  if (const Transform* t = space_.get()) d = glm::mat3(t->localToWorldMatrix()) * local;
  float len = glm::length(d);
  return len > 0.0f ? d / len : Vector3(0, 0, 1);
}

Vector3 VertexPath::GetPoint(int index) const {
  if (local_.empty()) {
    Log::Error("A vertex path without vertices has no point " + std::to_string(index));
    return ToWorld(Vector3(0.0f));
  }
  if (index < 0 || index >= NumPoints()) {
    Log::Error("No vertex " + std::to_string(index) + " on a path of " + std::to_string(NumPoints()));
    index = std::clamp(index, 0, NumPoints() - 1);
  }
  return ToWorld(local_[index]);
}

VertexPath::Place VertexPath::PlaceAt(float distance, EndOfPathInstruction end) const {
  int n = NumPoints();
  float len = length();
  // With no vertices the index is -1, so callers check for an empty path first. A distance that is
  // not finite lands on the last vertex.
  if (n < 2 || !(len > 0.0f) || !std::isfinite(distance)) return {n - 1, 0.0f};
  float d = distance;
  switch (end) {
    case EndOfPathInstruction::Loop:
      d = std::fmod(d, len);
      // fmod keeps the sign: on a length of 10, -3 stays -3 and becomes 7 here.
      if (d < 0.0f) d += len;
      break;
    case EndOfPathInstruction::Reverse:
      d = std::fmod(d, 2.0f * len);
      if (d < 0.0f) d += 2.0f * len;
      // The second half of the double length runs backwards: on a length of 10, 13 becomes 7, and
      // -3 becomes 17, then 3.
      if (d > len) d = 2.0f * len - d;
      break;
    case EndOfPathInstruction::Stop:
      break;
  }
  // At or past an end: exactly that end's vertex.
  if (d <= 0.0f) return {0, 0.0f};
  if (d >= len) return {n - 1, 0.0f};
  // Finds the first vertex beyond d; the one before it starts the piece. With lengths 0, 1, 2 and
  // d = 1.5 that is index 1, t = 0.5.
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
  int i = std::clamp(static_cast<int>(it - cumulative_.begin()) - 1, 0, n - 2);
  float span = cumulative_[i + 1] - cumulative_[i];
  float t = span > 0.0f ? (d - cumulative_[i]) / span : 0.0f;
  // Keeps t below 1. A t above 0 also means that index + 1 exists, which the callers count on.
  if (t >= 1.0f) return {i + 1, 0.0f};
  return {i, std::max(t, 0.0f)};
}

Vector3 VertexPath::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
  if (local_.empty()) return ToWorld(Vector3(0.0f));
  Place at = PlaceAt(distance, end);
  // The last vertex comes with t = 0 and has no next one to read.
  if (at.t == 0.0f) return ToWorld(local_[at.index]);
  return ToWorld(local_[at.index] + (local_[at.index + 1] - local_[at.index]) * at.t);
}

Vector3 VertexPath::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
  if (local_.empty()) return DirectionToWorld(Vector3(0, 0, 1));
  Place at = PlaceAt(distance, end);
  Vector3 d = tangents_[at.index];
  // The blend is shorter than a unit vector where the path bends; DirectionToWorld normalises it.
  if (at.t > 0.0f) d = d + (tangents_[at.index + 1] - d) * at.t;
  return DirectionToWorld(d);
}

Quaternion VertexPath::GetRotationAtDistance(float distance, EndOfPathInstruction end) const {
  Vector3 forward = GetDirectionAtDistance(distance, end);
  Vector3 up(0.0f, 1.0f, 0.0f);
  // Straight up or down: any roll will do, so keep the world's forward as up.
  if (std::fabs(glm::dot(forward, up)) > 0.9999f) up = Vector3(0.0f, 0.0f, forward.y > 0.0f ? -1.0f : 1.0f);
  // For a forward of +z this gives +x. The two inputs need not be perpendicular, so the product
  // needs normalising; trueUp then completes the right-angled frame.
  Vector3 right = glm::normalize(glm::cross(up, forward));
  Vector3 trueUp = glm::cross(forward, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

}  // namespace engine
