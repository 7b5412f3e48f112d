#pragma once
// Inside the physics folder only: the contacts of the world between its steps. After each
// Bullet step it reads the manifolds, keeps which collider pairs touch, and turns the pairs that
// began touching in that step into collision and trigger events for both sides' behaviours.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/BulletBody.h"
#include "engine/runtime/Ref.h"

namespace engine {

// A trigger a fast body may fly right through within one step, with the body's pose before it.
struct TriggerCrossing {
  Rigidbody::Body* body;
  Collider::Shape* trigger;
  btTransform from;
};

class ContactEvents {
 public:
  // After a step: the pairs touching now, and an event for each that was not touching before
  // (and for each crossed trigger), in collider creation order.
  void Collect(btDispatcher& dispatcher, const std::vector<TriggerCrossing>& crossings);
  // Sends the events of the last step to both sides. False when there were none; after any,
  // handlers may have switched bodies on or off, and the world must build them again.
  bool Dispatch();

 private:
  // A pair of colliders touching after a step, keyed by their creation order.
  struct Touch {
    uint64_t key;
    Collider* first;  // the older collider
    Collider* second;
    Vector3 pointSum;
    int points;
    float minDistance;
  };
  struct PendingEvent {
    uint64_t key;
    Ref<Collider> first;
    Ref<Collider> second;
    bool trigger;
    Vector3 point;
  };

  void AddTouch(Collider* x, Collider* y, const Vector3& pointSum, int points, float distance);
  bool WasTouching(uint64_t key) const;
  void AddCrossings(const std::vector<TriggerCrossing>& crossings);

  std::vector<uint64_t> touching_;  // sorted keys of the pairs touching after the last step
  std::vector<Touch> touches_;
  std::vector<uint64_t> nextTouching_;
  std::vector<PendingEvent> events_;
};

}  // namespace engine
