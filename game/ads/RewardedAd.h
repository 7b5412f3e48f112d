#pragma once
// The one rewarded-advert wrapper of the launch: keeps an advert loading or ready, shows it on
// request, and tells the feature that asked through single callback slots.
#include <functional>
#include <memory>
#include <optional>

#include "game/ads/LoadRetry.h"
#include "services/ads/RewardedAd.h"

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
 public:
  using OnShowAd = std::function<void(bool isLoaded)>;
  using OnAdClosed = std::function<void()>;
  using OnFaildToShow = std::function<void(services::RewardedAd& sender, const services::AdErrorEventArgs& args)>;
  using OnAdOpened = std::function<void()>;
  using OnRewarded = std::function<void(services::RewardedAd& sender, const services::Reward& args)>;
  using OnFaildToLoad =
      std::function<void(services::RewardedAd& sender, const services::AdFailedToLoadEventArgs& args)>;
  using OnNewAdLoaded = std::function<void()>;

  RewardedAd& SetupARewardedAd();
  void SetupNewAd();
  void ShowAd(OnShowAd _onShowAd);

  RewardedAd& OnAdOpenedDelegate(OnAdOpened _onAdOpened);
  RewardedAd& OnAdClosedDelegate(OnAdClosed _onAdClosed);
  RewardedAd& OnFaildToLoadDelegate(OnFaildToLoad _onFaildToLoad);
  RewardedAd& OnFaildToShowDelegate(OnFaildToShow _onFaildToShow);
  RewardedAd& OnRewardedDelegate(OnRewarded _onRewarded);
  RewardedAd& OnNewAdLoadedDelegate(OnNewAdLoaded _onNewAdLoaded);

  void HandleRewardedAdLoaded(services::RewardedAd& sender, const services::EventArgs& args);
  void HandleRewardedAdFailedToLoad(services::RewardedAd& sender, const services::AdFailedToLoadEventArgs& args);
  void HandleRewardedAdOpening(services::RewardedAd& sender, const services::EventArgs& args);
  void HandleRewardedAdFailedToShow(services::RewardedAd& sender, const services::AdErrorEventArgs& args);
  void HandleUserEarnedReward(services::RewardedAd& sender, const services::Reward& args);
  void HandleRewardedAdClosed(services::RewardedAd& sender, const services::EventArgs& args);

  std::shared_ptr<services::RewardedAd> rewardedAd;
  bool isLoaded = false;
  std::optional<services::AdRequest> request;
  OnShowAd onShowAd;
  OnAdClosed onAdClosed;
  OnFaildToShow onFaildToShow;
  OnAdOpened onAdOpened;
  OnRewarded onRewarded;
  OnFaildToLoad onFaildToLoad;
  OnNewAdLoaded onNewAdLoaded;
  // A failed load or show of the current advert is tried again after a growing wait.
  LoadRetry retry;

 private:
  void RetryLater();
};
