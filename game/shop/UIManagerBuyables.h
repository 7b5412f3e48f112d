/*
 * Gives other code one access point to three screen elements through a singleton base; two getters
 * hand out raw pointers, while Loadbar() returns a copy of the Ref itself.
 */
#pragma once
// The shop screen's elements. The scene sets every field.
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SingletonComponent.h"

class UIManagerBuyables : public SingletonComponent<UIManagerBuyables> {
 public:
  engine::Ref<engine::Text> weener;
  engine::Ref<engine::Image> loadbar;
  engine::Ref<engine::Button> btnGetWeener;

  engine::Text* TMPWeener() const { return weener.get(); }
  engine::Ref<engine::Image> Loadbar() const { return loadbar; }
  engine::Button* BTNGetWeener() const { return btnGetWeener.get(); }
};
