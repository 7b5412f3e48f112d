#include "game/scenes/GameScene.h"

#include "engine/math/Camera.h"
#include "engine/runtime/GameObject.h"

using namespace engine;

namespace GameScene {

void Build() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
}

}  // namespace GameScene
