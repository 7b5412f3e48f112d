
/*
 * Checks how advert loads end: which formats fill, when the reports come, in what order, and what
 * happens to objects that are dropped, reloaded or destroyed meanwhile. Most tests start loads
 * through MakeAndLoad(), which hangs logging handlers on the advert before loading it, then step
 * virtual time and compare the log. Settings are read when a load starts, so a test changes them
 * between loads to tell the loads apart. The last tests use seeded sandboxes to check that the
 * fill rolls repeat and stay separate.
 */
#include "engine/runtime/Random.h"
#include "tests/services/SandboxFixture.h"

using namespace services;

namespace {
// The log is captured by reference and must outlive every report that can still come; the tag is
// copied, so a temporary will do. The same pointer is returned so that making and watching fit in
// one expression.
template <class T>
std::shared_ptr<T> Watched(std::shared_ptr<T> ad, std::vector<std::string>& log, const std::string& tag) {
  ad->OnAdLoaded() += [&log, tag](T&, const EventArgs&) { log.push_back(tag + " loaded"); };
  ad->OnAdFailedToLoad() += [&log, tag](T&, const AdFailedToLoadEventArgs& e) {
    log.push_back(tag + " failed: " + e.loadError.message);
  };
  return ad;
}

// Makes an advert of the format, watches its load reports and starts a load.
std::shared_ptr<void> MakeAndLoad(AdFormat format, std::vector<std::string>& log, const std::string& tag) {
  // Each advert type is returned as shared_ptr<void>, which still destroys the object by its real
  // type. A caller needing the type back must cast to the one that belongs to the format it
  // passed.
  switch (format) {
    case AdFormat::Banner: {
      auto ad = Watched(BannerView::Make("unit-b", AdSize::SmartBanner(), AdPosition::Bottom), log, tag);
      ad->LoadAd(AdRequest{});
      return ad;
    }
    case AdFormat::Interstitial: {
      auto ad = Watched(InterstitialAd::Make("unit-i"), log, tag);
      ad->LoadAd(AdRequest{});
      return ad;
    }
    case AdFormat::Rewarded: {
      auto ad = Watched(RewardedAd::Make("unit-r"), log, tag);
      ad->LoadAd(AdRequest{});
      return ad;
    }
  }
  return nullptr;
}

// The order matches the filled array in the fill test, which is read with the same index.
const AdFormat kFormats[] = {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded};

class SandboxLoad : public SandboxFixture {};
}  // namespace

