/*
 * Owns one banner view and passes its events on to the game's callbacks. RequestBanner makes the
 * view, starts the load and subscribes the handlers; showing and hiding do nothing until it has
 * run. Each handler logs the event and then calls its callback if one is set. A failed load also
 * books another attempt through retry, on the same view, as long as adverts are still wanted.
 */
#include "game/ads/BannerAd.h"

#include "engine/platform/Log.h"
#include "game/ads/AdsWanted.h"
#include "game/core/C.h"

// Returning early for an existing view keeps the handlers from being subscribed a second time. The
// wrapper must be owned by a shared_ptr, as AdBuilder makes it, because shared_from_this needs an
// owner.
BannerAd& BannerAd::RequestBanner(bool show) {
  if (bannerView) {
    bannerView->Show();
    return *this;
  }
  bannerView = services::BannerView::Make(C::BANNER_AD_UNIT_ID(), services::AdSize::SmartBanner(),
                                          services::AdPosition::Bottom);
  bannerView->LoadAd(services::AdRequest{});
  if (!show) bannerView->Hide();
  // The wrapper lives for the launch; the handlers still check it is there.
  std::weak_ptr<BannerAd> self = shared_from_this();
  // The handlers hold a weak pointer because the wrapper owns the view: a shared one would close a
  // cycle and keep both alive.
  bannerView->OnAdLoaded() += [self](services::BannerView& s, const services::EventArgs& a) {
    if (auto me = self.lock()) me->HandleOnAdLoaded(s, a);
  };
  bannerView->OnAdFailedToLoad() += [self](services::BannerView& s, const services::AdFailedToLoadEventArgs& a) {
    if (auto me = self.lock()) me->HandleOnAdFailedToLoad(s, a);
  };
  bannerView->OnAdOpened() += [self](services::BannerView& s, const services::EventArgs& a) {
    if (auto me = self.lock()) me->HandleOnAdOpened(s, a);
  };
  bannerView->OnAdClosed() += [self](services::BannerView& s, const services::EventArgs& a) {
    if (auto me = self.lock()) me->HandleOnAdClosed(s, a);
  };
  return *this;
}

void BannerAd::ShowBannerAd() {
  if (AdsWanted() && bannerView) bannerView->Show();
}

// Unlike showing, hiding does not ask AdsWanted, so a banner can still be taken down after the
// player turns adverts off.
void BannerAd::HideBannerAd() {
  if (bannerView) bannerView->Hide();
}

// Each of these setters replaces the earlier callback rather than adding to it, and returns the
// wrapper for chaining.
BannerAd& BannerAd::OnAdLoadetDelegate(OnAdLoaded _onAdLoadet) {
  onAdLoaded = std::move(_onAdLoadet);
  return *this;
}
BannerAd& BannerAd::OnAdClosedDelegate(OnAdClosed _onAdClosed) {
  onAdClosed = std::move(_onAdClosed);
  return *this;
}
BannerAd& BannerAd::OnFaildToLoadDelegate(OnFaildToLoad _onFaildToLoad) {
  onFaildToLoad = std::move(_onFaildToLoad);
  return *this;
}
BannerAd& BannerAd::OnAdOpenedDelegate(OnAdOpened _onAdOpened) {
  onAdOpened = std::move(_onAdOpened);
  return *this;
}

void BannerAd::HandleOnAdLoaded(services::BannerView& sender, const services::EventArgs& args) {
  engine::Log::Info("HandleAdLoaded event received");
  retry.Succeeded();
  if (onAdLoaded) onAdLoaded(sender, args);
}

void BannerAd::HandleOnAdFailedToLoad(services::BannerView& sender, const services::AdFailedToLoadEventArgs& args) {
  engine::Log::Info("HandleFailedToReceiveAd event received with message: " + args.loadError.message);
  if (onFaildToLoad) onFaildToLoad(sender, args);
  // The callback above hears of every failure, but only the current view's failure leads to
  // another load, and only while adverts are wanted.
  if (&sender != bannerView.get() || !AdsWanted()) return;
  std::weak_ptr<BannerAd> self = weak_from_this();
  int seconds = retry.Failed([self] {
    // Checked again because the wrapper, the view or the player's wish may have changed during the
    // wait.
    if (auto me = self.lock(); me && me->bannerView && AdsWanted()) me->bannerView->LoadAd(services::AdRequest{});
  });
  engine::Log::Info("Loading the banner again in " + std::to_string(seconds) + " s");
}

void BannerAd::HandleOnAdOpened(services::BannerView& sender, const services::EventArgs& args) {
  engine::Log::Info("HandleAdOpened event received");
  if (onAdOpened) onAdOpened(sender, args);
}

void BannerAd::HandleOnAdClosed(services::BannerView& sender, const services::EventArgs& args) {
  engine::Log::Info("HandleAdClosed event received");
  if (onAdClosed) onAdClosed(sender, args);
}
