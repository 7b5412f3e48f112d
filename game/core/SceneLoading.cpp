/*
 * Starts a scene load and copies its progress to the image each frame until done; a missing image
 * is skipped.
 */
#include "game/core/SceneLoading.h"

#include "engine/runtime/SceneManager.h"

namespace SceneLoading {

engine::Routine LoadYourAsyncScene(std::string scene, engine::Ref<engine::Image> progress) {
  auto op = engine::SceneManager::Current().LoadSceneAsync(scene);
  while (!op->isDone) {
    if (engine::Image* image = progress.get()) image->SetFillAmount(op->progress);
    co_await engine::NextFrame();
  }
}

}  // namespace SceneLoading
