#include "game/core/Preload.h"

#include "game/core/C.h"
#include "game/core/SceneLoading.h"

void Preload::Start() { StartRoutine(Run()); }

engine::Routine Preload::Run() {
  // A target that is not a whole number of steps away must not keep the game here for ever.
  while (timer < timerTime) {
    timer += 1.0f;
    co_await engine::Seconds(1.0);
  }
  co_await LoadYourAsyncScene();
}

engine::Routine Preload::LoadYourAsyncScene() { return SceneLoading::LoadYourAsyncScene(C::SCENE_MAIN_MENU, loadProg); }
