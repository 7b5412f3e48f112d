/*
 * Runs the cycle of one rewarded advert at a time: load, show, close, load again. SetupNewAd
 * replaces the advert and routes its events to the Handle methods, which update the loaded flag
 * and pass the event on to the callback slots. A closed advert is replaced at once, while a failed
 * load or show goes through RetryLater, which comes back to SetupNewAd after a wait. ShowAd starts
 * a fresh load itself when nothing is ready.
 */
#include "game/ads/RewardedAd.h"

#include "engine/platform/Log.h"
#include "game/core/C.h"

RewardedAd& RewardedAd::SetupARewardedAd() {
  SetupNewAd();
  return *this;
}

void RewardedAd::SetupNewAd() {
  // The old advert is let go, not destroyed: its reports still reach the handlers.
  retry.LoadBegan();
  rewardedAd.reset();
  request.reset();
  rewardedAd = services::RewardedAd::Make(C::REWARDED_AD_UNIT_ID());
  request = services::AdRequest{};
  rewardedAd->LoadAd(*request);
  // The advert holds these handlers and this object holds the advert, so a strong pointer here
  // would be a cycle that keeps both alive. With a weak one, reports that come after the wrapper
  // is gone do nothing. shared_from_this throws unless a shared_ptr already owns the wrapper, so
  // this can't run from a constructor.
  std::weak_ptr<RewardedAd> self = shared_from_this();
  rewardedAd->OnAdLoaded() += [self](services::RewardedAd& s, const services::EventArgs& a) {
    if (auto me = self.lock()) me->HandleRewardedAdLoaded(s, a);
  };
  rewardedAd->OnAdFailedToLoad() += [self](services::RewardedAd& s, const services::AdFailedToLoadEventArgs& a) {
    if (auto me = self.lock()) me->HandleRewardedAdFailedToLoad(s, a);
  };
  rewardedAd->OnAdOpening() += [self](services::RewardedAd& s, const services::EventArgs& a) {
    if (auto me = self.lock()) me->HandleRewardedAdOpening(s, a);
  };
  rewardedAd->OnAdFailedToShow() += [self](services::RewardedAd& s, const services::AdErrorEventArgs& a) {
    if (auto me = self.lock()) me->HandleRewardedAdFailedToShow(s, a);
  };
  rewardedAd->OnUserEarnedReward() += [self](services::RewardedAd& s, const services::Reward& a) {
    if (auto me = self.lock()) me->HandleUserEarnedReward(s, a);
  };
  rewardedAd->OnAdClosed() += [self](services::RewardedAd& s, const services::EventArgs& a) {
    if (auto me = self.lock()) me->HandleRewardedAdClosed(s, a);
  };
}

void RewardedAd::ShowAd(OnShowAd _onShowAd) {
  onShowAd = _onShowAd;
  // The advert itself is asked, not the isLoaded flag, which merely follows the events.
  if (rewardedAd && rewardedAd->IsLoaded()) {
    rewardedAd->Show();
    if (onShowAd) onShowAd(true);
    return;
  }
  // The caller hears false before the new load starts. That load also drops a waiting retry, but
  // the failure count stays, so the next failure still waits longer.
  if (_onShowAd) _onShowAd(false);
  SetupNewAd();
}

RewardedAd& RewardedAd::OnAdOpenedDelegate(OnAdOpened _onAdOpened) {
  onAdOpened = std::move(_onAdOpened);
  return *this;
}
RewardedAd& RewardedAd::OnAdClosedDelegate(OnAdClosed _onAdClosed) {
  onAdClosed = std::move(_onAdClosed);
  return *this;
}
RewardedAd& RewardedAd::OnFaildToLoadDelegate(OnFaildToLoad _onFaildToLoad) {
  onFaildToLoad = std::move(_onFaildToLoad);
  return *this;
}
RewardedAd& RewardedAd::OnFaildToShowDelegate(OnFaildToShow _onFaildToShow) {
  onFaildToShow = std::move(_onFaildToShow);
  return *this;
}
RewardedAd& RewardedAd::OnRewardedDelegate(OnRewarded _onRewarded) {
  onRewarded = std::move(_onRewarded);
  return *this;
}
RewardedAd& RewardedAd::OnNewAdLoadedDelegate(OnNewAdLoaded _onNewAdLoaded) {
  onNewAdLoaded = std::move(_onNewAdLoaded);
  return *this;
}

void RewardedAd::HandleRewardedAdLoaded(services::RewardedAd&, const services::EventArgs&) {
  engine::Log::Info("HandleRewardedAdLoaded event received");
  // Clears the failure count, so a failed show after this load waits 2 seconds again.
  retry.Succeeded();
  isLoaded = true;
  if (onNewAdLoaded) onNewAdLoaded();
}

void RewardedAd::HandleRewardedAdFailedToLoad(services::RewardedAd& sender,
                                              const services::AdFailedToLoadEventArgs& args) {
  engine::Log::Error("HandleRewardedAdFailedToLoad event received with message: " + args.loadError.message);
  isLoaded = false;
  if (onFaildToLoad) onFaildToLoad(sender, args);
  // A dropped advert's failure leaves the current load alone.
  if (&sender == rewardedAd.get()) RetryLater();
}

// The retry holds the wrapper weakly, so a long wait doesn't keep it alive. Failed loads and
// failed shows share one count and so one series of waits.
void RewardedAd::RetryLater() {
  std::weak_ptr<RewardedAd> self = weak_from_this();
  int seconds = retry.Failed([self] {
    if (auto me = self.lock()) me->SetupNewAd();
  });
  engine::Log::Info("Loading the rewarded advert again in " + std::to_string(seconds) + " s");
}

void RewardedAd::HandleRewardedAdOpening(services::RewardedAd&, const services::EventArgs&) {
  engine::Log::Info("HandleRewardedAdOpening event received");
  // The callback runs before the flag drops, so it still sees the old isLoaded.
  if (onAdOpened) onAdOpened();
  isLoaded = false;
}

void RewardedAd::HandleRewardedAdFailedToShow(services::RewardedAd& sender, const services::AdErrorEventArgs& args) {
  engine::Log::Error("HandleRewardedAdFailedToShow event received with message: " + args.adError.message);
  if (onFaildToShow) onFaildToShow(sender, args);
  isLoaded = false;
  // The advert that failed to show is of no more use: a fresh one comes after the wait.
  if (&sender == rewardedAd.get()) RetryLater();
}

void RewardedAd::HandleUserEarnedReward(services::RewardedAd& sender, const services::Reward& args) {
  isLoaded = false;
  if (onRewarded) onRewarded(sender, args);
}

void RewardedAd::HandleRewardedAdClosed(services::RewardedAd&, const services::EventArgs& args) {
  // The reload lets go of the closed advert while its report is still being delivered.
  std::shared_ptr<services::RewardedAd> keep = rewardedAd;
  engine::Log::Info("HandleRewardedAdClosed event received" + args.TypeName());
  // The callback comes before the reload, so during it rewardedAd still points to the old advert
  // unless the callback replaces it.
  if (onAdClosed) onAdClosed();
  isLoaded = false;
  SetupNewAd();
}
