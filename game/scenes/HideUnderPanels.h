#pragma once
// Keeps a screen element out of sight while one of the play screen's panels is open or still
// fading away, so nothing shows through a panel (the countdown of a new game starts in the frame
// the game-over screen begins to close).
#include <vector>

#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Ref.h"

class ScreenPanel;

class HideUnderPanels final : public engine::Behaviour {
 public:
  std::vector<engine::Ref<ScreenPanel>> panels;

  void OnEnable() override;
  void LateUpdate() override;
  bool Covered() const;

 private:
  void Follow();
};
