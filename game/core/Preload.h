#pragma once
// The first scene's opening wait, then the main menu's load.
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"

class Preload : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> loadProg;
  float timer = 0.0f;
  float timerTime = 0.0f;

  void Start() override;
  engine::Routine LoadYourAsyncScene();

 private:
  engine::Routine Run();
};
