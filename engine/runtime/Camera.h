#pragma once
// A perspective camera looking along its local +z. Screen pixels: origin bottom left, y up.
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/runtime/Component.h"

namespace engine {

class Camera final : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.02f, 0.02f, 0.08f, 1.0f};

  // The first enabled camera of the loaded scenes.
  static Camera* main();

  // screen.z is the distance in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  float aspect() const;
  Matrix4 projectionMatrix() const;
  Matrix4 viewMatrix() const;
};

}  // namespace engine
