/*
 * Finds the main camera and converts between screen pixels, world space and GL's clip space for a
 * perspective view. A screen point's z is its depth along the camera's forward axis, so away from
 * depth zero the two point conversions undo each other.
 */
#include "engine/runtime/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Screen.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {
Ref<Camera> cached;
}

Camera* Camera::main() {
  // The last camera found is kept while it stays active and enabled, even if others are enabled
  // later; the search runs only when it fails.
  Camera* c = cached.get();
  if (c && c->isActiveAndEnabled()) return c;
  for (Camera* cam : World::Current().FindObjectsOfType<Camera>()) {
    if (cam->enabled()) {
      cached = cam;
      return cam;
    }
  }
  cached.reset();
  return nullptr;
}

float Camera::aspect() const {
  int h = Screen::height();
  return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 1.0f;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  float w = static_cast<float>(Screen::width());
  float h = static_cast<float>(Screen::height());
  float ndcX = w > 0 ? 2.0f * screen.x / w - 1.0f : 0.0f;
  float ndcY = h > 0 ? 2.0f * screen.y / h - 1.0f : 0.0f;
  // Half the height seen at that depth: 60 degrees and z = 10 give 10 * tan(30 degrees) = 5.77.
  float halfH = screen.z * std::tan(glm::radians(fieldOfView) * 0.5f);
  float halfW = halfH * aspect();
  Vector3 local(ndcX * halfW, ndcY * halfH, screen.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Transform& t = transform();
  Vector3 local = glm::inverse(t.rotation()) * (world - t.position());
  // At the camera's own depth the view has no size to divide by, so x and y are returned as 0.
  if (std::fabs(local.z) < 1e-6f) return Vector3(0.0f, 0.0f, local.z);
  float halfH = local.z * std::tan(glm::radians(fieldOfView) * 0.5f);
  float halfW = halfH * aspect();
  float ndcX = local.x / halfW;
  float ndcY = local.y / halfH;
  return Vector3((ndcX + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
                 (ndcY + 1.0f) * 0.5f * static_cast<float>(Screen::height()), local.z);
}

Matrix4 Camera::projectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Matrix4 Camera::viewMatrix() const {
  // World to camera space (x right, y up, z forward), then z flipped for GL's -z forward.
  const Transform& t = transform();
  Matrix4 cameraToWorld = glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

}  // namespace engine
