// The game's advert wrappers over the sandbox, as the game manager makes them at start-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"
#include "engine/runtime/Engine.h"
#include "game/ads/BannerAd.h"
#include "game/ads/InterstitalAd.h"
#include "game/ads/RewardedAd.h"
#include "game/core/GameManager.h"
#include "game/core/ReleaseManager.h"
#include "services/ads/MobileAds.h"
#include "services/ads/SandboxAds.h"

using namespace engine;

namespace {
// Runs the wrappers on virtual time and judges them by two records: log lines, split into errors
// and infos, and the in-memory trace that Count searches. A test calls Launch first, since there
// is no engine, sandbox or game manager before it, then steps time with Frame or Seconds.
class AdWrapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    // The listener captures this test object, so TearDown has to remove it before the object goes.
    // Every level other than Error lands in infos.
    logId = Log::AddListener([this](LogLevel level, const std::string& line) {
      (level == LogLevel::Error ? errors : infos).push_back(line);
    });
    Trace::OpenMemory();
  }
  void TearDown() override {
    // The engine goes first, while the service and the log listener are still in place.
    engine.reset();
    services::MobileAds::SetService(nullptr);
    Log::RemoveListener(logId);
  }
  // The first scene with the game manager; the sandbox set as given.
  void Launch(const std::string& settings) {
    // The sandbox is configured and installed before the first scene loads, because the game
    // manager made there starts the adverts up.
    sandbox = std::make_shared<services::SandboxAds>(1);
    sandbox->Configure(settings, "test");
    services::MobileAds::SetService(sandbox);
    engine = std::make_unique<Engine>(clock);
    engine->scenes().Register("First", [] { GameObject::Create("GameManager")->AddComponent<GameManager>(); });
    engine->scenes().Register("Other", [] { GameObject::Create("Other"); });
    engine->scenes().LoadScene("First");
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(1.0 / 60);
      engine->Frame();
    }
  }
  // Adding 0.5 rounds to the nearest whole frame, where the cast alone would lose one if the
  // product fell just short: 1.5 s gives 90 frames.
  void Seconds(double s) { Frame(static_cast<int>(s * 60 + 0.5)); }
  GameManager& gm() { return *GameManager::Instance(); }
  static int Count(const std::string& format, const std::string& event) {
    // Matches the three keys as one run of text, so a line counts only if it writes them side by
    // side in this order.
    std::string needle = "\"ev\":\"ad\",\"format\":\"" + format + "\",\"event\":\"" + event + "\"";
    int n = 0;
    for (auto& line : Trace::Lines()) n += line.find(needle) != std::string::npos;
    return n;
  }

  // Declared before the engine, which reads it by reference, so that it is destroyed after it.
  VirtualClock clock;
  std::unique_ptr<Engine> engine;
  std::shared_ptr<services::SandboxAds> sandbox;
  std::vector<std::string> errors, infos;
  int logId = 0;
};
}  // namespace

// Initialisation takes 1 s, so the state turns to Play well before it ends. The 1.5 s that follow
// cover the rest of the delay and the 0.1 s load.
TEST_F(AdWrapperTest, StartUpDuringPlayMakesTheBannerHidden) {
  Launch("init=delay:1000 latency=100");
  Frame(2);
  GameManager::gameState = GameState::Play;
  Seconds(1.5);
  ASSERT_TRUE(gm().IsAdmobInitalized());
  ASSERT_NE(gm().BannerAd(), nullptr);
  EXPECT_EQ(Count("banner", "hidden"), 1);
  EXPECT_FALSE(sandbox->overlay().State().bannerVisible);
  ASSERT_EQ(infos.empty(), false);
  EXPECT_NE(std::find(infos.begin(), infos.end(), "Admob Initialized InitializationStatus{sandbox: Ready}"),
            infos.end());
}

TEST_F(AdWrapperTest, AdvertsOffByEitherFlagLeaveOnlyTheRewardedWrapper) {
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which == 0 ? "player's flag" : "build's flag");
    // The framework has already run SetUp once, so each pass first tears that down; the calls stay
    // paired and each pass gets its own engine and sandbox.
    TearDown();
    SetUp();
    ReleaseManager::withAds = which != 1;
    Launch("init=delay:500 latency=100");
    Frame(2);
    if (which == 0) GameManager::gamePreferences->withAds = false;
    Seconds(1.0);
    EXPECT_TRUE(gm().IsAdmobInitalized());
    EXPECT_EQ(gm().BannerAd(), nullptr);
    EXPECT_EQ(gm().InterstitalAd(), nullptr);
    ASSERT_NE(gm().RewardedAd(), nullptr);
    EXPECT_TRUE(gm().RewardedAd()->isLoaded);
    ReleaseManager::withAds = true;
  }
}

