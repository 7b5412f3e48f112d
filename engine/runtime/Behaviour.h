#pragma once
// The base of the game's scripts: per-frame and physics-step calls, contact events and routines.
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"

namespace engine {

struct Collision;
class Collider;

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}

  // Runs the routine at once up to its first wait. The routine ends with its body, when stopped,
  // or when this object is deactivated or destroyed. Disabling this component does not stop it.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  bool IsBehaviour() const override { return true; }
};

}  // namespace engine
