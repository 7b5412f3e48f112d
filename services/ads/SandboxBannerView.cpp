/*
 * Simulates a banner: a load rolls for a fill, waits out the latency on the main-thread queue and
 * then raises loaded or failed, while OpenPage runs a page on the sandbox's overlay. The queued
 * work and the page callbacks hold a shared pointer to the view, so it must already be owned by a
 * std::shared_ptr when LoadAd or OpenPage runs. Destroy is final: it outdates a pending load and
 * mutes the page's callbacks.
 */
#include "services/ads/SandboxBannerView.h"

#include "engine/runtime/MainThreadQueue.h"
#include "services/ads/SandboxAds.h"

namespace services {

using engine::MainThreadQueue;

SandboxBannerView::SandboxBannerView(std::weak_ptr<SandboxAds> sandbox, std::string adUnitId, AdSize size,
                                     AdPosition position)
    : sandbox_(std::move(sandbox)), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

// The outcome is rolled now and carried through the wait. loaded_ is not cleared, so a strip that
// is already up stays up during a reload, even one that gets no fill.
void SandboxBannerView::LoadAd(const AdRequest&) {
  auto sandbox = sandbox_.lock();
  if (destroyed_ || !sandbox) return;
  uint64_t generation = ++loadGeneration_;
  bool filled = sandbox->RollFill(AdFormat::Banner);
  auto self = shared_from_this();
  MainThreadQueue::PostAfterRealSeconds(sandbox->settings().latencySeconds,
                                        [self, generation, filled] { self->FinishLoad(generation, filled); });
}

// After two quick loads the first carries generation 1 and the second 2; when the first comes due,
// 1 no longer matches and it ends without an event.
void SandboxBannerView::FinishLoad(uint64_t generation, bool filled) {
  // Only the latest load of a live view reports.
  if (destroyed_ || generation != loadGeneration_) return;
  if (filled) {
    loaded_ = true;
    SandboxAds::TraceAd(AdFormat::Banner, "loaded");
    OnAdLoaded().Raise(*this, EventArgs{});
  } else {
    AdFailedToLoadEventArgs args;
    args.loadError = {3, "ufocat.sandbox", "No fill."};
    SandboxAds::TraceAd(AdFormat::Banner, "failed_to_load");
    OnAdFailedToLoad().Raise(*this, args);
  }
}

void SandboxBannerView::Show() {
  if (destroyed_) return;
  visible_ = true;
  SandboxAds::TraceAd(AdFormat::Banner, "shown");
}

void SandboxBannerView::Hide() {
  if (destroyed_) return;
  visible_ = false;
  SandboxAds::TraceAd(AdFormat::Banner, "hidden");
}

void SandboxBannerView::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  ++loadGeneration_;
  // A session of 0 means no page was ever begun, so there is nothing to end.
  if (auto sandbox = sandbox_.lock(); sandbox && pageSession_) sandbox->overlay().EndSilently(pageSession_);
}

void SandboxBannerView::OpenPage() {
  auto sandbox = sandbox_.lock();
  // A click while a full-screen advert is up is dropped without an event.
  if (destroyed_ || !sandbox || sandbox->overlay().FullScreenShowing()) return;
  auto self = shared_from_this();
  FullScreenPlan plan;
  plan.interactive = true;
  FullScreenListener listener;
  listener.onOpened = [self] {
    if (self->destroyed_) return;
    SandboxAds::TraceAd(AdFormat::Banner, "opened");
    self->OnAdOpened().Raise(*self, EventArgs{});
  };
  listener.onClosed = [self] {
    if (self->destroyed_) return;
    SandboxAds::TraceAd(AdFormat::Banner, "closed");
    self->OnAdClosed().Raise(*self, EventArgs{});
  };
  pageSession_ = sandbox->overlay().BeginFullScreen(AdFormat::Banner, plan, std::move(listener));
}

}  // namespace services
