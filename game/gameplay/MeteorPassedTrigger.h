#pragma once
// The volume below the ship: whatever enters it is reported to the play manager, which counts
// the meteors among them.
#include "engine/runtime/Behaviour.h"

class MeteorPassedTrigger : public engine::Behaviour {
 public:
  using MeteorPassed = void (*)(engine::Collider&);

  MeteorPassedTrigger();
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  MeteorPassed meteorPassed = nullptr;
};
