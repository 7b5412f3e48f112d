#pragma once
// A body the physics world moves. Gravity can be switched off per body; kinematic bodies are
// moved by code only. Values set before the body joins the world are kept.
#include "engine/math/Math.h"
#include "engine/runtime/Component.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool on);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& w);

  // Force and Acceleration act over the next physics step; Impulse and VelocityChange at once.
  // Kinematic bodies take no pushes.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;

  // Physics side.
  struct Body;
  Body* body() const { return body_; }

 private:
  friend class PhysicsWorld;
  // The body in the world, built first if it is waiting; null outside a world.
  Body* LiveBody() const;

  float mass_ = 1.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  Vector3 velocity_{0.0f};
  Vector3 angularVelocity_{0.0f};
  // Pushes waiting for the next physics step.
  Vector3 pendingForce_{0.0f};
  Vector3 pendingAcceleration_{0.0f};
  Vector3 pendingTorque_{0.0f};
  Vector3 pendingAngularAcceleration_{0.0f};
  Vector3 pendingAngularImpulse_{0.0f};
  Body* body_ = nullptr;
};

}  // namespace engine
