#include "game/scenes/MenuScenes.h"

#include "engine/math/Camera.h"
#include "engine/runtime/GameObject.h"

using namespace engine;

namespace MenuScenes {
namespace {
void AddCamera() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
}
}  // namespace

void BuildMainMenu() { AddCamera(); }
void BuildBuyables() { AddCamera(); }
void BuildSettings() { AddCamera(); }

}  // namespace MenuScenes
