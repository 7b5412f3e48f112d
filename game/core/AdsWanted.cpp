/*
 * Reads the watched record afresh at each call and answers no until one is set and filled.
 */
#include "game/core/AdsWanted.h"

#include "game/core/ReleaseManager.h"

namespace {
const std::optional<GamePreferences>* watched = nullptr;
}  // namespace

void WatchPlayerPreferences(const std::optional<GamePreferences>* preferences) { watched = preferences; }

bool AdsWanted() { return watched && *watched && (*watched)->withAds && ReleaseManager::withAds; }
