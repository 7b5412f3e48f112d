#include "game/scenes/SceneConfig.h"

#include "engine/runtime/SceneManager.h"
#include "game/core/C.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MenuScenes.h"
#include "game/scenes/PreloadScene.h"

namespace SceneConfig {

void RegisterAll(engine::SceneManager& scenes) {
  scenes.Register(C::SCENE_PRELOAD, PreloadScene::Build);
  scenes.Register(C::SCENE_MAIN_MENU, MenuScenes::BuildMainMenu);
  scenes.Register(C::SCENE_Game, GameScene::Build);
  scenes.Register(C::SCENE_BUYABLES, MenuScenes::BuildBuyables);
  scenes.Register(C::SCENE_SETTINGS, MenuScenes::BuildSettings);
}

}  // namespace SceneConfig
