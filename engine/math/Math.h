#pragma once
// Vector and rotation types of the game world (glm underneath).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

inline Quaternion IdentityRotation() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }
// Rotation of the given degrees about each axis, applied z, then x, then y.
Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
// The normalised linear blend from a toward b (t clamped to 0..1), taking the shorter way.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);

}  // namespace engine
