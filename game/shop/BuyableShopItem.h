#pragma once
// One UFO model on the shop screen: which catalogue entry it shows, what stands in the model's
// place until it is owned, the model's display, and its one action button (label on the
// button's first child). A value: copied into every handler, never shared.
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/BuyableId.h"

struct BuyableShopItem {
  ::BuyableId BuyableId{};
  engine::Ref<engine::GameObject> PlaceHolder;
  engine::Ref<engine::GameObject> Buyable;
  engine::Ref<engine::Button> button;

  // The label on the button's first child; null when the scene gave it none.
  engine::Text* Label() const {
    engine::Button* b = button.get();
    if (!b || b->transform().children().empty()) return nullptr;
    return b->transform().children().front()->gameObject().GetComponent<engine::Text>();
  }
};
