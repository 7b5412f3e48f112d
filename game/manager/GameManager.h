#pragma once
// The one component that lives for the whole launch: the global state and difficulty, the saved
// records in memory, the weeners balance, the advert wrappers and the sound component.
#include <memory>
#include <optional>
#include <vector>

#include "engine/runtime/Ref.h"
#include "game/core/Buyable.h"
#include "game/core/GameMode.h"
#include "game/core/GamePreferences.h"
#include "game/core/GameSettings.h"
#include "game/core/GameState.h"
#include "game/core/PersistentSingletonComponent.h"
#include "game/core/TopScores.h"
#include "game/core/TracedState.h"

namespace services {
struct App;
}
class Sound;
class BannerAd;
class InterstitalAd;
class RewardedAd;

class GameManager : public PersistentSingletonComponent<GameManager> {
 public:
  // Once-per-launch values.
  static inline std::optional<::GamePreferences> gamePreferences;
  static inline TracedState<GameState, GameStateName> gameState{GameState::Preload};
  static inline GameMode gameMode = GameMode::Hard;

  // Scene configuration.
  std::vector<::Buyable> buyables;
  engine::Ref<::Sound> sound;

  void Awake() override;
  void Start() override;

  // Accessors, named as the rest of the game reads them.
  ::GameSettings& GameSettings() { return gameSettings; }
  void SetGameSettings(const ::GameSettings& s) { gameSettings = s; }
  std::vector<::Buyable>& Buyables() { return buyables; }
  ::Sound* Sound() const;
  ::BannerAd* BannerAd() const { return bannerAd.get(); }
  ::InterstitalAd* InterstitalAd() const { return interstitalAd.get(); }
  ::RewardedAd* RewardedAd() const { return rewardedAd.get(); }
  int Weeners() const { return weeners; }
  void SetWeeners(int w) { weeners = w; }
  // Absent until the start-up sequence has read it.
  ::TopScores* TopScores() { return topScores ? &*topScores : nullptr; }
  void SetTopScores(const ::TopScores& t) { topScores = t; }
  bool IsAdmobInitalized() const { return isAdmobInitalized; }
  static ::GamePreferences* GamePreferences() { return gamePreferences ? &*gamePreferences : nullptr; }
  static void SetGamePreferences(const ::GamePreferences& p) { gamePreferences = p; }
  static int AddWatchedToRemoveAds() { return addWatchedToRemoveAds; }
  static void SetAddWatchedToRemoveAds(int n) { addWatchedToRemoveAds = n; }

  // Saved records.
  void LoadMyPreferences();
  void SetupGameSettings();
  void SetupWeeners();
  void SetupTopScores();
  static void SaveGamePreferences(const std::optional<::GamePreferences>& _gamePreferences);
  void SaveGameSettings(const std::optional<::GameSettings>& _gamesettings);
  void SaveTopScores(const std::optional<::TopScores>& _topScores);
  void SaveNewTopScores(int _level, int score, int meteors);

  // Outside services.
  void CheckAppServicesDependencies();
  void InitAdMob();

  // Sound steps of the start-up sequence.
  void ApplyVolumes(float sfxDb, float ambienceDb);
  void PlayMainMenuAmbience();

  ::GameSettings gameSettings;
  std::shared_ptr<::BannerAd> bannerAd;
  std::shared_ptr<::InterstitalAd> interstitalAd;
  std::shared_ptr<::RewardedAd> rewardedAd;
  bool isAdmobInitalized = false;
  std::optional<::TopScores> topScores;
  services::App* app = nullptr;  // the app-services default app; kept only

 private:
  int weeners = 0;
  static inline int addWatchedToRemoveAds = 2;
};