TEST_F(AdWrapperTest, InterstitialShownClosedThenReloaded) {
  Launch("latency=100 player=watch length=1000");
  Seconds(0.5);
  InterstitalAd& ad = *gm().InterstitalAd();
  int closed = 0;
  ad.OnAdClosedDelegate([&](services::InterstitialAd&, const services::EventArgs&) { ++closed; });
  // Start-up loads no interstitial, so this load and the one after the close make the two counted
  // below.
  ad.LoadAd();
  Seconds(0.5);
  std::vector<bool> heard;
  EXPECT_TRUE(ad.ShowAd([&](bool loaded) { heard.push_back(loaded); }));
  EXPECT_EQ(heard, std::vector<bool>{true}) << "the callback runs within ShowAd";
  Seconds(1.5);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Count("interstitial", "loaded"), 2) << "the close starts the next load";
  // No advert loaded: false at once, and a new load.
  ad.interstitial.reset();
  heard.clear();
  EXPECT_FALSE(ad.ShowAd([&](bool loaded) { heard.push_back(loaded); }));
  EXPECT_EQ(heard, std::vector<bool>{false});
  Seconds(0.5);
  EXPECT_EQ(Count("interstitial", "loaded"), 3);
}

// No load is asked for here: the rewarded wrapper loads its first advert at start-up, and the
// close brings the second, which makes the two counted at the end.
TEST_F(AdWrapperTest, RewardedClosedBeforeTheRewardGrantsNothingAndReloads) {
  Launch("latency=100 player=close_early length=1000");
  Seconds(0.5);
  RewardedAd& ad = *gm().RewardedAd();
  ASSERT_TRUE(ad.isLoaded);
  int rewarded = 0, closed = 0;
  ad.OnRewardedDelegate([&](services::RewardedAd&, const services::Reward&) { ++rewarded; })
      .OnAdClosedDelegate([&] { ++closed; })
      .ShowAd([](bool) {});
  Seconds(1.5);
  EXPECT_EQ(rewarded, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_NE(std::find(infos.begin(), infos.end(), "HandleRewardedAdClosed event receivedEventArgs"), infos.end());
  EXPECT_EQ(Count("rewarded", "loaded"), 2);
  EXPECT_TRUE(ad.isLoaded);
}

// Each slot holds one callback. Both are filled twice before the show, so one reward and one close
// leave two entries; slots that added up would leave four.
TEST_F(AdWrapperTest, TheSecondFeatureReplacesEverySlotItFills) {
  Launch("latency=100 player=watch length=500");
  Seconds(0.5);
  RewardedAd& ad = *gm().RewardedAd();
  std::vector<std::string> heard;
  ad.OnRewardedDelegate([&](services::RewardedAd&, const services::Reward&) { heard.push_back("first reward"); })
      .OnAdClosedDelegate([&] { heard.push_back("first closed"); });
  ad.OnRewardedDelegate([&](services::RewardedAd&, const services::Reward&) { heard.push_back("second reward"); })
      .OnAdClosedDelegate([&] { heard.push_back("second closed"); })
      .ShowAd([](bool) {});
  Seconds(1.0);
  EXPECT_EQ(heard, (std::vector<std::string>{"second reward", "second closed"}));
}

// Every format tries a failed load again after 2, 4, 8 ... up to 60 s; a load that comes
// through starts the waits over.
TEST_F(AdWrapperTest, AFailedLoadIsTriedAgainAfterGrowingWaitsUntilOneComesThrough) {
  Launch("latency=100 fill=0");
  Frame(2);
  gm().InterstitalAd()->LoadAd();
  // Long enough for the eighth failure at 182.8 s and short of the ninth, due near 242.9 s after
  // another 60 s wait and a 0.1 s load.
  Seconds(185.0);
  struct Case {
    const char* format;
    const char* line;
  };
  for (const Case& c : {Case{"rewarded", "Loading the rewarded advert again in "},
                        Case{"interstitial", "Loading the interstitial advert again in "},
                        Case{"banner", "Loading the banner again in "}}) {
    std::vector<std::string> waits;
    for (auto& line : infos) {
      if (line.rfind(c.line, 0) == 0) waits.push_back(line.substr(std::string(c.line).size()));
    }
    // Failures at 0.1, 2.2, 6.3, 14.4, 30.5, 62.6, 122.7 and 182.8 s: a load takes 0.1 s.
    EXPECT_EQ(waits, (std::vector<std::string>{"2 s", "4 s", "8 s", "16 s", "32 s", "60 s", "60 s", "60 s"}))
        << c.format;
    EXPECT_EQ(Count(c.format, "failed_to_load"), 8) << c.format;
  }
  EXPECT_FALSE(gm().RewardedAd()->isLoaded);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].rfind("HandleRewardedAdFailedToLoad event received with message: ", 0), 0u) << errors[0];

  // The next retry finds a fill; a later failure waits the first wait again.
  sandbox->Configure("fill.rewarded=1", "test");
  // The retry set at 182.8 s runs at about 242.8 s; these 61 s take the clock from 185 s to 246 s,
  // past the retry and its load.
  Seconds(61.0);
  ASSERT_TRUE(gm().RewardedAd()->isLoaded);
  sandbox->Configure("fill.rewarded=0", "test");
  infos.clear();
  gm().RewardedAd()->SetupNewAd();
  // The failure comes after 0.1 s and its retry 2 s later, so the last log line is the one
  // announcing the wait. Had the successful load not started the waits over, it would say 60 s.
  Seconds(0.5);
  EXPECT_EQ(infos.back(), "Loading the rewarded advert again in 2 s");
}

