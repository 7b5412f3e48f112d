#pragma once
// Shapes that touch: a collision begins when two solid colliders start touching and at least one
// body is dynamic; a trigger is entered when a collider starts overlapping a trigger.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/runtime/Component.h"

namespace engine {

class Rigidbody;

// An axis-aligned box in world space.
struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};
  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
};

class Collider : public Component {
 public:
  ~Collider() override;
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool on);
  // World-space bounds of the shape as it stands now.
  Bounds bounds() const;
  // The enabled body on this object or the nearest parent that has one; null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // Call after changing the shape's fields while it is in the world, so the world rebuilds it.
  void ShapeChanged();

  void OnEnable() override;
  void OnDisable() override;

  // Physics side.
  struct Shape;
  Shape* shape() const { return shape_; }
  // Creation order of colliders: contact events of one step go out in this order.
  uint32_t serial() const { return serial_; }

 protected:
  Collider();
  // Shape corners in local space, for bounds.
  virtual std::vector<Vector3> LocalPoints() const = 0;
  virtual Bounds WorldBounds() const;

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  uint32_t serial_ = 0;
  Shape* shape_ = nullptr;
};

class BoxCollider final : public Collider {
 public:
  Vector3 center{0.0f};
  Vector3 size{1.0f};

 protected:
  std::vector<Vector3> LocalPoints() const override;
};

class SphereCollider final : public Collider {
 public:
  Vector3 center{0.0f};
  float radius = 0.5f;

 protected:
  std::vector<Vector3> LocalPoints() const override;
  Bounds WorldBounds() const override;
};

// A convex hull of the given points (a ship's outline).
class MeshCollider final : public Collider {
 public:
  std::vector<Vector3> points;

 protected:
  std::vector<Vector3> LocalPoints() const override { return points; }
};

// What each side of a collision is told.
struct Collision {
  GameObject* gameObject = nullptr;  // the other object (its body's object, if it has a body)
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other body, if any
  Vector3 relativeVelocity{0.0f};    // this side's velocity less the other's
  Vector3 contactPoint{0.0f};
};

}  // namespace engine
