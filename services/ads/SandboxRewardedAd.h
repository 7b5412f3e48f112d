#pragma once
// The sandbox's rewarded advert: a test advert of the overlay whose reward comes when its
// countdown has run out.
#include <cstdint>
#include <memory>
#include <string>

#include "services/ads/RewardedAd.h"

namespace services {

class SandboxAds;

class SandboxRewardedAd final : public RewardedAd, public std::enable_shared_from_this<SandboxRewardedAd> {
 public:
  SandboxRewardedAd(std::weak_ptr<SandboxAds> sandbox, std::string adUnitId);

  void LoadAd(const AdRequest& request) override;
  bool IsLoaded() const override { return loaded_; }
  void Show() override;

  const std::string& adUnitId() const { return adUnitId_; }

  // What a watched advert grants.
  static Reward SandboxReward();

 private:
  void FinishLoad(uint64_t generation, bool filled);

  std::weak_ptr<SandboxAds> sandbox_;
  std::string adUnitId_;
  bool loaded_ = false;
  uint64_t loadGeneration_ = 0;
};

}  // namespace services
