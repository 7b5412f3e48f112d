#pragma once
// Full-screen adverts between games; after each close the next one starts loading.
#include <functional>
#include <memory>

#include "game/ads/LoadRetry.h"
#include "services/ads/InterstitialAd.h"

class InterstitalAd : public std::enable_shared_from_this<InterstitalAd> {
 public:
  using OnAdLoaded = std::function<void(bool _isLoaded)>;
  using OnAdClosed = std::function<void(services::InterstitialAd& sender, const services::EventArgs& args)>;
  using OnFaildToLoad =
      std::function<void(services::InterstitialAd& sender, const services::AdFailedToLoadEventArgs& args)>;
  using OnAdOpened = std::function<void(services::InterstitialAd& sender, const services::EventArgs& args)>;

  // A new advert in place of the old one, loading.
  void LoadAd();
  // Shows a loaded advert (the callback hears true), or hears false at once and loads anew.
  bool ShowAd(OnAdLoaded _onAdLoaded);
  void DestroyInterstitial();

  InterstitalAd& OnAdClosedDelegate(OnAdClosed _onAdClosed);
  InterstitalAd& OnFaildToLoadDelegate(OnFaildToLoad _onFaildToLoad);
  InterstitalAd& OnAdOpenedDelegate(OnAdOpened _onAdOpened);

  void HandleOnAdLoaded(services::InterstitialAd& sender, const services::EventArgs& args);
  void HandleOnAdFailedToLoad(services::InterstitialAd& sender, const services::AdFailedToLoadEventArgs& args);
  void HandleOnAdOpened(services::InterstitialAd& sender, const services::EventArgs& args);
  void HandleOnAdClosed(services::InterstitialAd& sender, const services::EventArgs& args);

  std::shared_ptr<services::InterstitialAd> interstitial;
  OnAdLoaded onAdLoaded;
  OnAdClosed onAdClosed;
  OnFaildToLoad onFaildToLoad;
  OnAdOpened onAdOpened;
  // A failed load is tried again after a growing wait, while adverts are wanted.
  LoadRetry retry;
};