TEST_F(SandboxLoad, FillDecidesEachFormatAndTheTraceTellsIt) {
  struct Case {
    const char* settings;
    bool filled[3];  // banner, interstitial, rewarded
  };
  const Case cases[] = {
      {"fill=1", {true, true, true}},
      {"fill=0", {false, false, false}},
      {"fill=1 fill.rewarded=0", {true, true, false}},
      {"fill=0 fill.banner=1", {true, false, false}},
      {"fill.interstitial=0", {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    // A new sandbox for each case keeps one case's fill values out of the next. The last case
    // names only the interstitial and so relies on the other formats filling by default.
    MakeSandbox(0, std::string("latency=0 ") + c.settings);
    engine::Trace::ClearLines();
    std::vector<std::string> log;
    std::vector<std::shared_ptr<void>> keep;
    for (AdFormat f : kFormats) keep.push_back(MakeAndLoad(f, log, AdFormatName(f)));
    EXPECT_TRUE(log.empty()) << "never within the call";
    Frame();
    std::vector<std::string> want, wantTrace;
    // All three loads fall due at the same frame, so the wanted lines stand in the order the loads
    // were started.
    for (int i = 0; i < 3; ++i) {
      std::string name = AdFormatName(kFormats[i]);
      want.push_back(name + (c.filled[i] ? " loaded" : " failed: No fill."));
      wantTrace.push_back(name + (c.filled[i] ? ":loaded" : ":failed_to_load"));
    }
    EXPECT_EQ(log, want);
    EXPECT_EQ(AdEvents(), wantTrace);
  }
}

TEST_F(SandboxLoad, IsLoadedFollowsTheReportAndAShowUsesTheAdvertUp) {
  sandbox->Configure("latency=300", "test");
  auto interstitial = InterstitialAd::Make("unit-i");
  auto rewarded = RewardedAd::Make("unit-r");
  interstitial->LoadAd(AdRequest{});
  rewarded->LoadAd(AdRequest{});
  // The loads are due at 0.3 s: this stops at 0.28 s, and the next run reaches 0.33 s.
  RunFor(0.28);
  EXPECT_FALSE(interstitial->IsLoaded());
  EXPECT_FALSE(rewarded->IsLoaded());
  RunFor(0.05);
  EXPECT_TRUE(interstitial->IsLoaded());
  EXPECT_TRUE(rewarded->IsLoaded());
  interstitial->Show();
  EXPECT_FALSE(interstitial->IsLoaded());
  // Gives the interstitial time to finish. While it was up, the rewarded show would be refused,
  // and a refused advert stays loaded.
  RunFor(10.0);
  rewarded->Show();
  EXPECT_FALSE(rewarded->IsLoaded());
}

TEST_F(SandboxLoad, LatencyIsReadAtEachLoadSoALaterShortLoadReportsFirst) {
  std::vector<std::string> log;
  sandbox->Configure("latency=1000", "test");
  auto slow = MakeAndLoad(AdFormat::Rewarded, log, "slow");
  sandbox->Configure("latency=200", "test");
  auto quick = MakeAndLoad(AdFormat::Rewarded, log, "quick");
  auto sameTime = MakeAndLoad(AdFormat::Interstitial, log, "second-quick");
  // The quick loads are due at 0.2 s and the slow one at 1.0 s. The checks fall at 0.15, 0.25,
  // 0.85 and 1.05 s, so each due time is bracketed.
  RunFor(0.15);
  EXPECT_TRUE(log.empty());
  RunFor(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"quick loaded", "second-quick loaded"})) << "equal times keep the order of the loads";
  RunFor(0.6);
  EXPECT_EQ(log.size(), 2u);
  RunFor(0.2);
  EXPECT_EQ(log.back(), "slow loaded");
}

TEST_F(SandboxLoad, DroppedObjectsStillReportToTheirHandlers) {
  sandbox->Configure("latency=500 fill.banner=0", "test");
  std::vector<std::string> log;
  // The returned pointer dies at once, so the pending load has to keep alive whatever its report
  // needs. The banner's fill of 0 covers the failure report as well.
  for (AdFormat f : kFormats) MakeAndLoad(f, log, AdFormatName(f));  // nothing keeps them
  RunFor(0.6);
  EXPECT_EQ(log, (std::vector<std::string>{"banner failed: No fill.", "interstitial loaded", "rewarded loaded"}));
}

TEST_F(SandboxLoad, EveryHandlerRunsInTheOrderAttachedWithTheObjectAsSender) {
  auto ad = RewardedAd::Make("unit-r");
  std::vector<int> order;
  RewardedAd* sender = nullptr;
  ad->OnAdLoaded() += [&](RewardedAd& s, const EventArgs&) {
    order.push_back(1);
    sender = &s;
    // One attached now waits for the next report.
    s.OnAdLoaded() += [&](RewardedAd&, const EventArgs&) { order.push_back(3); };
  };
  ad->OnAdLoaded() += [&](RewardedAd&, const EventArgs&) { order.push_back(2); };
  ad->LoadAd(AdRequest{});
  RunFor(1.0);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(sender, ad.get());
  ad->LoadAd(AdRequest{});
  RunFor(1.0);
  // The first report attached handler 3 too late to run it, so it joins on the second. That second
  // report attaches another copy, which would be heard only on a third.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2, 3}));
}

