/*
 * Follows full-screen adverts from Show() to their last report: the order of events, their virtual
 * times, refusals, and what Destroy() cuts off. Here the player setting ends an advert, either at
 * its full length or at half of it, without any clicks. The two loading helpers attach handlers
 * that write through Note() into events and times, so tests compare whole event lists and measure
 * the gaps between them. Reports never come within the Show() call, so each test steps frames
 * before it looks for them.
 */
#include <algorithm>
#include <map>

#include "tests/services/SandboxFixture.h"

using namespace services;

namespace {
// Every report of a full-screen advert, with the virtual time it came at.
class SandboxShow : public SandboxFixture {
 protected:
  // The list keeps every report, while the map keeps just the latest time for each text. A test
  // that repeats an event can therefore measure only its last occurrence.
  void Note(const std::string& what) {
    events.push_back(what);
    times[what] = clock.Now();
  }
  // Despite the name, the advert is loaded on return only if the latency lets the load finish
  // within one frame and it fills. The reward's type and amount go into the event text, so
  // comparing the list checks them too.
  std::shared_ptr<RewardedAd> LoadedRewarded() {
    auto ad = RewardedAd::Make("unit-r");
    ad->OnAdLoaded() += [this](RewardedAd&, const EventArgs&) { Note("loaded"); };
    ad->OnAdFailedToLoad() += [this](RewardedAd&, const AdFailedToLoadEventArgs&) { Note("failed_to_load"); };
    ad->OnAdOpening() += [this](RewardedAd&, const EventArgs&) { Note("opening"); };
    ad->OnAdFailedToShow() += [this](RewardedAd&, const AdErrorEventArgs& e) { Note("failed_to_show: " + e.adError.message); };
    ad->OnUserEarnedReward() += [this](RewardedAd&, const Reward& r) {
      Note("earned " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
    };
    ad->OnAdClosed() += [this](RewardedAd&, const EventArgs& e) { Note("closed " + e.TypeName()); };
    ad->LoadAd(AdRequest{});
    Frame();
    return ad;
  }
  // No handler for a failed load is attached here, so a load that does not fill leaves no event.
  std::shared_ptr<InterstitialAd> LoadedInterstitial() {
    auto ad = InterstitialAd::Make("unit-i");
    ad->OnAdLoaded() += [this](InterstitialAd&, const EventArgs&) { Note("loaded"); };
    ad->OnAdOpened() += [this](InterstitialAd&, const EventArgs&) { Note("opened"); };
    ad->OnAdFailedToShow() += [this](InterstitialAd&, const AdErrorEventArgs& e) {
      Note("failed_to_show: " + e.adError.message);
    };
    ad->OnAdClosed() += [this](InterstitialAd&, const EventArgs&) { Note("closed"); };
    ad->LoadAd(AdRequest{});
    Frame();
    return ad;
  }
  // A length of 3000 is 3 s: watch earns at 3 s and close_early closes at 1.5 s.
  void SetUp() override {
    SandboxFixture::SetUp();
    sandbox->Configure("latency=0 length=3000", "test");
  }

  std::vector<std::string> events;
  std::map<std::string, double> times;
};
}  // namespace

TEST_F(SandboxShow, WatchEarnsAtTheEndOfTheAdvertThenClosesAFrameLater) {
  auto ad = LoadedRewarded();
  double shownAt = clock.Now();
  ad->Show();
  EXPECT_EQ(events, std::vector<std::string>{"loaded"}) << "nothing within the call";
  RunFor(10.0);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "earned Reward 10", "closed EventArgs"}));
  EXPECT_NEAR(times["earned Reward 10"] - shownAt, 3.0, step);
  // The close has a frame of its own after the reward, so the gap is one step and only rounding is
  // allowed for.
  EXPECT_NEAR(times["closed EventArgs"] - times["earned Reward 10"], step, 1e-9);
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{"rewarded:loaded", "rewarded:opened", "rewarded:earned",
                                                  "rewarded:closed"}));
  EXPECT_FALSE(sandbox->overlay().FullScreenShowing());
}

TEST_F(SandboxShow, CloseEarlyClosesAtHalfTheLengthWithoutTheReward) {
  sandbox->Configure("player=close_early", "test");
  auto ad = LoadedRewarded();
  double shownAt = clock.Now();
  ad->Show();
  RunFor(10.0);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed EventArgs"}));
  // Half of the 3 s length is 1.5 s; the two steps of tolerance allow for frames not landing
  // exactly on it.
  EXPECT_NEAR(times["closed EventArgs"] - shownAt, 1.5, 2 * step);
}

// With no length, the end and the halfway point both fall at the start, so only the sequence can
// keep opening first and the close last.
TEST_F(SandboxShow, LengthZeroKeepsTheOrderOfEachPlayer) {
  for (const char* player : {"watch", "close_early"}) {
    SCOPED_TRACE(player);
    events.clear();
    sandbox->Configure(std::string("length=0 player=") + player, "test");
    auto ad = LoadedRewarded();
    ad->Show();
    Frame(5);
    if (std::string(player) == "watch") {
      EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "earned Reward 10", "closed EventArgs"}));
    } else {
      EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed EventArgs"}));
    }
  }
}

TEST_F(SandboxShow, InterstitialOpensAndClosesByThePlayerSetting) {
  struct Case {
    const char* player;
    double closedAfter;
  };
  for (Case c : {Case{"watch", 3.0}, Case{"close_early", 1.5}}) {
    SCOPED_TRACE(c.player);
    events.clear();
    sandbox->Configure(std::string("player=") + c.player, "test");
    auto ad = LoadedInterstitial();
    double shownAt = clock.Now();
    ad->Show();
    EXPECT_TRUE(sandbox->overlay().State().fullScreen);
    RunFor(6.0);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened", "closed"}));
    // Centred one step late because the close follows the due time by about a frame. For watch
    // this accepts from 3.0 s less one step to 3.0 s plus three steps.
    EXPECT_NEAR(times["closed"] - shownAt, c.closedAfter + step, 2 * step);
  }
}

