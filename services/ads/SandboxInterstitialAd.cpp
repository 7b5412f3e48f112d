/*
 * Joins the interstitial interface to the shared full-screen logic: public calls go down to the
 * base, and the base's Report hooks come back up as this interface's events. Each event passes
 * this advert as its sender.
 */
#include "services/ads/SandboxInterstitialAd.h"

namespace services {

// The format given here also picks the fill chance and the show plan, and keeps the base from
// setting an earned callback.
SandboxInterstitialAd::SandboxInterstitialAd(std::weak_ptr<SandboxAds> sandbox, std::string adUnitId)
    : SandboxFullScreenAd(std::move(sandbox), std::move(adUnitId), AdFormat::Interstitial) {}

void SandboxInterstitialAd::LoadAd(const AdRequest&) { StartLoad(); }

void SandboxInterstitialAd::Show() { StartShow(); }

void SandboxInterstitialAd::Destroy() { EndForGood(); }

void SandboxInterstitialAd::ReportLoaded() { OnAdLoaded().Raise(*this, EventArgs{}); }

void SandboxInterstitialAd::ReportFailedToLoad(const AdFailedToLoadEventArgs& args) {
  OnAdFailedToLoad().Raise(*this, args);
}

void SandboxInterstitialAd::ReportFailedToShow(const AdErrorEventArgs& args) { OnAdFailedToShow().Raise(*this, args); }

void SandboxInterstitialAd::ReportOpened() { OnAdOpened().Raise(*this, EventArgs{}); }

void SandboxInterstitialAd::ReportClosed() { OnAdClosed().Raise(*this, EventArgs{}); }

}  // namespace services
