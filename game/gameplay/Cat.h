#pragma once
// The cat that flies the ship. Two idle loops keep it alive: one plays an eye gesture, the other
// an arm gesture, each after a random whole number of seconds. Every gesture is also a public
// call (the ship waves with CatWave when it has landed).
#include <functional>
#include <map>

#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Task.h"
#include "engine/ui/Animator.h"
#include "game/core/CatGestures.h"

class Cat : public engine::Behaviour {
 public:
  using Gesture = std::function<void()>;

  engine::Ref<engine::Animator> animator;
  engine::RoutineHandle eyeGuesterRoutine;
  engine::RoutineHandle armGuesterRoutine;
  std::map<int, Gesture> eyeFunctions;
  std::map<int, Gesture> armFunctions;

  void CatEyesLeftToRight();
  void CatEyesToTopRight();
  void CatEyesToTopLeft();
  void CatWiredEyes1();
  void CatRollEyes();
  void CatSquintEyes();
  void CatEyeStare();
  void CatHandsTogether();
  void CatScratch();
  void CatScratchBothArms();
  void CatWave();
  void CatPresentingHand();

  // Each waits 3000 ms of real time, then starts its loop on this cat. Nobody awaits them.
  engine::Task StartEyeAnim();
  engine::Task StartArmAnim();
  engine::Routine StandartCatEyeGuesters();
  engine::Routine StandartCatArmGuesters();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // The states the gestures play, in the order of the calls above.
  static constexpr const auto& kStateNames = kCatGestures;

 private:
  void PlayState(const char* state);
};
