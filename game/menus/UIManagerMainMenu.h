/*
 * Holds references to the main menu's widgets and hands them to the code that drives the menu.
 * Loadbar passes on the Ref itself, while the text and button getters resolve theirs to a raw
 * pointer, which the caller must test for null.
 */
#pragma once
// The main menu's screen elements. The scene sets every field.
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SingletonComponent.h"

class UIManagerMainMenu : public SingletonComponent<UIManagerMainMenu> {
 public:
  engine::Ref<engine::Image> loadbar;
  engine::Ref<engine::Text> tmpTopScore;
  engine::Ref<engine::Text> tmpBtnAdWatched;
  engine::Ref<engine::Text> tmpAdsRemain;
  engine::Ref<engine::Button> btnAdsWatched;

  engine::Ref<engine::Image> Loadbar() const { return loadbar; }
  engine::Text* TMPTopScore() const { return tmpTopScore.get(); }
  engine::Text* TMPBtnAdWatched() const { return tmpBtnAdWatched.get(); }
  engine::Text* TMPAdsRemain() const { return tmpAdsRemain.get(); }
  engine::Button* BTNnAdsWatched() const { return btnAdsWatched.get(); }
};
