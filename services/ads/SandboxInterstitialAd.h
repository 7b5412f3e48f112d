#pragma once
// The sandbox's interstitial: a test advert of the overlay, shown once per load.
#include <memory>
#include <string>

#include "services/ads/InterstitialAd.h"
#include "services/ads/SandboxFullScreenAd.h"

namespace services {

class SandboxInterstitialAd final : public InterstitialAd, public SandboxFullScreenAd {
 public:
  SandboxInterstitialAd(std::weak_ptr<SandboxAds> sandbox, std::string adUnitId);

  void LoadAd(const AdRequest& request) override;
  bool IsLoaded() const override { return Loaded(); }
  void Show() override;
  void Destroy() override;

 private:
  void ReportLoaded() override;
  void ReportFailedToLoad(const AdFailedToLoadEventArgs& args) override;
  void ReportFailedToShow(const AdErrorEventArgs& args) override;
  void ReportOpened() override;
  void ReportClosed() override;
};

}  // namespace services
