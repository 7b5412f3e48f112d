/*
 * Plays the open and close animations of two panels after a delay. The four public methods only
 * choose panel, state name and banner flag; PlayAfter does the work. It holds a Ref rather than a
 * plain pointer, because the component may be destroyed during the wait.
 */
#include "game/gameplay/UIManagerPlay.h"

#include "game/ads/BannerAd.h"
#include "game/manager/GameManager.h"

using namespace engine;

namespace {
enum class Panel { GameOver, Menu };

// Runs the panel step after the real-time delay, unless the scene has gone meanwhile.
Task PlayAfter(Ref<UIManagerPlay> self, int delayInMs, Panel panel, std::string state, bool showBanner) {
  co_await Delay(delayInMs);
  UIManagerPlay* ui = self.get();
  if (!ui) co_return;
  if (showBanner) {
    GameManager* gm = GameManager::Instance();
    // A null banner wrapper is skipped here, so the panel still opens without one.
    if (gm && gm->IsAdmobInitalized() && gm->BannerAd()) gm->BannerAd()->ShowBannerAd();
  }
  Animator* animator = panel == Panel::GameOver ? ui->anmGameOverScreen.get() : ui->anmMenuScreen.get();
  if (animator) animator->Play(state);
}
}  // namespace

Task UIManagerPlay::OpenGameOverScreen(int _delayInMs) {
  return PlayAfter(Ref<UIManagerPlay>(this), _delayInMs, Panel::GameOver, "OpenGameOverScreen", true);
}

Task UIManagerPlay::CloseGameOverScreen(int _delayInMs) {
  return PlayAfter(Ref<UIManagerPlay>(this), _delayInMs, Panel::GameOver, "CloseGameOverScreen", false);
}

// The menu panel's animator uses the same state names as the game-over panel; only the animator
// differs.
Task UIManagerPlay::OpenMenuScreen(int _delayInMs) {
  return PlayAfter(Ref<UIManagerPlay>(this), _delayInMs, Panel::Menu, "OpenGameOverScreen", false);
}

Task UIManagerPlay::CloseMenuScreen(int _delayInMs) {
  return PlayAfter(Ref<UIManagerPlay>(this), _delayInMs, Panel::Menu, "CloseGameOverScreen", false);
}
