#pragma once
// The sandbox's rewarded advert: a test advert of the overlay whose reward comes when its
// countdown has run out.
#include <memory>
#include <string>

#include "services/ads/RewardedAd.h"
#include "services/ads/SandboxFullScreenAd.h"

namespace services {

class SandboxRewardedAd final : public RewardedAd, public SandboxFullScreenAd {
 public:
  SandboxRewardedAd(std::weak_ptr<SandboxAds> sandbox, std::string adUnitId);

  void LoadAd(const AdRequest& request) override;
  bool IsLoaded() const override { return Loaded(); }
  void Show() override;
  void Destroy() override;

  // What a watched advert grants.
  static Reward SandboxReward();

 private:
  void ReportLoaded() override;
  void ReportFailedToLoad(const AdFailedToLoadEventArgs& args) override;
  void ReportFailedToShow(const AdErrorEventArgs& args) override;
  void ReportOpened() override;
  void ReportEarned() override;
  void ReportClosed() override;
};

}  // namespace services
