/*
 * Preferences that are not there count as a no.
 */
#include "game/ads/AdsWanted.h"

#include "game/core/GameManager.h"
#include "game/core/ReleaseManager.h"

bool AdsWanted() {
  const GamePreferences* prefs = GameManager::GamePreferences();
  return prefs && prefs->withAds && ReleaseManager::withAds;
}
