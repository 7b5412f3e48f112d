#pragma once
// Makes the three advert wrappers, each empty: no advert, no callbacks.
#include <memory>

#include "game/ads/BannerAd.h"
#include "game/ads/InterstitalAd.h"
#include "game/ads/RewardedAd.h"

class AdBuilder {
 public:
  static std::shared_ptr<BannerAd> GetBannerAd() { return std::make_shared<BannerAd>(); }
  static std::shared_ptr<InterstitalAd> GetInterstitalAd() { return std::make_shared<InterstitalAd>(); }
  static std::shared_ptr<RewardedAd> GetRewardedAd() { return std::make_shared<RewardedAd>(); }
};
