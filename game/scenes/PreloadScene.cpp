/*
 * Builds the opening scene: the game manager with its ship catalogue and sound, then a progress
 * bar that starts empty, then the Preload object that is given the bar and the waiting time.
 */
#include "game/scenes/PreloadScene.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundSetup.h"
#include "game/manager/GameManager.h"
#include "game/core/MyNote.h"
#include "game/core/Preload.h"
#include "game/scenes/GameTemplates.h"

using namespace engine;

namespace PreloadScene {

void Build() {
  // The game manager's object lives for the launch; what hangs below it lives with it.
  GameObject* managerObject = GameObject::Create("GameManager");
  GameManager* manager = managerObject->AddComponent<GameManager>();
  manager->buyables = GameTemplates::ShipCatalogue();
  manager->sound = SoundSetup::AddTo(*managerObject);

  GameObject* bar = GameObject::Create("loadProg");
  Image* image = bar->AddComponent<Image>();
  image->SetFillAmount(0.0f);

  GameObject* preloadObject = GameObject::Create("Preload");
  Preload* preload = preloadObject->AddComponent<Preload>();
  preload->loadProg = image;
  // The namespace's own timerTime is copied when Build runs, so a different wait must be set
  // before the scene is built.
  preload->timerTime = timerTime;
  preloadObject->AddComponent<MyNote::MyNote>();
}

}  // namespace PreloadScene
