#pragma once
// The sandbox's interstitial: a test advert of the overlay, shown once per load.
#include <cstdint>
#include <memory>
#include <string>

#include "services/ads/InterstitialAd.h"

namespace services {

class SandboxAds;

class SandboxInterstitialAd final : public InterstitialAd,
                                    public std::enable_shared_from_this<SandboxInterstitialAd> {
 public:
  SandboxInterstitialAd(std::weak_ptr<SandboxAds> sandbox, std::string adUnitId);

  void LoadAd(const AdRequest& request) override;
  bool IsLoaded() const override { return loaded_ && !destroyed_; }
  void Show() override;
  void Destroy() override;

  const std::string& adUnitId() const { return adUnitId_; }
  bool destroyed() const { return destroyed_; }

 private:
  void FinishLoad(uint64_t generation, bool filled);

  std::weak_ptr<SandboxAds> sandbox_;
  std::string adUnitId_;
  bool loaded_ = false;
  bool destroyed_ = false;
  uint64_t loadGeneration_ = 0;
  uint64_t session_ = 0;
};

}  // namespace services
