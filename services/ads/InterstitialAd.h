#pragma once
// A full-screen interstitial advert of the advertising service: made for a unit, loaded with a
// request, shown once. Reports arrive on the main thread.
#include <memory>
#include <string>

#include "services/ads/AdEvent.h"
#include "services/ads/AdEventArgs.h"
#include "services/ads/AdRequest.h"

namespace services {

class InterstitialAd {
 public:
  using Event = AdEvent<InterstitialAd, EventArgs>;
  using FailedToLoadEvent = AdEvent<InterstitialAd, AdFailedToLoadEventArgs>;
  using FailedToShowEvent = AdEvent<InterstitialAd, AdErrorEventArgs>;

  virtual ~InterstitialAd() = default;

  static std::shared_ptr<InterstitialAd> Make(const std::string& adUnitId);

  virtual void LoadAd(const AdRequest& request) = 0;
  // True from the loaded report until the advert is shown or a new load starts.
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  // The advert goes away for good; it reports nothing more.
  virtual void Destroy() = 0;

  Event& OnAdLoaded() { return onAdLoaded_; }
  FailedToLoadEvent& OnAdFailedToLoad() { return onAdFailedToLoad_; }
  Event& OnAdOpened() { return onAdOpened_; }
  Event& OnAdClosed() { return onAdClosed_; }
  FailedToShowEvent& OnAdFailedToShow() { return onAdFailedToShow_; }

 private:
  Event onAdLoaded_;
  FailedToLoadEvent onAdFailedToLoad_;
  Event onAdOpened_;
  Event onAdClosed_;
  FailedToShowEvent onAdFailedToShow_;
};

}  // namespace services