TEST_F(SandboxLoad, ANewLoadOfTheSameObjectReplacesTheEarlierOne) {
  std::vector<std::string> log;
  sandbox->Configure("latency=500", "test");
  auto ad = std::static_pointer_cast<InterstitialAd>(MakeAndLoad(AdFormat::Interstitial, log, "i"));
  // The first load was due at 0.5 s and would have filled. The second starts at 0.25 s with fill=0
  // and is due at 0.75 s, so a single failure line shows that the first was given up.
  RunFor(0.25);
  sandbox->Configure("fill=0", "test");
  ad->LoadAd(AdRequest{});
  RunFor(2.0);
  EXPECT_EQ(log, (std::vector<std::string>{"i failed: No fill."}));
  EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(SandboxLoad, DestroyedObjectsReportNothingMore) {
  std::vector<std::string> log;
  auto banner = std::static_pointer_cast<BannerView>(MakeAndLoad(AdFormat::Banner, log, "b"));
  auto interstitial = std::static_pointer_cast<InterstitialAd>(MakeAndLoad(AdFormat::Interstitial, log, "i"));
  banner->Destroy();
  interstitial->Destroy();
  // Destroy() is final: besides silencing the pending load, it makes a later LoadAd() do nothing.
  interstitial->LoadAd(AdRequest{});
  RunFor(2.0);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(interstitial->IsLoaded());
  EXPECT_TRUE(AdEvents().empty());
}

TEST_F(SandboxLoad, ADestroyedRewardedAdvertReportsNothingMoreEither) {
  std::vector<std::string> log;
  auto rewarded = std::static_pointer_cast<RewardedAd>(MakeAndLoad(AdFormat::Rewarded, log, "r"));
  rewarded->Destroy();
  rewarded->LoadAd(AdRequest{});
  RunFor(2.0);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(rewarded->IsLoaded());
  EXPECT_TRUE(AdEvents().empty());
}

TEST_F(SandboxLoad, OutcomesRepeatUnderASeedAndLeaveTheGamesRandomAlone) {
  // The outcomes of 64 rewarded loads under fill=0.5, as a bit string.
  auto outcomes = [this](uint64_t seed) {
    // Rebuilding the sandbox restarts its rolls from the seed, which is what makes two calls with
    // one seed comparable.
    MakeSandbox(seed, "fill=0.5 latency=0");
    std::vector<std::string> log;
    std::string bits;
    for (int i = 0; i < 64; ++i) {
      log.clear();
      auto ad = MakeAndLoad(AdFormat::Rewarded, log, "r");
      Frame();
      // Only a log of exactly one loaded line counts as 1; a failure, a missing report or a
      // doubled one gives 0.
      bits += log == std::vector<std::string>{"r loaded"} ? '1' : '0';
    }
    return bits;
  };
  // Notes the first value after seed 42, then seeds again. If the loads below drew from this
  // generator, the next value would differ.
  engine::Random::InitState(42);
  float gameFirst = engine::Random::Value01();
  engine::Random::InitState(42);

  std::string a = outcomes(7);
  EXPECT_EQ(a, outcomes(7));
  EXPECT_NE(a, outcomes(8));
  // A string of a single repeated outcome would pass the repeat check without any rolling, so both
  // outcomes must occur.
  EXPECT_NE(a.find('0'), std::string::npos);
  EXPECT_NE(a.find('1'), std::string::npos);
  EXPECT_EQ(engine::Random::Value01(), gameFirst) << "the sandbox drew from the game's generator";
}

TEST_F(SandboxLoad, OneFormatsRollsLeaveTheOthersOutcomesAlone) {
  auto rewardedOutcomes = [this](int bannerLoadsFirst) {
    MakeSandbox(3, "fill=0.5 latency=0");
    std::vector<std::string> log;
    // With one generator shared by the formats, five banner rolls would shift the rewarded
    // sequence by five places and the two strings would be expected to differ.
    for (int i = 0; i < bannerLoadsFirst; ++i) MakeAndLoad(AdFormat::Banner, log, "b");
    Frame();
    std::string bits;
    for (int i = 0; i < 32; ++i) {
      log.clear();
      MakeAndLoad(AdFormat::Rewarded, log, "r");
      Frame();
      bits += log == std::vector<std::string>{"r loaded"} ? '1' : '0';
    }
    return bits;
  };
  EXPECT_EQ(rewardedOutcomes(0), rewardedOutcomes(5));
}
