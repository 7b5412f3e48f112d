#pragma once
// What an adapter of a mobile advertising SDK implements. Every report (the start-up's
// completion and each advert event) is delivered on the main thread, never within the call
// that caused it.
#include <functional>
#include <memory>
#include <string>

#include "services/ads/AdSize.h"
#include "services/ads/BannerView.h"
#include "services/ads/InitializationStatus.h"
#include "services/ads/InterstitialAd.h"
#include "services/ads/RewardedAd.h"

namespace services {

class AdService {
 public:
  using InitCompletion = std::function<void(const InitializationStatus& status)>;

  virtual ~AdService() = default;

  // Starts the service; `onComplete` runs once it has started (which may be never).
  virtual void Initialize(InitCompletion onComplete) = 0;
  virtual std::shared_ptr<BannerView> MakeBannerView(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> MakeInterstitialAd(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<RewardedAd> MakeRewardedAd(const std::string& adUnitId) = 0;
};

}  // namespace services
