#include "services/ads/SandboxInterstitialAd.h"

#include "engine/runtime/MainThreadQueue.h"
#include "services/ads/SandboxAds.h"

namespace services {

using engine::MainThreadQueue;

SandboxInterstitialAd::SandboxInterstitialAd(std::weak_ptr<SandboxAds> sandbox, std::string adUnitId)
    : sandbox_(std::move(sandbox)), adUnitId_(std::move(adUnitId)) {}

void SandboxInterstitialAd::LoadAd(const AdRequest&) {
  auto sandbox = sandbox_.lock();
  if (destroyed_ || !sandbox) return;
  loaded_ = false;
  uint64_t generation = ++loadGeneration_;
  bool filled = sandbox->RollFill(AdFormat::Interstitial);
  auto self = shared_from_this();
  MainThreadQueue::PostAfterRealSeconds(sandbox->settings().latencySeconds,
                                        [self, generation, filled] { self->FinishLoad(generation, filled); });
}

void SandboxInterstitialAd::FinishLoad(uint64_t generation, bool filled) {
  if (destroyed_ || generation != loadGeneration_) return;
  if (filled) {
    loaded_ = true;
    SandboxAds::TraceAd(AdFormat::Interstitial, "loaded");
    OnAdLoaded().Raise(*this, EventArgs{});
  } else {
    AdFailedToLoadEventArgs args;
    args.loadError = {3, "ufocat.sandbox", "No fill."};
    SandboxAds::TraceAd(AdFormat::Interstitial, "failed_to_load");
    OnAdFailedToLoad().Raise(*this, args);
  }
}

void SandboxInterstitialAd::Show() {
  auto sandbox = sandbox_.lock();
  if (destroyed_ || !sandbox) return;
  auto self = shared_from_this();
  AdErrorEventArgs refusal;
  bool spoiled = false;
  if (!sandbox->MayShow(loaded_, &refusal.adError, &spoiled)) {
    if (spoiled) loaded_ = false;
    MainThreadQueue::Post([self, refusal] {
      if (self->destroyed_) return;
      SandboxAds::TraceAd(AdFormat::Interstitial, "failed_to_show");
      self->OnAdFailedToShow().Raise(*self, refusal);
    });
    return;
  }
  loaded_ = false;
  FullScreenListener listener;
  listener.onOpened = [self] {
    if (self->destroyed_) return;
    SandboxAds::TraceAd(AdFormat::Interstitial, "opened");
    self->OnAdOpened().Raise(*self, EventArgs{});
  };
  listener.onClosed = [self] {
    if (self->destroyed_) return;
    SandboxAds::TraceAd(AdFormat::Interstitial, "closed");
    self->OnAdClosed().Raise(*self, EventArgs{});
  };
  session_ = sandbox->overlay().BeginFullScreen(AdFormat::Interstitial, sandbox->PlanFor(AdFormat::Interstitial),
                                                std::move(listener));
}

void SandboxInterstitialAd::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  ++loadGeneration_;
  // A destroyed advert leaves the screen at once and reports nothing more.
  if (auto sandbox = sandbox_.lock(); sandbox && session_) sandbox->overlay().EndSilently(session_);
}

}  // namespace services
