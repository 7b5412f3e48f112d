/*
 * Gathers texts and numbers that the game's code shares, so that each is spelled in one place. The
 * advert units are functions, since their answer depends on a switch.
 */
#pragma once
// The game's constants: scene names, tags, the play-plane depth and storage keys.
#include <string>

#include "BuildConfig.h"
#include "game/core/ReleaseManager.h"

class C {
 public:
  static inline const std::string SCENE_MAIN_MENU = "MainMenu";
  static inline const std::string SCENE_Game = "Game";
  static inline const std::string SCENE_PRELOAD = "Preload";
  static inline const std::string SCENE_BUYABLES = "Buyables";
  static inline const std::string SCENE_SETTINGS = "Settings";

  static constexpr float Z_POS = 25.0f;

  // GameRecords stores under these texts, so changing one leaves the old record behind and the
  // next launch starts as if nothing were stored. Catalogue entries use names such as
  // "orange_ship" as keys in the same store, so a new key must differ from those too.
  static inline const std::string PREFKEY_WEENERS = "prefs_weeners";
  static inline const std::string PREFKEY_GAME_PREFERENCES = "prefkey_Game_preferences";
  static inline const std::string PREFKEY_GAME_SETTINGS = "prefkey_Game_settings";
  static inline const std::string PREFKEY_TOP_SOCRES = "top_scores";

  static inline const std::string TAG_FLY_IN_PATH = "fly_in_path";
  static inline const std::string TAG_GO_PATH = "go_path";

  // Advert units, chosen at every read: the service's public test units or the production ones.
  static std::string INTERSTITIAL_AD_UNIT_ID() {
    return ReleaseManager::useTestAds ? "ca-app-pub-3940256099942544/1033173712" : buildconfig::kInterstitialUnit;
  }
  static std::string REWARDED_AD_UNIT_ID() {
    return ReleaseManager::useTestAds ? "ca-app-pub-3940256099942544/5224354917" : buildconfig::kRewardedUnit;
  }
  static std::string BANNER_AD_UNIT_ID() {
    return ReleaseManager::useTestAds ? "ca-app-pub-3940256099942544/6300978111" : buildconfig::kBannerUnit;
  }
};
