/*
 * Animates the cat by playing named animator states at random moments. Enabling it starts two
 * delayed tasks, one for the eyes and one for the arms, and each then launches an endless routine
 * that waits, draws a number and runs the gesture filed under it. Disabling stops playback and the
 * routines whose handles are set. The ship reaches the wave through a static hook.
 */
#include "game/gameplay/Cat.h"

#include "engine/base/Log.h"
#include "engine/runtime/Random.h"
#include "game/gameplay/Ufo.h"

using namespace engine;

// Does nothing when there is no animator, so the gestures can be called regardless.
void Cat::PlayState(const char* state) {
  if (Animator* a = animator.get()) a->Play(state);
}

void Cat::CatEyesLeftToRight() { PlayState("CatEyesLeftToRight"); }
void Cat::CatEyesToTopRight() { PlayState("CatEyesToTopRight"); }
void Cat::CatEyesToTopLeft() { PlayState("CatEyesToTopLeft"); }
void Cat::CatWiredEyes1() { PlayState("CatWiredEyes1"); }
void Cat::CatRollEyes() { PlayState("CatRollEyes"); }
void Cat::CatSquintEyes() { PlayState("CatSquintEyes"); }
void Cat::CatEyeStare() { PlayState("CatEyeStare"); }
void Cat::CatHandsTogether() { PlayState("CatHandsTogether"); }
void Cat::CatScratch() { PlayState("CatScratch"); }
void Cat::CatScratchBothArms() { PlayState("CatScratchBothArms"); }
void Cat::CatWave() { PlayState("CatWave"); }
void Cat::CatPresentingHand() { PlayState("CatPresentingHand"); }

void Cat::Awake() {
  // The template sets the animator; a cat made without one uses the animator beside it.
  if (!animator) animator = GetComponent<Animator>();
  // The ship's landing wave goes through the cat's own call.
  Ufo::CatWaveHook = [](GameObject& catObject) {
    if (Cat* cat = catObject.GetComponent<Cat>()) {
      cat->CatWave();
    } else if (Animator* a = catObject.GetComponent<Animator>()) {
      a->Play("CatWave");
    }
  };
}

void Cat::Start() {
  // The keys must match the numbers drawn in StandartCatEyeGuesters; a new gesture needs a key
  // here and a wider draw there.
  eyeFunctions = {
      {0, [this] { CatEyesLeftToRight(); }}, {1, [this] { CatEyesToTopRight(); }},
      {2, [this] { CatEyesToTopLeft(); }},   {3, [this] { CatWiredEyes1(); }},
      {4, [this] { CatRollEyes(); }},        {5, [this] { CatSquintEyes(); }},
      {6, [this] { CatEyeStare(); }},
  };
  armFunctions = {
      {0, [this] { CatHandsTogether(); }},
      {1, [this] { CatScratch(); }},
      {2, [this] { CatScratchBothArms(); }},
      {3, [this] { CatWave(); }},
  };
}

void Cat::OnEnable() {
  StartEyeAnim();
  StartArmAnim();
}

void Cat::OnDisable() {
  if (Animator* a = animator.get()) a->StopPlayback();
  if (eyeGuesterRoutine) StopRoutine(eyeGuesterRoutine);
  if (armGuesterRoutine) {
    Log::Info("ArmGueterRoutne is not null Stop Coroutine");
    StopRoutine(armGuesterRoutine);
  }
}

Task Cat::StartEyeAnim() {
  // The reference is taken before the wait because `this` may not be used after it.
  Ref<Cat> self(this);
  co_await Delay(3000);
  // The cat may be gone by now.
  if (Cat* cat = self.get()) cat->eyeGuesterRoutine = cat->StartRoutine(cat->StandartCatEyeGuesters());
}

Task Cat::StartArmAnim() {
  Ref<Cat> self(this);
  co_await Delay(3000);
  if (Cat* cat = self.get()) cat->armGuesterRoutine = cat->StartRoutine(cat->StandartCatArmGuesters());
}

Routine Cat::StandartCatEyeGuesters() {
  while (true) {
    co_await Seconds(Random::Range(4, 8));
    int key = Random::Range(0, 7);
    auto it = eyeFunctions.find(key);
    // A number without an entry skips this turn, and the loop goes on to the next wait.
    if (it != eyeFunctions.end() && it->second) it->second();
  }
}

Routine Cat::StandartCatArmGuesters() {
  while (true) {
    co_await Seconds(Random::Range(6, 8));
    // Paired with the keys of armFunctions, 0 to 3; the eyes run on their own timer, so both can
    // move at once.
    int key = Random::Range(0, 4);
    auto it = armFunctions.find(key);
    if (it != armFunctions.end() && it->second) it->second();
  }
}
