#pragma once
// The banner at the bottom of the screen: requested once a launch, then shown and hidden.
#include <functional>
#include <memory>

#include "game/ads/LoadRetry.h"
#include "services/ads/BannerView.h"

class BannerAd : public std::enable_shared_from_this<BannerAd> {
 public:
  using OnAdLoaded = std::function<void(services::BannerView& sender, const services::EventArgs& args)>;
  using OnAdClosed = std::function<void(services::BannerView& sender, const services::EventArgs& args)>;
  using OnFaildToLoad =
      std::function<void(services::BannerView& sender, const services::AdFailedToLoadEventArgs& args)>;
  using OnAdOpened = std::function<void(services::BannerView& sender, const services::EventArgs& args)>;

  // Makes and loads the banner, or shows the one there is (then `show` is not looked at).
  BannerAd& RequestBanner(bool show);
  // Shows the banner only while the player and the build both want adverts.
  void ShowBannerAd();
  void HideBannerAd();

  BannerAd& OnAdLoadetDelegate(OnAdLoaded _onAdLoadet);
  BannerAd& OnAdClosedDelegate(OnAdClosed _onAdClosed);
  BannerAd& OnFaildToLoadDelegate(OnFaildToLoad _onFaildToLoad);
  BannerAd& OnAdOpenedDelegate(OnAdOpened _onAdOpened);

  void HandleOnAdLoaded(services::BannerView& sender, const services::EventArgs& args);
  void HandleOnAdFailedToLoad(services::BannerView& sender, const services::AdFailedToLoadEventArgs& args);
  void HandleOnAdOpened(services::BannerView& sender, const services::EventArgs& args);
  void HandleOnAdClosed(services::BannerView& sender, const services::EventArgs& args);

  std::shared_ptr<services::BannerView> bannerView;
  OnAdLoaded onAdLoaded;
  OnAdClosed onAdClosed;
  OnFaildToLoad onFaildToLoad;
  OnAdOpened onAdOpened;
  // A failed load is tried again after a growing wait, while adverts are wanted.
  LoadRetry retry;
};