// A new load in the meantime (a show without an advert, the shop's fresh load) drops the
// retry that was waiting, so retries never pile up.
TEST_F(AdWrapperTest, ALoadBegunDuringTheWaitDropsTheRetry) {
  Launch("latency=100 fill.rewarded=0");
  Seconds(0.5);
  EXPECT_EQ(Count("rewarded", "failed_to_load"), 1);
  sandbox->Configure("fill.rewarded=1", "test");
  gm().RewardedAd()->SetupARewardedAd();
  // The first failure, at 0.1 s, set a retry for about 2.1 s. Running on to 5.5 s passes that
  // moment, so a retry still alive would add a second loaded event.
  Seconds(5.0);
  EXPECT_TRUE(gm().RewardedAd()->isLoaded);
  EXPECT_EQ(Count("rewarded", "loaded"), 1) << "the dropped retry loads nothing more";
}

TEST_F(AdWrapperTest, AReportAfterItsSceneWasReplacedDoesNothingToTheGoneScene) {
  class Flagged : public Behaviour {
   public:
    bool giveReward = false;
  };
  Launch("latency=100 player=watch length=1000");
  engine->scenes().Register("Menu", [] { GameObject::Create("Menu")->AddComponent<Flagged>(); });
  auto op = engine->scenes().LoadSceneAsync("Menu");
  Seconds(0.5);
  ASSERT_TRUE(op->isDone);
  // A Ref empties when its object is destroyed, so the callback below tests it before writing; a
  // plain pointer would dangle once Other replaces the menu.
  Ref<Flagged> menu = FindObjectsOfType<Flagged>().front();
  int closedAfter = 0;
  gm().RewardedAd()
      ->OnRewardedDelegate([menu](services::RewardedAd&, const services::Reward&) {
        if (Flagged* m = menu.get()) m->giveReward = true;
      })
      .OnAdClosedDelegate([&closedAfter] { ++closedAfter; })
      .ShowAd([](bool) {});
  engine->scenes().LoadSceneAsync("Other");
  Seconds(2.0);
  EXPECT_FALSE(menu) << "the menu is gone";
  EXPECT_EQ(closedAfter, 1) << "the slot still runs after its scene has gone";
  // The reward was still earned, so the untouched menu is not down to a missing report.
  EXPECT_EQ(Count("rewarded", "earned"), 1);
}

TEST_F(AdWrapperTest, AnInterstitialThatFailsToShowEndsLikeAClose) {
  Launch("latency=100 fail_show=1");
  Seconds(0.5);
  InterstitalAd& ad = *gm().InterstitalAd();
  int closed = 0;
  ad.OnAdClosedDelegate([&](services::InterstitialAd&, const services::EventArgs&) { ++closed; });
  ad.LoadAd();
  Seconds(0.5);
  // True means that an advert was loaded, not that it appeared: the show then fails and the close
  // callback runs all the same.
  EXPECT_TRUE(ad.ShowAd([](bool) {}));
  Seconds(0.5);
  EXPECT_EQ(Count("interstitial", "failed_to_show"), 1);
  EXPECT_EQ(closed, 1) << "the restart waiting for the close goes ahead";
  EXPECT_EQ(Count("interstitial", "loaded"), 2) << "and the next advert loads";
}
