#pragma once
// Inside the physics folder only: the Bullet side of a body and of its colliders.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"

namespace engine {

enum class BodyKind { Static, Kinematic, Dynamic };

// One Bullet collision object: the solid shapes of a body (a compound if several), or one trigger.
struct Collider::Shape {
  Rigidbody::Body* body = nullptr;
  std::vector<Collider*> colliders;  // by compound child index
  bool trigger = false;
  btTransform offset = btTransform::getIdentity();  // pose relative to the body's object
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody for the solid part

  Collider* ColliderAt(int childIndex) const {
    if (childIndex >= 0 && childIndex < static_cast<int>(colliders.size())) return colliders[childIndex];
    return colliders.front();
  }
};

// What Bullet moves as one: a Rigidbody with the colliders on its object and its children, or
// the static colliders of one object.
struct Rigidbody::Body {
  Ref<GameObject> owner;
  uint64_t key = 0;
  GameObject* object = nullptr;  // the owner while built (its components are alive then)
  Rigidbody* rb = nullptr;       // null for static colliders
  BodyKind kind = BodyKind::Static;
  bool built = false;
  bool dirty = false;
  bool dead = false;
  std::unique_ptr<Collider::Shape> solid;
  std::vector<std::unique_ptr<Collider::Shape>> triggers;
  float sweepRadius = 0.0f;  // dynamic bodies with shapes: how far a step may move unswept
  Vector3 scale{1.0f};
  Vector3 lastPosition{0.0f};
  Quaternion lastRotation = IdentityRotation();

  btRigidBody* rigid() const { return solid ? btRigidBody::upcast(solid->object.get()) : nullptr; }
};

inline btVector3 ToBullet(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBullet(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBullet(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBullet(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

}  // namespace engine
