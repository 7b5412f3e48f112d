/*
 * Keeps a Bullet world in step with the engine's Rigidbody and Collider components. Changes only
 * mark a body dirty, which takes it out of Bullet at once; Flush later builds it again from the
 * components as they then stand. Step runs a fixed order: flush, copy poses and pushes in,
 * simulate, copy dynamic poses out, then collect and dispatch contacts. Each Body entry belongs to
 * one game object and owns its Bullet objects, while components hold plain pointers back that
 * Teardown must clear.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/physics/BulletBody.h"
#include "engine/physics/ContactEvents.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/World.h"

namespace engine {

using Body = Rigidbody::Body;
using Part = Collider::Shape;

namespace {

PhysicsWorld* current = nullptr;

// The generation is part of the key, so an object that takes over a slot with a new generation is
// not mistaken for the one before it.
uint64_t KeyOf(const Object& o) { return (static_cast<uint64_t>(o.slot()) << 32) | o.generation(); }

btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(ToBullet(q), ToBullet(p)); }

bool Any(const Vector3& v) { return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f; }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float MaxAbs(const Vector3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Smallest half size or radius given to Bullet, so a flat or zero-scaled shape still has some
// thickness.
constexpr float kMinExtent = 1e-4f;
// Hulls keep a thin skin only, so a ship touches where its outline is.
constexpr float kHullMargin = 0.01f;
// With continuous detection on, Bullet stretches every moving body's box over its whole step,
// which pairs most of a field of falling meteors with itself. It is on only while Bullet sweeps
// the few bodies chosen for it.
class SweepingWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void createPredictiveContacts(btScalar timeStep) override {
    Continuous on(*this);
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
  }
  void integrateTransforms(btScalar timeStep) override {
    Continuous on(*this);
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
  }

 private:
  // Turns the flag on for one scope. The destructor sets it to false instead of restoring it,
  // which matches the off state that Impl sets up.
  struct Continuous {
    explicit Continuous(btDiscreteDynamicsWorld& w) : world(w) { world.getDispatchInfo().m_useContinuous = true; }
    ~Continuous() { world.getDispatchInfo().m_useContinuous = false; }
    btDiscreteDynamicsWorld& world;
  };
};

// A few dozen bodies touch at a time: pools of 4096 contacts and pair algorithms (Bullet's
// default, 4 MB) would stand empty. Past a pool's end Bullet takes from the heap.
btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 128;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
  return info;
}

}  // namespace

// Member order matters: the world is given pointers to the four members above it, so they must be
// constructed before it and destroyed after it.
struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{SmallPools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  SweepingWorld world{&dispatcher, &broadphase, &solver, &config};

  // Held by pointer so that a Body keeps its address as the list grows; byOwner, dirty, parts and
  // components all store raw pointers to it.
  std::vector<std::unique_ptr<Body>> bodies;  // creation order
  std::unordered_map<uint64_t, Body*> byOwner;
  // Bodies waiting for Flush, each in the list once; Body::dirty guards against a second entry.
  std::vector<Body*> dirty;
  ContactEvents contacts;
  std::vector<std::pair<btVector3, btVector3>> fixedBoxes;
  std::vector<Part*> fixedTriggers;
  // Triggers a fast body may fly through within one step.
  std::vector<TriggerCrossing> crossings;
  bool anyDead = false;

  Impl() {
    world.setGravity(btVector3(0.0f, kGravity, 0.0f));
    // Bullet starts with this on, so it must be switched off here for SweepingWorld to control it.
    world.getDispatchInfo().m_useContinuous = false;
  }

  // Finds the object's entry or makes an empty one. Nothing reaches Bullet until Flush builds it.
  Body& BodyFor(GameObject& owner) {
    uint64_t key = KeyOf(owner);
    auto it = byOwner.find(key);
    if (it != byOwner.end()) return *it->second;
    auto b = std::make_unique<Body>();
    b->owner = Ref<GameObject>(&owner);
    b->key = key;
    Body* raw = b.get();
    bodies.push_back(std::move(b));
    byOwner.emplace(key, raw);
    return *raw;
  }

  // Teardown happens now and not in Flush, so a component about to be destroyed is no longer
  // pointed at when this returns. Only the rebuild waits.
  void MarkDirty(Body& b) {
    Teardown(b);
    if (b.dirty) return;
    b.dirty = true;
    dirty.push_back(&b);
  }

  void MarkOwner(GameObject& owner) { MarkDirty(BodyFor(owner)); }

  // Takes the body out of Bullet and clears the pointers that components hold to it. A second call
  // does nothing. The entry itself stays, ready for Build.
  void Teardown(Body& b) {
    if (!b.built) return;
    if (b.rb && b.kind == BodyKind::Dynamic) {
      if (btRigidBody* r = b.rigid()) {
        // The velocities are saved in the Rigidbody, and BuildSolid puts them back; without this a
        // rebuild would stop a moving body.
        b.rb->velocity_ = FromBullet(r->getLinearVelocity());
        b.rb->angularVelocity_ = FromBullet(r->getAngularVelocity());
      }
    }
    if (b.rb && b.rb->body_ == &b) b.rb->body_ = nullptr;
    auto drop = [this](std::unique_ptr<Part>& part) {
      if (!part) return;
      for (Collider* c : part->colliders) {
        // Cleared only if it still points to this part, so a collider that already joined another
        // body keeps its new link.
        if (c->shape_ == part.get()) c->shape_ = nullptr;
      }
      // Bullet keeps a raw pointer to the object, so it must leave the world before the part frees
      // it.
      if (part->object) world.removeCollisionObject(part->object.get());
      part.reset();
    };
    // Triggers first: they hold an exception for the solid object.
    for (auto& t : b.triggers) drop(t);
    b.triggers.clear();
    drop(b.solid);
    b.rb = nullptr;
    b.object = nullptr;
    b.sweepRadius = 0.0f;
    b.built = false;
  }

  // Collects the colliders that belong to rb, parents before children. Inactive branches are left
  // out, and so are those under a child with its own enabled Rigidbody.
  static void Gather(GameObject& node, Rigidbody* rb, std::vector<Collider*>& out) {
    for (Collider* c : node.GetComponents<Collider>()) {
      if (c->isActiveAndEnabled() && c->attachedRigidbody() == rb) out.push_back(c);
    }
    for (Transform* child : node.transform().children()) {
      GameObject& g = child->gameObject();
      if (!g.activeInHierarchy()) continue;
      Rigidbody* own = g.GetComponent<Rigidbody>();
      if (own && own->enabled()) continue;  // a body of its own
      Gather(g, rb, out);
    }
  }

  // The collider's pose relative to the body's object, with its shape centre; its scale out.
  static btTransform Relative(const Body& b, Collider& c, Vector3& scale) {
    // Reads b.object, b.lastPosition and b.lastRotation, so Build must set them first. Scale is
    // kept out of the pose and goes into the shape instead: a centre of (1,0,0) at scale 2 on the
    // body's own object gives an offset of (2,0,0).
    Transform& ct = c.transform();
    scale = ct.lossyScale();
    Quaternion relRot = IdentityRotation();
    Vector3 relPos(0.0f);
    // The body's own object keeps the exact identity. Computing it by inverse could leave rounding
    // errors, and BuildSolid's exact comparison would then make a compound for nothing.
    if (&c.gameObject() != b.object) {
      Quaternion inv = glm::inverse(b.lastRotation);
      relRot = inv * ct.rotation();
      relPos = inv * (ct.position() - b.lastPosition);
    }
    Vector3 center(0.0f);
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) center = box->center;
    if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) center = sphere->center;
    relPos += relRot * (center * scale);
    return Pose(relPos, relRot);
  }

  // Returns null for a mesh without points and for a collider type not handled here; callers then
  // leave the collider out.
  static std::unique_ptr<btCollisionShape> MakeShape(Collider& c, const Vector3& scale) {
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
      // Mirrored scales count by size alone. Size (2,1,0) at scale (1,-3,1) gives half sizes (1,
      // 1.5, 0.0001).
      Vector3 half = glm::max(glm::abs(box->size * scale) * 0.5f, Vector3(kMinExtent));
      return std::make_unique<btBoxShape>(ToBullet(half));
    }
    if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
      // A sphere cannot be stretched, so the largest axis counts: radius 0.5 at scale (1,-3,2)
      // becomes 1.5.
      float r = std::max(std::fabs(sphere->radius) * MaxAbs(scale), kMinExtent);
      return std::make_unique<btSphereShape>(r);
    }
    if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
      if (mesh->points.empty()) {
        Log::Error("MeshCollider without points on " + c.name() + ": it touches nothing");
        return nullptr;
      }
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounding box update, which is then done once after the last
      // point.
      for (const Vector3& p : mesh->points) hull->addPoint(ToBullet(p * scale), false);
      hull->recalcLocalAabb();
      hull->setMargin(kHullMargin);
      return hull;
    }
    return nullptr;
  }

  // Expects a body that is torn down. It marks the entry dead, for Flush to remove, when the
  // object is gone or inactive, or has neither an enabled Rigidbody nor a collider of its own to
  // build.
  void Build(Body& b) {
    GameObject* o = b.owner.get();
    if (!o || !o->activeInHierarchy()) {
      b.dead = true;
      return;
    }
    Rigidbody* rb = o->GetComponent<Rigidbody>();
    if (rb && !rb->isActiveAndEnabled()) rb = nullptr;
    std::vector<Collider*> colliders;
    if (rb) {
      Gather(*o, rb, colliders);
    } else {
      // A static entry takes only the colliders on its own object; those on children get entries
      // of their own.
      for (Collider* c : o->GetComponents<Collider>()) {
        if (c->isActiveAndEnabled() && !c->attachedRigidbody()) colliders.push_back(c);
      }
    }
    if (!rb && colliders.empty()) {
      b.dead = true;
      return;
    }
    // A collider still in another body leaves it first.
    for (Collider* c : colliders) {
      // This clears the collider's shape_ and queues the other body, which Flush rebuilds without
      // the collider in its next round.
      if (c->shape_ && c->shape_->body != &b) MarkDirty(*c->shape_->body);
    }

    Transform& t = o->transform();
    b.object = o;
    b.rb = rb;
    b.kind = rb ? (rb->isKinematic() ? BodyKind::Kinematic : BodyKind::Dynamic) : BodyKind::Static;
    b.lastPosition = t.position();
    b.lastRotation = t.rotation();
    b.scale = t.lossyScale();
    btTransform pose = Pose(b.lastPosition, b.lastRotation);

    std::vector<Collider*> solids;
    std::vector<Collider*> triggers;
    for (Collider* c : colliders) (c->isTrigger() ? triggers : solids).push_back(c);

    // A Rigidbody gets a solid part even when it has only triggers or nothing, because that part
    // is what Bullet moves. It comes before the triggers, which refer to it.
    if (rb || !solids.empty()) BuildSolid(b, solids, pose);
    for (Collider* c : triggers) BuildTrigger(b, *c, pose);
    if (rb) rb->body_ = &b;
    b.built = true;
  }

  void BuildSolid(Body& b, const std::vector<Collider*>& solids, const btTransform& pose) {
    auto part = std::make_unique<Part>();
    part->body = &b;
    btCollisionShape* root = nullptr;
    // made[i] goes with part->shapes[i]; a collider without a shape is in neither list.
    std::vector<std::pair<Collider*, btTransform>> made;
    for (Collider* c : solids) {
      Vector3 scale;
      btTransform rel = Relative(b, *c, scale);
      auto shape = MakeShape(*c, scale);
      if (!shape) continue;
      made.emplace_back(c, rel);
      part->shapes.push_back(std::move(shape));
    }
    bool touches = !made.empty();
    // A single shape at the body's origin is used directly. One with an offset needs a compound,
    // since a Bullet body has no offset for its shape.
    if (made.size() == 1 && made[0].second == btTransform::getIdentity()) {
      root = part->shapes[0].get();
      part->colliders.push_back(made[0].first);
    } else if (touches) {
      // Above 8 children the compound builds a tree to search them. Children are added in the
      // order of part->colliders, so a child index also picks the collider. The compound does not
      // own them; part->shapes keeps them alive.
      auto compound = std::make_unique<btCompoundShape>(made.size() > 8);
      for (size_t i = 0; i < made.size(); ++i) {
        compound->addChildShape(made[i].second, part->shapes[i].get());
        part->colliders.push_back(made[i].first);
      }
      root = compound.get();
      part->shapes.push_back(std::move(compound));
    } else {
      part->shapes.push_back(std::make_unique<btEmptyShape>());
      root = part->shapes.back().get();
    }

    float mass = 0.0f;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (b.kind == BodyKind::Dynamic) {
      // Bullet treats a mass of zero as immovable, so a dynamic body gets at least this much.
      mass = std::max(b.rb->mass(), 1e-7f);
      if (touches) {
        root->calculateLocalInertia(mass, inertia);
      } else {
        // A solid ball has 2/5 * mass * radius squared, so radius 0.5 gives 0.1 * mass.
        inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;  // a half-unit ball
      }
    }
    // Bullet asks the motion state for a kinematic body's pose at each step and works out its
    // velocity from the change.
    if (b.kind == BodyKind::Kinematic) part->motion = std::make_unique<btDefaultMotionState>(pose);
    btRigidBody::btRigidBodyConstructionInfo info(mass, part->motion.get(), root, inertia);
    info.m_startWorldTransform = pose;
    auto body = std::make_unique<btRigidBody>(info);
    // Without this flag, adding the body to the world would give it the world's gravity and
    // useGravity would have no say.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (b.kind == BodyKind::Kinematic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    // Never put to sleep, so new forces and poses take effect without waking the body first.
    if (b.rb) body->setActivationState(DISABLE_DEACTIVATION);
    body->setUserPointer(part.get());
    int group = btBroadphaseProxy::StaticFilter;
    // Static and kinematic solids share one group and leave it out of their mask, so they are
    // never paired with each other.
    int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    if (b.kind == BodyKind::Dynamic) {
      group = btBroadphaseProxy::DefaultFilter;
      mask = btBroadphaseProxy::AllFilter;
    }
    if (!touches) mask = 0;  // a body without solid shapes only moves
    world.addRigidBody(body.get(), group, mask);
    if (b.kind == BodyKind::Dynamic) {
      Rigidbody& rb = *b.rb;
      body->setGravity(rb.useGravity() ? btVector3(0.0f, kGravity, 0.0f) : btVector3(0.0f, 0.0f, 0.0f));
      body->setLinearVelocity(ToBullet(rb.velocity_));
      body->setAngularVelocity(ToBullet(rb.angularVelocity_));
      if (touches) {
        // Fast meteors must not pass through the ship between two steps.
        btVector3 lo, hi;
        root->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        float inner = std::max(std::min({half.x(), half.y(), half.z()}), kMinExtent);
        // Half the thinnest side of the shape's box: sides 4, 2 and 1 give 0.5, and a sweep ball
        // of 0.4. A value above zero also tells GuardFastBodies that the body has something to
        // sweep.
        b.sweepRadius = inner;
        body->setCcdSweptSphereRadius(inner * 0.8f);
      }
    }
    part->object = std::move(body);
    for (Collider* c : part->colliders) c->shape_ = part.get();
    b.solid = std::move(part);
  }

  // Each trigger becomes a Bullet object of its own, placed by its offset from the body, so
  // contacts name it directly. Its contacts are reported but push nothing.
  void BuildTrigger(Body& b, Collider& c, const btTransform& pose) {
    Vector3 scale;
    btTransform rel = Relative(b, c, scale);
    auto shape = MakeShape(c, scale);
    if (!shape) return;
    auto part = std::make_unique<Part>();
    part->body = &b;
    part->trigger = true;
    part->offset = rel;
    part->colliders.push_back(&c);
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(shape.get());
    obj->setWorldTransform(pose * rel);
    int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= b.rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    obj->setCollisionFlags(obj->getCollisionFlags() | flags);
    obj->setActivationState(DISABLE_DEACTIVATION);
    obj->setUserPointer(part.get());
    if (b.solid) obj->setIgnoreCollisionCheck(b.solid->object.get(), true);
    // A static trigger only pairs with kinematic bodies through the sensor group.
    world.addCollisionObject(obj.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
    part->shapes.push_back(std::move(shape));
    part->object = std::move(obj);
    c.shape_ = part.get();
    b.triggers.push_back(std::move(part));
  }

  // Rebuilds dirty bodies in rounds, because building one can take colliders from another and
  // dirty that one too. After 8 rounds the rest stay queued for the next call.
  void Flush() {
    for (int round = 0; round < 8 && !dirty.empty(); ++round) {
      std::vector<Body*> list;
      list.swap(dirty);
      // The whole list is torn down before any is built, so a collider moving between two listed
      // bodies is already free.
      for (Body* b : list) {
        b->dirty = false;
        Teardown(*b);
      }
      for (Body* b : list) {
        // A body marked again during this round is in the new list, so it waits for the next
        // round.
        if (!b->built && !b->dirty) Build(*b);
        if (b->dead) anyDead = true;
      }
    }
    if (anyDead) {
      anyDead = false;
      for (auto& b : bodies) {
        // Erased from the map first, while the key can still be read. Queued bodies are kept
        // because the dirty list still points to them.
        if (b->dead && !b->built && !b->dirty) byOwner.erase(b->key);
      }
      bodies.erase(std::remove_if(bodies.begin(), bodies.end(),
                                  [](const std::unique_ptr<Body>& b) { return b->dead && !b->built && !b->dirty; }),
                   bodies.end());
      // An entry marked dead in one round may have been built in a later one. Build never resets
      // the flag, so it is cleared here.
      for (auto& b : bodies) b->dead = false;
    }
  }

  // Hands Bullet the poses that changed outside physics since the last step, then each body's
  // waiting pushes.
  void PosesIn(float dt) {
    std::vector<Body*> rescaled;
    for (auto& up : bodies) {
      Body& b = *up;
      if (!b.built) continue;
      Transform& t = b.object->transform();
      if (t.lossyScale() != b.scale) {
        // Scale is built into the shapes, so a new scale needs a rebuild. That waits until after
        // the loop, because Flush may remove entries from bodies. The body's pushes are kept for a
        // later step.
        rescaled.push_back(&b);
        continue;
      }
      Vector3 p = t.position();
      Quaternion q = t.rotation();
      // A pose equal to the last known one is not written back. A position with NaN or infinity is
      // ignored, and Bullet keeps its own pose.
      if ((p != b.lastPosition || q != b.lastRotation) && Finite(p)) {
        b.lastPosition = p;
        b.lastRotation = q;
        btTransform pose = Pose(p, q);
        if (b.solid) {
          btCollisionObject* obj = b.solid->object.get();
          switch (b.kind) {
            // A dynamic body is teleported: both transforms jump and its velocity stays as it was.
            case BodyKind::Dynamic:
              obj->setWorldTransform(pose);
              obj->setInterpolationWorldTransform(pose);
              break;
            // Given through the motion state, so Bullet sees a movement over the step and the body
            // can push others.
            case BodyKind::Kinematic:
              b.solid->motion->setWorldTransform(pose);
              break;
            case BodyKind::Static:
              obj->setWorldTransform(pose);
              obj->setInterpolationWorldTransform(pose);
              break;
          }
        }
        for (auto& trig : b.triggers) trig->object->setWorldTransform(pose * trig->offset);
      }
      if (b.rb) Push(b, dt);
    }
    if (!rescaled.empty()) {
      for (Body* b : rescaled) MarkDirty(*b);
      Flush();
    }
    // Must come last: it needs the new poses and forces, and crossings holds raw pointers that a
    // later Flush could free.
    GuardFastBodies(dt);
  }

  // A fast body sweeps its step only where something fixed (the ship, a wall) stands in its way,
  // so a fast meteor cannot pass through the ship between two steps. Sweeping every fast body
  // against all the others would cost more than the rest of the step.
  void GuardFastBodies(float dt) {
    fixedBoxes.clear();
    fixedTriggers.clear();
    crossings.clear();
    for (auto& up : bodies) {
      Body& b = *up;
      if (!b.built || b.kind == BodyKind::Dynamic) continue;
      for (auto& trig : b.triggers) fixedTriggers.push_back(trig.get());
      if (!b.solid || b.solid->colliders.empty()) continue;
      btCollisionObject* obj = b.solid->object.get();
      btVector3 lo, hi;
      obj->getCollisionShape()->getAabb(obj->getWorldTransform(), lo, hi);
      // The object still has its old pose here, while the motion state has the one for this step.
      // The box covers both.
      if (b.solid->motion) {
        btTransform next;
        b.solid->motion->getWorldTransform(next);
        btVector3 lo2, hi2;
        obj->getCollisionShape()->getAabb(next, lo2, hi2);
        lo.setMin(lo2);
        hi.setMax(hi2);
      }
      fixedBoxes.emplace_back(lo, hi);
    }
    for (auto& up : bodies) {
      Body& b = *up;
      if (!b.built || b.kind != BodyKind::Dynamic || b.sweepRadius <= 0.0f) continue;
      btRigidBody* r = b.rigid();
      // Estimates the velocity this step will use. Gravity is added by hand because Bullet applies
      // it only inside the step, so it is not yet in the total force.
      btVector3 v = r->getLinearVelocity() + (r->getGravity() + r->getTotalForce() * r->getInvMass()) * dt;
      btVector3 move = v * dt;
      bool sweep = false;
      // Compared as squares. With a sweepRadius of 0.5 and dt of 0.02, a speed of 100 moves 2
      // units and goes on to the box tests, while a speed of 20 moves 0.4 and does not.
      if (move.length2() > b.sweepRadius * b.sweepRadius) {
        btVector3 lo, hi;
        r->getCollisionShape()->getAabb(r->getWorldTransform(), lo, hi);
        btVector3 sweptLo = lo, sweptHi = hi;
        sweptLo.setMin(lo + move);
        sweptHi.setMax(hi + move);
        for (const auto& box : fixedBoxes) {
          if (TestAabbAgainstAabb2(sweptLo, sweptHi, box.first, box.second)) {
            sweep = true;
            break;
          }
        }
        // Unlike the loop above, this one does not stop at the first hit, since a body may cross
        // several triggers in one step.
        for (Part* trig : fixedTriggers) {
          btVector3 tlo, thi;
          trig->object->getCollisionShape()->getAabb(trig->object->getWorldTransform(), tlo, thi);
          if (TestAabbAgainstAabb2(sweptLo, sweptHi, tlo, thi)) {
            crossings.push_back({&b, trig, r->getWorldTransform()});
          }
        }
      }
      // Zero turns the sweep off for this body. It is set anew each step, so an earlier choice
      // does not linger.
      r->setCcdMotionThreshold(sweep ? b.sweepRadius : 0.0f);
    }
  }

  // The pushes that wait for this step.
  void Push(Body& b, float dt) {
    Rigidbody& rb = *b.rb;
    btRigidBody* r = b.rigid();
    if (b.kind == BodyKind::Dynamic && r) {
      if (Any(rb.pendingForce_) || Any(rb.pendingAcceleration_)) {
        // An acceleration becomes a force through the mass: 3 on a mass of 2 adds a force of 6.
        r->applyCentralForce(ToBullet(rb.pendingForce_ + rb.pendingAcceleration_ * rb.mass()));
      }
      if (Any(rb.pendingTorque_)) r->applyTorque(ToBullet(rb.pendingTorque_));
      if (Any(rb.pendingAngularImpulse_)) r->applyTorqueImpulse(ToBullet(rb.pendingAngularImpulse_));
      if (Any(rb.pendingAngularAcceleration_)) {
        r->setAngularVelocity(r->getAngularVelocity() + ToBullet(rb.pendingAngularAcceleration_ * dt));
      }
    }
    // Cleared for kinematic bodies too, so pushes do not pile up and take effect when the body
    // turns dynamic.
    rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingTorque_ = Vector3(0.0f);
    rb.pendingAngularAcceleration_ = rb.pendingAngularImpulse_ = Vector3(0.0f);
  }

  void PosesOut() {
    for (auto& up : bodies) {
      Body& b = *up;
      if (!b.built || b.kind != BodyKind::Dynamic || !b.solid) continue;
      const btTransform& tr = b.solid->object->getWorldTransform();
      Transform& t = b.object->transform();
      t.SetPosition(FromBullet(tr.getOrigin()));
      t.SetRotation(FromBullet(tr.getRotation()));
      // Read back from the Transform and not taken from Bullet, so any rounding in the Transform
      // does not look like an outside move to the next PosesIn.
      b.lastPosition = t.position();
      b.lastRotation = t.rotation();
      // Triggers are separate Bullet objects, so nothing else moves them along with the body.
      for (auto& trig : b.triggers) trig->object->setWorldTransform(tr * trig->offset);
    }
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  current = this;
  if (!World::Exists()) return;
  // Bodies and colliders that were enabled before the world existed join it now.
  for (GameObject* go : World::Current().objects()) {
    if (!go || !go->activeInHierarchy()) continue;
    for (auto& c : go->components()) {
      // A Rigidbody and its colliders may mark the same entry several times; MarkDirty queues it
      // once. Building waits for the first Flush.
      if (!c->awoken() || !c->isActiveAndEnabled()) continue;
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) OnRigidbodyChanged(*rb);
      if (auto* col = dynamic_cast<Collider*>(c.get())) OnColliderChanged(*col);
    }
  }
}

// Bodies are torn down while the Bullet world still exists. Left to member destruction, they would
// be freed first and the world would be left with dangling pointers.
PhysicsWorld::~PhysicsWorld() {
  for (auto& b : impl_->bodies) impl_->Teardown(*b);
  impl_->bodies.clear();
  if (current == this) current = nullptr;
}

// A second call logs an error and returns the world already installed, without adding another
// hook.
PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
  if (current) {
    Log::Error("A physics world is installed already");
    return *current;
  }
  auto world = std::make_shared<PhysicsWorld>();
  PhysicsWorld& ref = *world;
  // The engine's hook list owns the world, so it goes after every object of the engine.
  engine.AddPhysicsStepHook([world](float dt) { world->Step(dt); });
  return ref;
}

PhysicsWorld* PhysicsWorld::Current() { return current; }

// Zero substeps makes Bullet advance once by exactly dt, with no interpolation. Contacts are
// collected before any handler runs, since handlers can take apart the bodies that the manifolds
// and crossings point to.
void PhysicsWorld::Step(float dt) {
  Impl& w = *impl_;
  w.Flush();
  w.PosesIn(dt);
  w.world.stepSimulation(dt, 0);
  w.PosesOut();
  w.contacts.Collect(w.dispatcher, w.crossings);
  // Handlers switched bodies on or off: build them before anyone reads them.
  if (w.contacts.Dispatch()) w.Flush();
}

void PhysicsWorld::Flush() { impl_->Flush(); }

// Counts Bullet objects, not entries: a body with a solid part and two triggers counts as 3.
size_t PhysicsWorld::BodyCount() const { return static_cast<size_t>(impl_->world.getNumCollisionObjects()); }

// Releases the old body and looks at the whole subtree, since colliders there may change owner.
// When a ship's Rigidbody is switched off, a wing collider below it needs a static entry of its
// own; when it is switched on again, the ship gathers the wing and the wing's entry goes dead.
void PhysicsWorld::OnRigidbodyChanged(Rigidbody& rb) {
  if (rb.body_) impl_->MarkDirty(*rb.body_);
  impl_->MarkOwner(rb.gameObject());
  // Colliders below it may join or leave it.
  std::vector<Transform*> stack(rb.transform().children().begin(), rb.transform().children().end());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject& go = t->gameObject();
    for (Collider* c : go.GetComponents<Collider>()) {
      if (c->shape_) impl_->MarkDirty(*c->shape_->body);
    }
    if (go.GetComponent<Collider>()) impl_->MarkOwner(go);
    stack.insert(stack.end(), t->children().begin(), t->children().end());
  }
}

// Marks both the body the collider was in and the one it belongs to now, which differ after a
// change of parent or Rigidbody.
void PhysicsWorld::OnColliderChanged(Collider& c) {
  if (c.shape_) impl_->MarkDirty(*c.shape_->body);
  Rigidbody* rb = c.attachedRigidbody();
  impl_->MarkOwner(rb ? rb->gameObject() : c.gameObject());
}

// Only lets go of the component. The queued entry is judged again in Flush, which drops it if
// nothing is left to build.
void PhysicsWorld::OnRigidbodyDestroyed(Rigidbody& rb) {
  if (rb.body_) impl_->MarkDirty(*rb.body_);
}

void PhysicsWorld::OnColliderDestroyed(Collider& c) {
  if (c.shape_) impl_->MarkDirty(*c.shape_->body);
}

// Changes the mass in place, so the body keeps its velocity and contacts. The lower limit and the
// inertia for a body without colliders must match BuildSolid, or a rebuild would change how it
// turns. An unbuilt body needs nothing here, since BuildSolid reads the mass itself.
void PhysicsWorld::ApplyMass(Rigidbody& rb) {
  Body* b = rb.body_;
  if (!b || b->kind != BodyKind::Dynamic) return;
  btRigidBody* r = b->rigid();
  if (!r) return;
  float mass = std::max(rb.mass(), 1e-7f);
  btVector3 inertia(0.1f, 0.1f, 0.1f);
  inertia *= mass;
  if (!b->solid->colliders.empty()) r->getCollisionShape()->calculateLocalInertia(mass, inertia);
  r->setMassProps(mass, inertia);
  // Refreshes the inertia in world space, so torques use the new mass straight away.
  r->updateInertiaTensor();
}

// Does nothing for an unbuilt body, since BuildSolid reads useGravity when it builds.
void PhysicsWorld::ApplyGravity(Rigidbody& rb) {
  Body* b = rb.body_;
  if (!b || b->kind != BodyKind::Dynamic) return;
  if (btRigidBody* r = b->rigid()) {
    r->setGravity(rb.useGravity() ? btVector3(0.0f, kGravity, 0.0f) : btVector3(0.0f, 0.0f, 0.0f));
  }
}

}  // namespace engine
