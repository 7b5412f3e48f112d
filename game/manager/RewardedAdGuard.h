#pragma once
// The guard each rewarded feature (the score x2, the shop's weeners, play without adverts) runs
// before it shows the advert: the advertising service must have started, and an advert must be
// loaded. A failed guard logs the game's own line and the feature goes no further.
class RewardedAd;

namespace RewardedAdGuard {

enum class LoadCheck {
  Always,
  // The debug build shows the advert whether the wrapper has it loaded or not.
  NotInDebug,
};

// The wrapper to show, or null (with its error line) when the feature must stop.
::RewardedAd* Ready(LoadCheck check);

}  // namespace RewardedAdGuard
