/*
 * Joins the rewarded interface to the shared full-screen logic, which decides when each hook runs;
 * the hooks here only turn those moments into events. The earned event is separate from the closed
 * one, so a handler must not take closing as proof of a reward.
 */
#include "services/ads/SandboxRewardedAd.h"

namespace services {

SandboxRewardedAd::SandboxRewardedAd(std::weak_ptr<SandboxAds> sandbox, std::string adUnitId)
    : SandboxFullScreenAd(std::move(sandbox), std::move(adUnitId), AdFormat::Rewarded) {}

// The grant is the same for every ad unit: 10 of type "Reward".
Reward SandboxRewardedAd::SandboxReward() {
  Reward reward;
  reward.type = "Reward";
  reward.amount = 10.0;
  return reward;
}

void SandboxRewardedAd::LoadAd(const AdRequest&) { StartLoad(); }

void SandboxRewardedAd::Show() { StartShow(); }

void SandboxRewardedAd::Destroy() { EndForGood(); }

void SandboxRewardedAd::ReportLoaded() { OnAdLoaded().Raise(*this, EventArgs{}); }

void SandboxRewardedAd::ReportFailedToLoad(const AdFailedToLoadEventArgs& args) {
  OnAdFailedToLoad().Raise(*this, args);
}

void SandboxRewardedAd::ReportFailedToShow(const AdErrorEventArgs& args) { OnAdFailedToShow().Raise(*this, args); }

// This interface calls the event OnAdOpening, yet it is raised at the same point as the
// interstitial's OnAdOpened.
void SandboxRewardedAd::ReportOpened() { OnAdOpening().Raise(*this, EventArgs{}); }

void SandboxRewardedAd::ReportEarned() { OnUserEarnedReward().Raise(*this, SandboxReward()); }

void SandboxRewardedAd::ReportClosed() { OnAdClosed().Raise(*this, EventArgs{}); }

}  // namespace services
