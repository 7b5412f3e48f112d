#pragma once
// The Bullet world behind Rigidbody and the colliders. One step per fixed step: poses in from the
// Transforms, one Bullet step, dynamic poses back out, then the contacts that began in that step
// go to both sides' behaviours (OnCollisionEnter, OnTriggerEnter), in collider creation order.
#include <cstddef>
#include <memory>

#include "engine/math/Math.h"

namespace engine {

class Collider;
class Engine;
class GameObject;
class Rigidbody;

class PhysicsWorld {
 public:
  static constexpr float kGravity = -9.81f;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // A world owned by the engine and stepped at every fixed step. Bodies and colliders already
  // enabled join it. A second call on the same engine returns the first world.
  static PhysicsWorld& Install(Engine& engine);
  // The world bodies and colliders join when they are enabled; null when there is none.
  static PhysicsWorld* Current();

  // One physics step of dt seconds with its contact events.
  void Step(float dt);
  // Builds the bodies of objects that changed since the last step.
  void Flush();

  // Bullet bodies in the world (after the last build).
  size_t BodyCount() const;
  Vector3 gravity() const { return Vector3(0.0f, kGravity, 0.0f); }

  // Engine side: components report their changes here.
  void OnRigidbodyChanged(Rigidbody& rb);
  void OnColliderChanged(Collider& c);
  void OnRigidbodyDestroyed(Rigidbody& rb);
  void OnColliderDestroyed(Collider& c);
  void ApplyMass(Rigidbody& rb);
  void ApplyGravity(Rigidbody& rb);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
