#pragma once
// Banner and interstitial adverts appear only while the player and the build both want them.
#include <optional>

#include "game/core/GamePreferences.h"

bool AdsWanted();
// The player's preferences record, kept for the launch by the game manager: the advert wrappers
// read the player's wish here, below the manager that owns it.
void WatchPlayerPreferences(const std::optional<GamePreferences>* preferences);
