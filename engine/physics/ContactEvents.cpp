/*
 * Turns Bullet's contact points into enter events for pairs of colliders. Collect runs after a
 * step: it gathers touches from the manifolds, merges them to one per pair, compares them with the
 * sorted keys kept from the step before, and queues an event for each new pair and each trigger
 * flown through. Dispatch then hands the queue to the objects on both sides. It must come after
 * Collect, since handlers may change the bodies whose raw pointers Collect follows; the queue
 * itself holds Refs, which are checked again at delivery.
 */
#include "engine/physics/ContactEvents.h"

#include <algorithm>

#include "engine/runtime/GameObject.h"

namespace engine {

using Part = Collider::Shape;

namespace {

// A pair starts touching at distance 0 and stops beyond this gap, so a resting contact that
// jitters by a hair does not begin again every other step.
constexpr float kKeepTouching = 0.01f;

// The older serial fills the high half, so sorting by key orders pairs by older collider, then by
// newer. Serials 3 and 7 give 3 * 2^32 + 7 = 12884901895. Swapped arguments would give the same
// pair a second key.
uint64_t PairKey(const Collider& older, const Collider& newer) {
  return (static_cast<uint64_t>(older.serial()) << 32) | newer.serial();
}

// A trigger needs a Rigidbody on at least one side, of either kind; two solids need a dynamic one.
// So a kinematic body enters a static trigger but never collides with a static wall.
bool Counts(const Part& a, const Part& b) {
  if (a.body == b.body) return false;
  if (a.trigger || b.trigger) return a.body->rb || b.body->rb;
  return a.body->kind == BodyKind::Dynamic || b.body->kind == BodyKind::Dynamic;
}

Vector3 VelocityOf(Rigidbody* rb) { return rb ? rb->velocity() : Vector3(0.0f); }

// The collider's object, then its body's object where that is another one.
template <class Send>
void ToSide(Collider& c, Send send) {
  // The body's object is looked up before the first send, because that handler may move the
  // collider or switch its body off. It is read back through the Ref afterwards and skipped if
  // gone.
  GameObject& own = c.gameObject();
  Ref<GameObject> bodyObject;
  if (Rigidbody* rb = c.attachedRigidbody()) {
    if (&rb->gameObject() != &own) bodyObject = Ref<GameObject>(&rb->gameObject());
  }
  send(own);
  if (GameObject* other = bodyObject.get()) send(*other);
}

// Each side gets its own view: if self moves at (0,-5,0) and the other at (0,2,0), self is told
// (0,-7,0) and the other (0,7,0).
Collision Describe(Collider& self, Collider& other, const Vector3& point) {
  Collision col;
  col.collider = &other;
  col.rigidbody = other.attachedRigidbody();
  col.gameObject = col.rigidbody ? &col.rigidbody->gameObject() : &other.gameObject();
  col.relativeVelocity = VelocityOf(self.attachedRigidbody()) - VelocityOf(col.rigidbody);
  col.contactPoint = point;
  return col;
}

}  // namespace

void ContactEvents::AddTouch(Collider* x, Collider* y, const Vector3& pointSum, int points, float distance) {
  if (x->serial() > y->serial()) std::swap(x, y);
  touches_.push_back({PairKey(*x, *y), x, y, pointSum, points, distance});
}

// Needs touching_ sorted. Collect ensures that by adding keys while it walks touches_ in key
// order.
bool ContactEvents::WasTouching(uint64_t key) const {
  return std::binary_search(touching_.begin(), touching_.end(), key);
}

void ContactEvents::Collect(btDispatcher& dispatcher, const std::vector<TriggerCrossing>& crossings) {
  touches_.clear();
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int np = m->getNumContacts();
    if (np == 0) continue;
    auto* pa = static_cast<Part*>(m->getBody0()->getUserPointer());
    auto* pb = static_cast<Part*>(m->getBody1()->getUserPointer());
    if (!pa || !pb || !Counts(*pa, *pb)) continue;
    // With one collider on each side the points can be summed at once. Otherwise each point is its
    // own touch, since its child index decides which collider it belongs to.
    bool single = pa->colliders.size() == 1 && pb->colliders.size() == 1;
    Vector3 sum(0.0f);
    int count = 0;
    float nearest = kKeepTouching;
    for (int j = 0; j < np; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      float d = pt.getDistance();
      if (d > kKeepTouching) continue;
      Vector3 point = FromBullet((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      if (single) {
        sum += point;
        ++count;
        nearest = std::min(nearest, d);
      } else {
        AddTouch(pa->ColliderAt(pt.m_index0), pb->ColliderAt(pt.m_index1), point, 1, d);
      }
    }
    if (single && count > 0) AddTouch(pa->colliders[0], pb->colliders[0], sum, count, nearest);
  }
  // Sorting puts touches of the same pair side by side, which the merge below depends on.
  std::sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) { return a.key < b.key; });
  // One entry per pair, its contact point the mean of its points.
  size_t out = 0;
  // Merges in place; out never passes i, so no unread entry is overwritten. Sums (2,0,0) over 2
  // points and (4,0,0) over 1 become (6,0,0) over 3, a mean of (2,0,0).
  for (size_t i = 0; i < touches_.size(); ++i) {
    if (out > 0 && touches_[out - 1].key == touches_[i].key) {
      touches_[out - 1].pointSum += touches_[i].pointSum;
      touches_[out - 1].points += touches_[i].points;
      touches_[out - 1].minDistance = std::min(touches_[out - 1].minDistance, touches_[i].minDistance);
    } else {
      touches_[out++] = touches_[i];
    }
  }
  touches_.resize(out);

