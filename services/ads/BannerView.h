#pragma once
// A banner view of the advertising service: made for a unit, a size and a place, loaded with a
// request, then shown or hidden until destroyed. Reports arrive on the main thread.
#include <memory>
#include <string>

#include "services/ads/AdEvent.h"
#include "services/ads/AdEventArgs.h"
#include "services/ads/AdRequest.h"
#include "services/ads/AdSize.h"

namespace services {

class BannerView {
 public:
  using Event = AdEvent<BannerView, EventArgs>;
  using FailedToLoadEvent = AdEvent<BannerView, AdFailedToLoadEventArgs>;

  virtual ~BannerView() = default;

  // Made by the installed advertising service. A new view is visible once it has loaded.
  static std::shared_ptr<BannerView> Make(const std::string& adUnitId, AdSize size, AdPosition position);

  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // The view goes away for good; it reports nothing more.
  virtual void Destroy() = 0;

  Event& OnAdLoaded() { return onAdLoaded_; }
  FailedToLoadEvent& OnAdFailedToLoad() { return onAdFailedToLoad_; }
  // The player opened the banner's full-screen content, and came back from it.
  Event& OnAdOpened() { return onAdOpened_; }
  Event& OnAdClosed() { return onAdClosed_; }

 private:
  Event onAdLoaded_;
  FailedToLoadEvent onAdFailedToLoad_;
  Event onAdOpened_;
  Event onAdClosed_;
};

}  // namespace services
