#pragma once
// A full-screen rewarded advert of the advertising service: made for a unit, loaded with a
// request, shown once; the player earns its reward by watching it to the end. Reports arrive on
// the main thread.
#include <memory>
#include <string>

#include "services/ads/AdEvent.h"
#include "services/ads/AdEventArgs.h"
#include "services/ads/AdRequest.h"

namespace services {

class RewardedAd {
 public:
  using Event = AdEvent<RewardedAd, EventArgs>;
  using FailedToLoadEvent = AdEvent<RewardedAd, AdFailedToLoadEventArgs>;
  using FailedToShowEvent = AdEvent<RewardedAd, AdErrorEventArgs>;
  using RewardEvent = AdEvent<RewardedAd, Reward>;

  virtual ~RewardedAd() = default;

  static std::shared_ptr<RewardedAd> Make(const std::string& adUnitId);

  virtual void LoadAd(const AdRequest& request) = 0;
  // True from the loaded report until the advert is shown or a new load starts.
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  // The advert goes away for good; it reports nothing more.
  virtual void Destroy() = 0;

  Event& OnAdLoaded() { return onAdLoaded_; }
  FailedToLoadEvent& OnAdFailedToLoad() { return onAdFailedToLoad_; }
  Event& OnAdOpening() { return onAdOpening_; }
  FailedToShowEvent& OnAdFailedToShow() { return onAdFailedToShow_; }
  RewardEvent& OnUserEarnedReward() { return onUserEarnedReward_; }
  Event& OnAdClosed() { return onAdClosed_; }

 private:
  Event onAdLoaded_;
  FailedToLoadEvent onAdFailedToLoad_;
  Event onAdOpening_;
  FailedToShowEvent onAdFailedToShow_;
  RewardEvent onUserEarnedReward_;
  Event onAdClosed_;
};

}  // namespace services
