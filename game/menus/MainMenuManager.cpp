/*
 * Drives the main menu: shows the best score, offers to switch adverts off in return for watched
 * ones, and starts the other scenes. OnEnable fills the screen, with the score left to a routine
 * that waits for the records. RemoveAds shows a rewarded advert whose callback merely sets
 * giveReward; the next Update calls GiveReward, which counts down and, at zero, saves the choice.
 * The remaining count lives in GameManager as a static, so it outlasts this scene.
 */
#include "game/menus/MainMenuManager.h"

#include "engine/base/Log.h"
#include "engine/runtime/WhileAlive.h"
#include "game/ads/BannerAd.h"
#include "game/ads/RewardedAd.h"
#include "game/core/C.h"
#include "game/manager/GameManager.h"
#include "game/manager/RewardedAdGuard.h"
#include "game/core/SceneLoading.h"
#include "game/core/Statistic.h"
#include "game/menus/UIManagerMainMenu.h"

using namespace engine;

namespace {
std::string RemainText(int n) { return "just " + std::to_string(n) + " remain to play without ads"; }

void ShowBanner() {
  if (GameManager* gm = GameManager::Instance(); gm && gm->BannerAd()) gm->BannerAd()->ShowBannerAd();
}
void HideBanner() {
  if (GameManager* gm = GameManager::Instance(); gm && gm->BannerAd()) gm->BannerAd()->HideBannerAd();
}
}  // namespace

void MainMenuManager::OnEnable() {
  GameManager* gm = GameManager::Instance();
  // On the first opening the adverts may not have started yet; then no banner is shown here.
  if (gm && gm->IsAdmobInitalized() && gm->BannerAd()) gm->BannerAd()->ShowBannerAd();
  StartRoutine(SetupTopScore());
  ShowRemoveAdsOffer();
}

void MainMenuManager::ShowRemoveAdsOffer() {
  UIManagerMainMenu& ui = UIManagerMainMenu::Instance();
  int n = GameManager::AddWatchedToRemoveAds();
  // Adverts switched off in an earlier launch stay off: the offer is done.
  const ::GamePreferences* prefs = GameManager::GamePreferences();
  // Two separate reasons end the offer: the count reached zero in this launch, or the saved
  // preferences already say no adverts. Missing preferences count as adverts on.
  if (n <= 0 || (prefs && !prefs->withAds)) {
    if (Button* b = ui.BTNnAdsWatched()) b->SetInteractable(false);
    if (Text* t = ui.TMPBtnAdWatched()) t->SetText("no ads");
    return;
  }
  if (Text* t = ui.TMPBtnAdWatched()) t->SetText("Play without ads");
  if (Text* t = ui.TMPAdsRemain()) t->SetText(RemainText(n));
  if (Button* b = ui.BTNnAdsWatched()) b->SetInteractable(true);
}

void MainMenuManager::Update() {
  // The reward is paid out here, in the menu's own frame step, rather than inside the advert's
  // callback.
  if (giveReward) GiveReward();
}

Routine MainMenuManager::SetupTopScore() {
  // The records are read by the start-up sequence; the menu may open before that.
  while (true) {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->TopScores()) break;
    co_await NextFrame();
  }
  // The loop ends only with a manager and its records present, and nothing is awaited after it, so
  // both pointers hold here.
  const TopScores& best = *GameManager::Instance()->TopScores();
  if (Text* t = UIManagerMainMenu::Instance().TMPTopScore()) {
    t->SetText("Score " + std::to_string(best.Score) + " " + "Level " + std::to_string(best.Level) + " Meteors " +
               std::to_string(best.Meteors));
  }
}

void MainMenuManager::RemoveAds() {
  ::RewardedAd* rewarded = RewardedAdGuard::Ready(RewardedAdGuard::LoadCheck::Always);
  // The guard has already logged the reason, and the banner has not been touched yet.
  if (!rewarded) return;
  // Taken down before the advert is shown; the close and failure callbacks below bring it back.
  HideBanner();
  // The wrapper keeps these after the menu is gone; they die with the menu, so a late report
  // (the failed reload after a close) brings no banner up over another scene.
  Ref<MainMenuManager> self(this);
  rewarded->OnAdOpenedDelegate([] {})
      .OnAdClosedDelegate(WhileAlive(self, [] { ShowBanner(); }))
      .OnFaildToLoadDelegate(WhileAlive(self, [](services::RewardedAd&, const services::AdFailedToLoadEventArgs&) {
        ShowBanner();
      }))
      .OnFaildToShowDelegate(
          WhileAlive(self, [](services::RewardedAd&, const services::AdErrorEventArgs&) { ShowBanner(); }))
      .OnRewardedDelegate(WhileAlive(self, [self](services::RewardedAd&, const services::Reward&) {
        Log::Info("You Earn now");
        self->giveReward = true;
      }));
  // Covers the case where the advert never appeared, so the menu is not left without its banner.
  rewarded->ShowAd([](bool shown) {
    if (!shown) ShowBanner();
  });
}

void MainMenuManager::GiveReward() {
  // Cleared first, so one reward is paid once and not again on the next frame.
  giveReward = false;
  Brumlock::Statistic::AddWatchedThisSession += 1;
  // The count starts at 2: the first reward leaves 1 and updates the text, the second leaves 0 and
  // switches adverts off.
  int n = GameManager::AddWatchedToRemoveAds() - 1;
  GameManager::SetAddWatchedToRemoveAds(n);
  UIManagerMainMenu& ui = UIManagerMainMenu::Instance();
  if (n <= 0) {
    // Stored at once: the player keeps what was earned over a relaunch.
    if (::GamePreferences* prefs = GameManager::GamePreferences()) {
      prefs->withAds = false;
      // Passing nullopt saves the record in memory, which the line above has just changed.
      GameManager::SaveGamePreferences(std::nullopt);
    }
    HideBanner();
    if (Button* b = ui.BTNnAdsWatched()) b->SetInteractable(false);
    if (Text* t = ui.TMPBtnAdWatched()) t->SetText("no ads");
    if (Text* t = ui.TMPAdsRemain()) t->SetText("");
    return;
  }
  if (Text* t = ui.TMPBtnAdWatched()) t->SetText("Play without ads");
  if (Text* t = ui.TMPAdsRemain()) t->SetText(RemainText(n));
  ShowBanner();
}

// The number must match a GameMode value, as the cast does not check it. The mode is static and
// set before loading starts, so the game scene can read it.
void MainMenuManager::LoadGameScene(int _hardness) {
  GameManager::gameMode = static_cast<GameMode>(_hardness);
  StartRoutine(LoadYourAsyncScene(C::SCENE_Game));
}

void MainMenuManager::LoadBuyablesScene() { StartRoutine(LoadYourAsyncScene(C::SCENE_BUYABLES)); }

void MainMenuManager::LoadSettingsScene() { StartRoutine(LoadYourAsyncScene(C::SCENE_SETTINGS)); }

Routine MainMenuManager::LoadYourAsyncScene(std::string _scene) {
  // Hands back the shared loader's routine, which callers must pass to StartRoutine; the menu's
  // load bar goes along with it.
  return SceneLoading::LoadYourAsyncScene(std::move(_scene), UIManagerMainMenu::Instance().Loadbar());
}
