/*
 * Ties five scene names from C to the functions that build them; the functions are passed on, not
 * called, so a new scene needs its include and its own Register line here.
 */
#include "game/scenes/SceneConfig.h"

#include "engine/runtime/SceneManager.h"
#include "game/core/C.h"
#include "game/scenes/BuyablesScene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/PreloadScene.h"
#include "game/scenes/SettingsScene.h"

namespace SceneConfig {

void RegisterAll(engine::SceneManager& scenes) {
  scenes.Register(C::SCENE_PRELOAD, PreloadScene::Build);
  scenes.Register(C::SCENE_MAIN_MENU, MainMenuScene::Build);
  scenes.Register(C::SCENE_Game, GameScene::Build);
  scenes.Register(C::SCENE_BUYABLES, BuyablesScene::Build);
  scenes.Register(C::SCENE_SETTINGS, SettingsScene::Build);
}

}  // namespace SceneConfig
