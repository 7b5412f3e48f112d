#include "services/ads/SandboxRewardedAd.h"

#include "engine/runtime/MainThreadQueue.h"
#include "services/ads/SandboxAds.h"

namespace services {

using engine::MainThreadQueue;

SandboxRewardedAd::SandboxRewardedAd(std::weak_ptr<SandboxAds> sandbox, std::string adUnitId)
    : sandbox_(std::move(sandbox)), adUnitId_(std::move(adUnitId)) {}

Reward SandboxRewardedAd::SandboxReward() {
  Reward reward;
  reward.type = "Reward";
  reward.amount = 10.0;
  return reward;
}

void SandboxRewardedAd::LoadAd(const AdRequest&) {
  auto sandbox = sandbox_.lock();
  if (!sandbox) return;
  loaded_ = false;
  uint64_t generation = ++loadGeneration_;
  bool filled = sandbox->RollFill(AdFormat::Rewarded);
  auto self = shared_from_this();
  MainThreadQueue::PostAfterRealSeconds(sandbox->settings().latencySeconds,
                                        [self, generation, filled] { self->FinishLoad(generation, filled); });
}

void SandboxRewardedAd::FinishLoad(uint64_t generation, bool filled) {
  if (generation != loadGeneration_) return;
  if (filled) {
    loaded_ = true;
    SandboxAds::TraceAd(AdFormat::Rewarded, "loaded");
    OnAdLoaded().Raise(*this, EventArgs{});
  } else {
    AdFailedToLoadEventArgs args;
    args.loadError = {3, "ufocat.sandbox", "No fill."};
    SandboxAds::TraceAd(AdFormat::Rewarded, "failed_to_load");
    OnAdFailedToLoad().Raise(*this, args);
  }
}

void SandboxRewardedAd::Show() {
  auto sandbox = sandbox_.lock();
  if (!sandbox) return;
  auto self = shared_from_this();
  AdErrorEventArgs refusal;
  bool spoiled = false;
  if (!sandbox->MayShow(loaded_, &refusal.adError, &spoiled)) {
    if (spoiled) loaded_ = false;
    MainThreadQueue::Post([self, refusal] {
      SandboxAds::TraceAd(AdFormat::Rewarded, "failed_to_show");
      self->OnAdFailedToShow().Raise(*self, refusal);
    });
    return;
  }
  loaded_ = false;
  FullScreenListener listener;
  listener.onOpened = [self] {
    SandboxAds::TraceAd(AdFormat::Rewarded, "opened");
    self->OnAdOpening().Raise(*self, EventArgs{});
  };
  listener.onEarned = [self] {
    SandboxAds::TraceAd(AdFormat::Rewarded, "earned");
    self->OnUserEarnedReward().Raise(*self, SandboxReward());
  };
  listener.onClosed = [self] {
    SandboxAds::TraceAd(AdFormat::Rewarded, "closed");
    self->OnAdClosed().Raise(*self, EventArgs{});
  };
  sandbox->overlay().BeginFullScreen(AdFormat::Rewarded, sandbox->PlanFor(AdFormat::Rewarded), std::move(listener));
}

}  // namespace services
