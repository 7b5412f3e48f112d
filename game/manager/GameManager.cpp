/*
 * Runs the launch sequence and owns the records the other scenes read. Start loads preferences,
 * settings, weeners and top scores through GameRecords, and starts the app services and adverts,
 * whose results arrive in callbacks. The save methods share one pattern: a given value replaces
 * the one in memory, then the memory copy is stored. Preferences, state and mode are static, so
 * they can be reached without an instance.
 */
#include "game/manager/GameManager.h"

#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "game/ads/AdBuilder.h"
#include "game/core/AdsWanted.h"
#include "game/core/GameRecords.h"
#include "game/audio/Sound.h"
#include "game/core/Statistic.h"
#include "services/ads/MobileAds.h"
#include "services/appservices/AppServices.h"

namespace {
// The advert wrappers read the player's wish for adverts from this manager's record.
[[maybe_unused]] const bool watchingPreferences = (WatchPlayerPreferences(&GameManager::gamePreferences), true);
}  // namespace

using namespace engine;

void GameManager::Awake() {
  PersistentSingletonComponent<GameManager>::Awake();
  // These run for a copy that is about to go too: each creation counts an opening.
  Brumlock::Statistic::Initalize();
  Brumlock::Statistic::AppOpened();
}

void GameManager::Start() {
  gameState = GameState::MainMenu;
  // Must come before InitAdMob, whose callback asks AdsWanted, and that answer depends on the
  // loaded preferences.
  LoadMyPreferences();
  SetupGameSettings();
  CheckAppServicesDependencies();
  InitAdMob();
  SetupWeeners();
  SetupTopScores();
  PlayMainMenuAmbience();
}

void GameManager::LoadMyPreferences() {
  GameRecords::LoadedPreferences loaded = GameRecords::LoadMyPreferences(Screen::vSyncCount());
  gamePreferences = loaded.preferences;
  // Volumes are applied only when the preferences came from the store; defaults leave the sound
  // component's levels untouched.
  if (loaded.fromStore) ApplyVolumes(loaded.preferences.SFXVolume, loaded.preferences.SoundVolume);
}

void GameManager::SetupGameSettings() { gameSettings = GameRecords::SetupGameSettings(); }

void GameManager::SetupWeeners() { weeners = GameRecords::SetupWeeners(); }

void GameManager::SetupTopScores() { topScores = GameRecords::SetupTopScores(); }

void GameManager::SaveGamePreferences(const std::optional<::GamePreferences>& _gamePreferences) {
  if (_gamePreferences) gamePreferences = *_gamePreferences;
  // Passing nullopt stores the current record, as after an edit in place. If none was ever loaded
  // or given, nothing is written.
  if (gamePreferences) GameRecords::SaveGamePreferences(*gamePreferences);
}

void GameManager::SaveGameSettings(const std::optional<::GameSettings>& _gamesettings) {
  if (_gamesettings) gameSettings = *_gamesettings;
  GameRecords::SaveGameSettings(gameSettings);
}

void GameManager::SaveTopScores(const std::optional<::TopScores>& _topScores) {
  if (_topScores) topScores = *_topScores;
  if (topScores) GameRecords::SaveTopScores(*topScores);
}

void GameManager::SaveNewTopScores(int _level, int score, int meteors) {
  // A result that arrives before any record is loaded starts from a default one, so the
  // dereference below is valid.
  if (!topScores) topScores = ::TopScores{};
  GameRecords::SaveNewTopScores(*topScores, _level, score, meteors);
}

void GameManager::CheckAppServicesDependencies() {
  // The callback may run after this manager is gone, so it holds a Ref and checks it before
  // writing.
  Ref<GameManager> self(this);
  services::AppServices::CheckAndFixDependenciesAsync([self](services::DependencyStatus status) {
    if (status == services::DependencyStatus::Available) {
      if (GameManager* gm = self.get()) gm->app = services::AppServices::DefaultInstance();
    } else {
      Log::Error(std::string("Could not resolve all Firebase dependencies: ") + services::DependencyStatusName(status));
    }
  });
}

void GameManager::InitAdMob() {
  Ref<GameManager> self(this);
  services::MobileAds::Initialize([self](const services::InitializationStatus& status) {
    GameManager* gm = self.get();
    if (!gm) return;
    if (AdsWanted()) {
      Log::Info("Admob Initialized " + status.ToString());
      gm->bannerAd = AdBuilder::GetBannerAd();
      // The argument is true unless a game is being played at the moment the callback runs.
      gm->bannerAd->RequestBanner(gameState != GameState::Play);
      gm->interstitalAd = AdBuilder::GetInterstitalAd();
    }
    // Created whatever the player's wish about adverts, since rewarded ones are watched by choice.
    gm->rewardedAd = AdBuilder::GetRewardedAd();
    gm->rewardedAd->SetupARewardedAd();
    // Set last, so whoever sees the flag finds the rewarded wrapper in place. The banner can still
    // be null when adverts are off, so callers test it separately.
    gm->isAdmobInitalized = true;
  });
}

::Sound* GameManager::Sound() const { return sound.get(); }

void GameManager::ApplyVolumes(float sfxDb, float ambienceDb) {
  if (::Sound* s = Sound()) {
    s->ChangeMainSfxVolume(sfxDb);
    s->ChangeMainAmbienceVolume(ambienceDb);
  }
}

void GameManager::PlayMainMenuAmbience() {
  if (::Sound* s = Sound()) s->PlayPlayable(PlayableId::AMBMainMenuSound, nullptr, 1.0f);
}
