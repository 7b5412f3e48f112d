/*
 * Builds rotations from angles and blends between two of them.
 */
#include "engine/math/Math.h"

#include <algorithm>

namespace engine {

Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) {
  Quaternion qx = glm::angleAxis(glm::radians(xDegrees), Vector3(1, 0, 0));
  Quaternion qy = glm::angleAxis(glm::radians(yDegrees), Vector3(0, 1, 0));
  Quaternion qz = glm::angleAxis(glm::radians(zDegrees), Vector3(0, 0, 1));
  return qy * qx * qz;
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  Quaternion target = b;
  // q and -q are the same rotation. Flipping b on a negative dot keeps the blend on the shorter
  // arc and, for unit inputs, away from a zero sum that could not be normalised.
  if (glm::dot(a, b) < 0.0f) target = -b;
  Quaternion r(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t, a.y + (target.y - a.y) * t,
               a.z + (target.z - a.z) * t);
  return glm::normalize(r);
}

}  // namespace engine
