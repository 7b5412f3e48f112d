/*
 * Tells the current PhysicsWorld when a collider changes or goes away, and works out world bounds
 * from the collider's local points. Each report is skipped when there is no current world.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/runtime/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"

namespace engine {
namespace {
uint32_t nextSerial = 0;
}

Collider::Collider() : serial_(++nextSerial) {}

Collider::~Collider() {
  if (shape_) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->OnColliderDestroyed(*this);
  }
}

void Collider::SetTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  // Nothing is reported while the collider is asleep or disabled; OnEnable makes its own report.
  if (!awoken() || !isActiveAndEnabled()) return;
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->OnColliderChanged(*this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->OnColliderChanged(*this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->OnColliderChanged(*this);
}

// The nearest enabled body wins, starting at the collider's own object; disabled ones are passed
// over and null means none was found.
Rigidbody* Collider::attachedRigidbody() const {
  for (Transform* t = &transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
    if (rb && rb->enabled()) return rb;
  }
  return nullptr;
}

Bounds Collider::bounds() const { return WorldBounds(); }

Bounds Collider::WorldBounds() const {
  std::vector<Vector3> points = LocalPoints();
  if (points.empty()) return Bounds{transform().position(), Vector3(0.0f)};
  Matrix4 m = transform().localToWorldMatrix();
  // Starts inside out, so the first point sets both corners.
  Vector3 lo(std::numeric_limits<float>::max());
  Vector3 hi(std::numeric_limits<float>::lowest());
  for (const Vector3& p : points) {
    Vector3 w(m * Vector4(p, 1.0f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  // Bounds takes a centre and half sizes: corners 1 and 5 give 3 and 2.
  return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

std::vector<Vector3> BoxCollider::LocalPoints() const {
  Vector3 h = size * 0.5f;
  std::vector<Vector3> out;
  out.reserve(8);
  // Bits 0, 1 and 2 of i pick the sign of x, y and z: 5 is +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    out.push_back(center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
  }
  return out;
}

std::vector<Vector3> SphereCollider::LocalPoints() const {
  return {center + Vector3(radius, 0, 0), center - Vector3(radius, 0, 0), center + Vector3(0, radius, 0),
          center - Vector3(0, radius, 0), center + Vector3(0, 0, radius), center - Vector3(0, 0, radius)};
}

// Boxing the six LocalPoints would come out too small for a turned sphere, so the radius is used
// directly, scaled by the largest axis. Radius 0.5 under scale (1, -3, 2) gives 1.5.
Bounds SphereCollider::WorldBounds() const {
  Vector3 s = glm::abs(transform().lossyScale());
  float r = std::fabs(radius) * std::max({s.x, s.y, s.z});
  return Bounds{transform().TransformPoint(center), Vector3(r)};
}

}  // namespace engine
