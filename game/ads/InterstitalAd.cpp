/*
 * Keeps one full-screen advert loaded ahead of need and replaces it after use. LoadAd discards the
 * current advert, makes a new one and wires its events before starting the load. ShowAd shows it
 * if it is loaded; otherwise it starts a fresh load for a later call. Closing or failing to show
 * leads back to LoadAd, and a failed load does so after the wait that retry gives, so the cycle
 * keeps itself going.
 */
#include "game/ads/InterstitalAd.h"

#include "engine/platform/Log.h"
#include "game/ads/AdsWanted.h"
#include "game/core/C.h"

// Each load makes a new advert object, so the handlers must be subscribed anew each time. They are
// attached before the load starts, so that no report of it can be missed.
void InterstitalAd::LoadAd() {
  retry.LoadBegan();
  if (interstitial) interstitial->Destroy();
  interstitial = services::InterstitialAd::Make(C::INTERSTITIAL_AD_UNIT_ID());
  std::weak_ptr<InterstitalAd> self = shared_from_this();
  interstitial->OnAdLoaded() += [self](services::InterstitialAd& s, const services::EventArgs& a) {
    if (auto me = self.lock()) me->HandleOnAdLoaded(s, a);
  };
  interstitial->OnAdFailedToLoad() += [self](services::InterstitialAd& s,
                                             const services::AdFailedToLoadEventArgs& a) {
    if (auto me = self.lock()) me->HandleOnAdFailedToLoad(s, a);
  };
  interstitial->OnAdOpened() += [self](services::InterstitialAd& s, const services::EventArgs& a) {
    if (auto me = self.lock()) me->HandleOnAdOpened(s, a);
  };
  interstitial->OnAdClosed() += [self](services::InterstitialAd& s, const services::EventArgs& a) {
    if (auto me = self.lock()) me->HandleOnAdClosed(s, a);
  };
  // An advert that fails to show is over as surely as a closed one: without this the game would
  // wait for ever for a close that never comes.
  interstitial->OnAdFailedToShow() += [self](services::InterstitialAd& s, const services::AdErrorEventArgs&) {
    if (auto me = self.lock()) me->HandleOnAdClosed(s, services::EventArgs{});
  };
  interstitial->LoadAd(services::AdRequest{});
}

// The callback hears whether an advert was put up, not whether one finished loading or was watched
// to the end; the close is reported through onAdClosed. With nothing loaded it gets false at once,
// and the load begun here can only serve a later call.
bool InterstitalAd::ShowAd(OnAdLoaded _onAdLoaded) {
  onAdLoaded = _onAdLoaded;
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
    if (onAdLoaded) onAdLoaded(true);
    return true;
  }
  if (_onAdLoaded) _onAdLoaded(false);
  LoadAd();
  return false;
}

void InterstitalAd::DestroyInterstitial() {
  if (interstitial) interstitial->Destroy();
}

InterstitalAd& InterstitalAd::OnAdClosedDelegate(OnAdClosed _onAdClosed) {
  onAdClosed = std::move(_onAdClosed);
  return *this;
}
InterstitalAd& InterstitalAd::OnFaildToLoadDelegate(OnFaildToLoad _onFaildToLoad) {
  onFaildToLoad = std::move(_onFaildToLoad);
  return *this;
}
InterstitalAd& InterstitalAd::OnAdOpenedDelegate(OnAdOpened _onAdOpened) {
  onAdOpened = std::move(_onAdOpened);
  return *this;
}

void InterstitalAd::HandleOnAdLoaded(services::InterstitialAd&, const services::EventArgs&) { retry.Succeeded(); }

void InterstitalAd::HandleOnAdFailedToLoad(services::InterstitialAd& sender,
                                           const services::AdFailedToLoadEventArgs& args) {
  if (onFaildToLoad) onFaildToLoad(sender, args);
  // LoadAd may have replaced the advert since this load began; a late failure from the old one
  // must not start another load over the new one.
  if (&sender != interstitial.get() || !AdsWanted()) return;
  std::weak_ptr<InterstitalAd> self = weak_from_this();
  int seconds = retry.Failed([self] {
    // The wish is asked again after the wait. This goes through LoadAd, so the retry uses a new
    // advert object, where the banner reloads its existing view.
    if (auto me = self.lock(); me && AdsWanted()) me->LoadAd();
  });
  engine::Log::Info("Loading the interstitial advert again in " + std::to_string(seconds) + " s");
}

void InterstitalAd::HandleOnAdOpened(services::InterstitialAd& sender, const services::EventArgs& args) {
  if (onAdOpened) onAdOpened(sender, args);
}

// Reached both by a real close and by a failure to show, so onAdClosed can run for an advert that
// never appeared.
void InterstitalAd::HandleOnAdClosed(services::InterstitialAd& sender, const services::EventArgs& args) {
  // The reload drops the closed advert while its report is still being delivered.
  std::shared_ptr<services::InterstitialAd> keep = interstitial;
  // The game hears of the close before the replacement load begins.
  if (onAdClosed) onAdClosed(sender, args);
  LoadAd();
}
