/*
 * Holds the one advertising service in use and sends the start-up call and the adverts' Make
 * functions to it.
 */
#include "services/ads/MobileAds.h"

#include "services/ads/SandboxAds.h"

namespace services {
namespace {
// A function-local static is built at first use, so it is ready even for a call made during static
// initialisation.
std::shared_ptr<AdService>& Installed() {
  static std::shared_ptr<AdService> service;
  return service;
}
}  // namespace

void MobileAds::SetService(std::shared_ptr<AdService> service) { Installed() = std::move(service); }

std::shared_ptr<AdService> MobileAds::ServicePtr() {
  // Installing null therefore brings back a new sandbox at the next request.
  if (!Installed()) Installed() = std::make_shared<SandboxAds>();
  return Installed();
}

// The reference does not keep the service alive; hold ServicePtr() where SetService might replace
// it meanwhile.
AdService& MobileAds::Service() { return *ServicePtr(); }

void MobileAds::Initialize(AdService::InitCompletion onComplete) { Service().Initialize(std::move(onComplete)); }

std::shared_ptr<BannerView> BannerView::Make(const std::string& adUnitId, AdSize size, AdPosition position) {
  return MobileAds::Service().MakeBannerView(adUnitId, size, position);
}

std::shared_ptr<InterstitialAd> InterstitialAd::Make(const std::string& adUnitId) {
  return MobileAds::Service().MakeInterstitialAd(adUnitId);
}

std::shared_ptr<RewardedAd> RewardedAd::Make(const std::string& adUnitId) {
  return MobileAds::Service().MakeRewardedAd(adUnitId);
}

}  // namespace services
