#include "game/gameplay/PauseKeys.h"

#include "engine/input/Input.h"
#include "engine/base/Screen.h"
#include "game/manager/GameManager.h"
#include "game/gameplay/PlayManager.h"
#include "game/ads/AdvertOnScreen.h"

void PauseKeys::Update() {
  bool focused = engine::Screen::focused();
  bool lostFocus = wasFocused_ && !focused;
  wasFocused_ = focused;
  // Through the pause operations themselves, so their rules (no pause in the countdown or after
  // a game over) hold.
  // A test advert up on the screen takes Escape itself.
  bool advertUp = AdvertOnScreen();
  if (engine::Input::GetKeyDown(engine::Key::Escape) && !advertUp) {
    if (GameManager::gameState == GameState::Pause) {
      PlayManager::Instance().ResumeGame();
    } else {
      PlayManager::Instance().OpenMenu();
    }
  } else if (lostFocus && GameManager::gameState == GameState::Play) {
    PlayManager::Instance().OpenMenu();
  }
}