  events_.clear();
  nextTouching_.clear();
  for (const Touch& tch : touches_) {
    bool was = WasTouching(tch.key);
    // At a gap of 0.005 a pair that touched before goes on touching, while a new pair is passed
    // over until its gap reaches 0.
    if (tch.minDistance > (was ? kKeepTouching : 0.0f)) continue;
    nextTouching_.push_back(tch.key);
    if (was) continue;
    bool trigger = tch.first->isTrigger() || tch.second->isTrigger();
    events_.push_back({tch.key, Ref<Collider>(tch.first), Ref<Collider>(tch.second), trigger,
                       tch.pointSum / static_cast<float>(tch.points)});
  }
  // From here on WasTouching answers for the step just done, so AddCrossings skips pairs that
  // already touch now.
  touching_.swap(nextTouching_);
  if (!crossings.empty()) AddCrossings(crossings);
}

// A fast body that went right through a trigger between two steps, touching it at neither
// pose, still enters it (a meteor at a high level crossing the passing volume).
void ContactEvents::AddCrossings(const std::vector<TriggerCrossing>& crossings) {
  for (const TriggerCrossing& c : crossings) {
    Rigidbody::Body& b = *c.body;
    if (!b.built || !b.solid || b.solid->colliders.empty()) continue;
    // The body's first collider stands for the whole body in the event, whichever of its shapes
    // passed through.
    Collider* mover = b.solid->colliders.front();
    Collider* gate = c.trigger->colliders.front();
    Collider* x = mover;
    Collider* y = gate;
    if (x->serial() > y->serial()) std::swap(x, y);
    uint64_t key = PairKey(*x, *y);
    if (WasTouching(key)) continue;
    btRigidBody* r = b.rigid();
    const btTransform& to = r->getWorldTransform();
    btCollisionObject* gateObject = c.trigger->object.get();
    btVector3 lo, hi, glo, ghi;
    r->getCollisionShape()->getAabb(to, lo, hi);
    gateObject->getCollisionShape()->getAabb(gateObject->getWorldTransform(), glo, ghi);
    if (TestAabbAgainstAabb2(lo, hi, glo, ghi)) continue;  // still in it: the next step sees it
    // A compound casts as its bounding ball.
    const btCollisionShape* shape = r->getCollisionShape();
    btTransform from = c.from;
    btTransform end = to;
    btVector3 center(0.0f, 0.0f, 0.0f);
    btScalar radius = 0.5f;
    if (!shape->isConvex()) {
      shape->getBoundingSphere(center, radius);
      // The ball's centre is given in the shape's own space, so both ends of the cast are moved to
      // where that centre lies in the world.
      from.setOrigin(from * center);
      end.setOrigin(to * center);
    }
    btSphereShape ball(radius);
    const btConvexShape* cast = shape->isConvex() ? static_cast<const btConvexShape*>(shape) : &ball;
    btCollisionWorld::ClosestConvexResultCallback hit(from.getOrigin(), end.getOrigin());
    btCollisionWorld::objectQuerySingle(cast, from, end, gateObject, gateObject->getCollisionShape(),
                                        gateObject->getWorldTransform(), hit, 0.0f);
    if (!hit.hasHit()) continue;
    Vector3 point = FromBullet(hit.m_hitPointWorld);
    events_.push_back({key, Ref<Collider>(x), Ref<Collider>(y), true, point});
  }
  // Crossings were appended after the touches; sorting again restores creation order across both
  // kinds.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const PendingEvent& a, const PendingEvent& b) { return a.key < b.key; });
}

bool ContactEvents::Dispatch() {
  if (events_.empty()) return false;
  std::vector<PendingEvent> batch;
  // The queue is emptied before any handler runs, so the loop walks a list that nothing else can
  // reach.
  batch.swap(events_);
  // Both sides must still be in the world at each delivery: a handler may switch one off.
  auto live = [](const PendingEvent& e) {
    Collider* a = e.first.get();
    Collider* b = e.second.get();
    return a && b && a->isActiveAndEnabled() && b->isActiveAndEnabled();
  };
  for (const PendingEvent& e : batch) {
    if (!live(e)) continue;
    if (e.trigger) {
      // The trigger's side first.
      bool firstIsTrigger = e.first->isTrigger();
      // Copies of the Refs let each delivery find out whether a collider has gone. If both are
      // triggers, the older one goes first.
      Ref<Collider> x = firstIsTrigger ? e.first : e.second;
      Ref<Collider> y = firstIsTrigger ? e.second : e.first;
      ToSide(*x, [&](GameObject& go) {
        if (Collider* other = y.get(); other && x && x->isActiveAndEnabled()) go.SendTriggerEnter(*other);
      });
      if (!live(e)) continue;
      ToSide(*y, [&](GameObject& go) {
        if (Collider* other = x.get(); other && y && y->isActiveAndEnabled()) go.SendTriggerEnter(*other);
      });
    } else {
      // Both descriptions are made before anyone is told, so the first side's handlers cannot
      // alter the velocities the second side receives.
      Collision forFirst = Describe(*e.first, *e.second, e.point);
      Collision forSecond = Describe(*e.second, *e.first, e.point);
      ToSide(*e.first, [&](GameObject& go) {
        if (live(e)) go.SendCollisionEnter(forFirst);
      });
      if (!live(e)) continue;
      ToSide(*e.second, [&](GameObject& go) {
        if (live(e)) go.SendCollisionEnter(forSecond);
      });
    }
  }
  return true;
}

}  // namespace engine
