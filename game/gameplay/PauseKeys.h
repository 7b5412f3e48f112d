#pragma once
// What a player expects of a pause: the back key (Escape on the desktop) opens and closes the
// pause menu, and a window that loses focus during play pauses the game.
#include "engine/runtime/Behaviour.h"

class PauseKeys : public engine::Behaviour {
 public:
  void Update() override;

 private:
  bool wasFocused_ = true;
};