TEST_F(SandboxShow, RefusedShowsReportFailedToShowAndNothingElse) {
  // Not loaded yet.
  sandbox->Configure("latency=1000", "test");
  // At a latency of 1 s the helper's single frame is too short, so this advert comes back still
  // loading.
  auto early = LoadedRewarded();
  early->Show();
  Frame();
  EXPECT_EQ(events, std::vector<std::string>{"failed_to_show: The ad is not ready."});
  EXPECT_EQ(AdEvents(), std::vector<std::string>{"rewarded:failed_to_show"});

  // fail_show=1 uses the advert up; fail_show=0 lets the next one show.
  events.clear();
  sandbox->Configure("latency=0 fail_show=1", "test");
  auto spoiled = LoadedInterstitial();
  spoiled->Show();
  // The advert is spent within the call, although its refusal is reported only at the next frame.
  EXPECT_FALSE(spoiled->IsLoaded());
  EXPECT_FALSE(sandbox->overlay().FullScreenShowing());
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "failed_to_show: The ad failed to show."}));

  events.clear();
  sandbox->Configure("fail_show=0", "test");
  auto fine = LoadedRewarded();
  fine->Show();
  RunFor(5.0);
  // Only the last event is compared, because the one-second load of the early advert also reports
  // during this run.
  EXPECT_EQ(events.back(), "closed EventArgs");
}

TEST_F(SandboxShow, OnlyOneFullScreenAdvertShowsAtATime) {
  auto first = LoadedInterstitial();
  auto second = LoadedRewarded();
  events.clear();
  first->Show();
  second->Show();
  EXPECT_TRUE(second->IsLoaded()) << "the refused advert stays loaded";
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "failed_to_show: Another full-screen ad is already showing."}));
  // Lets the 3 s interstitial end, after which the advert refused before can be shown without a
  // new load.
  RunFor(4.0);
  second->Show();
  RunFor(4.0);
  EXPECT_EQ(events.back(), "closed EventArgs");
}

TEST_F(SandboxShow, FailShowIsRolledUnderTheSeed) {
  auto failures = [this](uint64_t seed) {
    // With length=0 a show that succeeds is over within the three frames given to each round, so
    // the next is not refused for another advert still being up.
    MakeSandbox(seed, "latency=0 length=0 fail_show=0.5");
    std::string bits;
    for (int i = 0; i < 32; ++i) {
      events.clear();
      auto ad = LoadedInterstitial();
      ad->Show();
      Frame(3);
      // The first event is the load and the second the outcome of the show. The size test guards
      // the index, and rfind from position 0 checks for the prefix whatever message follows.
      bits += events.size() > 1 && events[1].rfind("failed_to_show", 0) == 0 ? '1' : '0';
    }
    return bits;
  };
  std::string a = failures(11);
  EXPECT_EQ(a, failures(11));
  EXPECT_NE(a.find('0'), std::string::npos);
  EXPECT_NE(a.find('1'), std::string::npos);
}

TEST_F(SandboxShow, ADroppedShowingAdvertStillReportsToTheEnd) {
  // Ending the statement releases the only pointer held here, so the running show has to keep the
  // object alive until the close is reported.
  LoadedRewarded()->Show();  // nothing keeps the object
  RunFor(5.0);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "earned Reward 10", "closed EventArgs"}));
}

TEST_F(SandboxShow, DestroyingAShowingInterstitialTakesItAwaySilently) {
  auto ad = LoadedInterstitial();
  ad->Show();
  // One frame lets the opened report out first; destroying the advert then stops the rest, and
  // even the close is not reported.
  Frame();
  ad->Destroy();
  EXPECT_FALSE(sandbox->overlay().FullScreenShowing());
  RunFor(5.0);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened"}));
}

TEST_F(SandboxShow, DestroyingAShowingRewardedAdvertTakesItAwayBeforeItsReward) {
  auto ad = LoadedRewarded();
  // The single frame below is far short of the 3 s at which the reward is due, so the destroyed
  // advert has not earned it.
  ad->Show();
  Frame();
  ad->Destroy();
  EXPECT_FALSE(sandbox->overlay().FullScreenShowing());
  RunFor(5.0);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening"}));
}

TEST_F(SandboxShow, AnAdvertDestroyedBeforeItsRefusalComesHearsNothingOfIt) {
  auto rewarded = LoadedRewarded();
  auto interstitial = LoadedInterstitial();
  // Set after both loads, as it concerns shows alone. Both refusals are then waiting for the next
  // frame when Destroy() drops them, from the trace as well as from the handlers.
  sandbox->Configure("fail_show=1", "test");
  rewarded->Show();
  interstitial->Show();
  rewarded->Destroy();
  interstitial->Destroy();
  RunFor(1.0);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "loaded"}));
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{"rewarded:loaded", "interstitial:loaded"}));
}

TEST_F(SandboxShow, SettingsChangedDuringAShowApplyToTheNextOne) {
  auto ad = LoadedRewarded();
  ad->Show();
  // Had these applied to the running advert, it would close at 5 s, half of 10 s, and without a
  // reward. It follows the values from its start instead, earning at 3 s and then closing.
  sandbox->Configure("player=close_early length=10000", "test");
  RunFor(5.0);
  EXPECT_EQ(events.back(), "closed EventArgs");
  EXPECT_NE(std::find(events.begin(), events.end(), "earned Reward 10"), events.end());
}
