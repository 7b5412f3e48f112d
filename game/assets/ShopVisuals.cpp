/*
 * Builds a ship and its cat under a screen element and gives the element a view of them.
 */
#include "game/assets/ShopVisuals.h"

#include "engine/runtime/Transform.h"
#include "engine/render/UiModel.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "game/assets/ShipVisuals.h"
#include "game/assets/Turntable.h"

using namespace engine;

GameObject& ShopVisuals::AddModel(GameObject& display, BuyableId id) {
  // A clear image puts the element in the canvas's drawing order; the model is drawn there.
  if (!display.GetComponent<Image>()) display.AddComponent<Image>()->color = {1.0f, 1.0f, 1.0f, 0.0f};
  GameObject* ship = GameObject::Create("ShipModelRoot");
  ship->transform().SetParent(&display.transform());
  // The cat must exist before ShipVisuals::Add, which looks for a child of this name and would
  // otherwise create one without the animator.
  GameObject* cat = GameObject::Create("cat");
  cat->transform().SetParent(&ship->transform());
  cat->AddComponent<Animator>();
  ShipVisuals::Add(*ship, id);
  ship->AddComponent<Turntable>();
  UiModel* view = display.AddComponent<UiModel>();
  view->root = ship;
  view->radius = 2.1f;
  view->pitchDegrees = 20.0f;
  return *cat;
}
