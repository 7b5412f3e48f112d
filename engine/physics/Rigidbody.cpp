/*
 * Holds a body's settings, velocities and waiting pushes, and passes changes on to the current
 * PhysicsWorld. The mass, gravity and velocity setters store their value in a field first, so it
 * holds with no body; LiveBody then builds a waiting body on demand and the value goes to it at
 * once. The velocity getters prefer Bullet's figure and fall back to the field. Continuous forces
 * and torques only add up in the pending fields.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/BulletBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  if (body_) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->OnRigidbodyDestroyed(*this);
  }
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->OnRigidbodyChanged(*this);
}

void Rigidbody::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->OnRigidbodyChanged(*this);
}

Rigidbody::Body* Rigidbody::LiveBody() const {
  // An object that is not yet awake, or is disabled, starts no build. body_ is read again after
  // Flush, which may have filled it in.
  if (!body_ && awoken() && isActiveAndEnabled()) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Flush();
  }
  return body_;
}

void Rigidbody::SetMass(float mass) {
  // Zero and negative masses become 1e-7, so AddForce never divides by zero.
  mass_ = std::max(mass, 1e-7f);
  if (LiveBody()) PhysicsWorld::Current()->ApplyMass(*this);
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity_ = on;
  if (LiveBody()) PhysicsWorld::Current()->ApplyGravity(*this);
}

void Rigidbody::SetKinematic(bool on) {
  if (isKinematic_ == on) return;
  // A dynamic body's motion lives in Bullet, so it is copied into the fields before the flag flips
  // and the change is reported.
  if (Body* b = LiveBody()) {
    if (btRigidBody* r = b->rigid(); r && b->kind == BodyKind::Dynamic) {
      velocity_ = FromBullet(r->getLinearVelocity());
      angularVelocity_ = FromBullet(r->getAngularVelocity());
    }
  }
  isKinematic_ = on;
  if (body_) PhysicsWorld::Current()->OnRigidbodyChanged(*this);
}

Vector3 Rigidbody::velocity() const {
  if (Body* b = LiveBody()) {
    if (btRigidBody* r = b->rigid()) return FromBullet(r->getLinearVelocity());
  }
  return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
  velocity_ = v;
  if (Body* b = LiveBody()) {
    if (btRigidBody* r = b->rigid(); r && b->kind == BodyKind::Dynamic) {
      r->setLinearVelocity(ToBullet(v));
      // Bullet does not move a sleeping body, and setting its velocity alone does not wake it.
      r->activate(true);
    }
  }
}

Vector3 Rigidbody::angularVelocity() const {
  if (Body* b = LiveBody()) {
    if (btRigidBody* r = b->rigid()) return FromBullet(r->getAngularVelocity());
  }
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  angularVelocity_ = w;
  if (Body* b = LiveBody()) {
    if (btRigidBody* r = b->rigid(); r && b->kind == BodyKind::Dynamic) {
      r->setAngularVelocity(ToBullet(w));
      r->activate(true);
    }
  }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      break;
    case ForceMode::Acceleration:
      pendingAcceleration_ += force;
      break;
    case ForceMode::Impulse:
      // With mass 2, an impulse of 4 along x adds 2 to the x velocity. Starting from velocity()
      // lets repeated impulses add up, with or without a body.
      SetVelocity(velocity() + force / mass_);
      break;
    case ForceMode::VelocityChange:
      SetVelocity(velocity() + force);
      break;
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      pendingTorque_ += torque;
      break;
    case ForceMode::Acceleration:
      pendingAngularAcceleration_ += torque;
      break;
    case ForceMode::Impulse:
      if (Body* b = LiveBody(); b && b->rigid()) {
        b->rigid()->applyTorqueImpulse(ToBullet(torque));
      } else {
        // The body's inertia is known once it is built.
        pendingAngularImpulse_ += torque;
      }
      break;
    case ForceMode::VelocityChange:
      SetAngularVelocity(angularVelocity() + torque);
      break;
  }
}

}  // namespace engine
