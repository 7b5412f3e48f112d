/*
 * Drives one full-screen advert through load, show and end, leaving the concrete class to raise
 * the events. A load resolves on the main-thread queue after the latency, and a show hands the
 * overlay a set of callbacks that lead back to the Report hooks. Both keep the advert alive
 * through shared_from_this, so it must be owned by a std::shared_ptr before either starts.
 */
#include "services/ads/SandboxFullScreenAd.h"

#include "engine/runtime/MainThreadQueue.h"
#include "services/ads/SandboxAds.h"

namespace services {

using engine::MainThreadQueue;

SandboxFullScreenAd::SandboxFullScreenAd(std::weak_ptr<SandboxAds> sandbox, std::string adUnitId, AdFormat format)
    : sandbox_(std::move(sandbox)), adUnitId_(std::move(adUnitId)), format_(format) {}

void SandboxFullScreenAd::StartLoad() {
  auto sandbox = sandbox_.lock();
  if (destroyed_ || !sandbox) return;
  // Unlike a banner, an advert that was ready is given up as soon as a new load starts.
  loaded_ = false;
  uint64_t generation = ++loadGeneration_;
  bool filled = sandbox->RollFill(format_);
  auto self = shared_from_this();
  MainThreadQueue::PostAfterRealSeconds(sandbox->settings().latencySeconds,
                                        [self, generation, filled] { self->FinishLoad(generation, filled); });
}

void SandboxFullScreenAd::FinishLoad(uint64_t generation, bool filled) {
  // The generation is that of the load which queued this call; a later StartLoad or EndForGood has
  // raised the counter, so the old result is ignored.
  if (destroyed_ || generation != loadGeneration_) return;
  if (filled) {
    loaded_ = true;
    SandboxAds::TraceAd(format_, "loaded");
    ReportLoaded();
  } else {
    AdFailedToLoadEventArgs args;
    args.loadError = {3, "ufocat.sandbox", "No fill."};
    SandboxAds::TraceAd(format_, "failed_to_load");
    ReportFailedToLoad(args);
  }
}

void SandboxFullScreenAd::StartShow() {
  auto sandbox = sandbox_.lock();
  if (destroyed_ || !sandbox) return;
  auto self = shared_from_this();
  AdErrorEventArgs refusal;
  bool spoiled = false;
  // MayShow fills in the error to report and says whether the refusal also spoils the advert; a
  // spoiled one needs a new load before it can show.
  if (!sandbox->MayShow(loaded_, &refusal.adError, &spoiled)) {
    if (spoiled) loaded_ = false;
    // The refusal is queued rather than raised here, so the caller's handler does not run inside
    // its own Show call.
    MainThreadQueue::Post([self, refusal] {
      if (self->destroyed_) return;
      SandboxAds::TraceAd(self->format_, "failed_to_show");
      self->ReportFailedToShow(refusal);
    });
    return;
  }
  // The load is used up before the overlay takes over, so a second show needs another load.
  loaded_ = false;
  FullScreenListener listener;
  listener.onOpened = [self] {
    if (self->destroyed_) return;
    SandboxAds::TraceAd(self->format_, "opened");
    self->ReportOpened();
  };
  // For other formats onEarned stays unset.
  if (format_ == AdFormat::Rewarded) {
    listener.onEarned = [self] {
      if (self->destroyed_) return;
      SandboxAds::TraceAd(self->format_, "earned");
      self->ReportEarned();
    };
  }
  listener.onClosed = [self] {
    if (self->destroyed_) return;
    SandboxAds::TraceAd(self->format_, "closed");
    self->ReportClosed();
  };
  session_ = sandbox->overlay().BeginFullScreen(format_, sandbox->PlanFor(format_), std::move(listener));
}

void SandboxFullScreenAd::EndForGood() {
  if (destroyed_) return;
  // Set before the overlay is told to end, so a callback that still arrives finds the flag and
  // reports nothing.
  destroyed_ = true;
  ++loadGeneration_;
  if (auto sandbox = sandbox_.lock(); sandbox && session_) sandbox->overlay().EndSilently(session_);
}

}  // namespace services
