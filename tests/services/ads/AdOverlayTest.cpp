/*
 * Checks the on-screen side of the sandbox's adverts by acting as the person at the screen: it
 * loads an advert, shows it, steps virtual time and clicks at pixel positions. What the overlay
 * reports in State() changes within the call, while handlers hear of it at a later frame, so the
 * places of the Frame() and RunFor() calls are part of what is tested. The fixture runs the
 * sandbox in interactive mode, where a full-screen advert stays up until the close button or
 * Back() ends it. Handlers append to the shared events list, which gives the tests the order of
 * reports.
 */
#include "engine/base/Screen.h"
#include "tests/services/SandboxFixture.h"

using namespace services;

namespace {
class AdOverlayTest : public SandboxFixture {
 protected:
  // The base set-up comes first, before the sandbox is adjusted. A length of 2000 gives a
  // two-second countdown, and latency=0 lets a load report at the next frame. The close_early
  // player would close an advert at half its length, here 1 s, so an advert still up after that
  // shows the setting has no effect in interactive mode.
  void SetUp() override {
    SandboxFixture::SetUp();
    engine::Screen::SetSize(540, 960);
    sandbox->SetInteractive(true);
    sandbox->Configure("latency=0 length=2000 player=close_early", "test");  // player= is for headless only
  }
  // The handlers go on before LoadAd() so that no report is missed. One frame is enough for the
  // load only because SetUp() sets latency=0. The lambdas capture the fixture and not the advert,
  // so they do not keep it alive.
  std::shared_ptr<RewardedAd> LoadedRewarded() {
    auto ad = RewardedAd::Make("unit-r");
    ad->OnUserEarnedReward() += [this](RewardedAd&, const Reward&) { events.push_back("earned"); };
    ad->OnAdClosed() += [this](RewardedAd&, const EventArgs&) { events.push_back("closed"); };
    ad->LoadAd(AdRequest{});
    Frame();
    return ad;
  }
  // Clicks the middle of the button's rectangle as the overlay gives it at that moment. Visibility
  // is not looked at, which lets a test click the spot before the button appears.
  void ClickClose() {
    PixelRect r = sandbox->overlay().State().closeButton;
    sandbox->overlay().Click(r.x + r.width / 2.0, r.y + r.height / 2.0);
  }
  std::vector<std::string> events;
};
}  // namespace

TEST_F(AdOverlayTest, RewardedCountsDownThenGrantsAndWaitsForTheCloseButton) {
  auto ad = LoadedRewarded();
  ad->Show();
  AdOverlayState s = sandbox->overlay().State();
  EXPECT_TRUE(s.fullScreen);
  EXPECT_EQ(s.format, AdFormat::Rewarded);
  EXPECT_EQ(s.title, "Test advert");
  EXPECT_NEAR(s.secondsLeft, 2.0, 1e-9);
  EXPECT_FALSE(s.closeButtonVisible);

  RunFor(1.0);
  EXPECT_NEAR(sandbox->overlay().State().secondsLeft, 1.0, step);
  ClickClose();  // no button yet: the click is taken and does nothing
  EXPECT_TRUE(sandbox->overlay().FullScreenShowing());

  // 1.0 s plus 1.05 s is 2.05 s, just past the two-second end, so the reward has come and the
  // count stands at exactly zero.
  RunFor(1.05);
  s = sandbox->overlay().State();
  EXPECT_EQ(events, std::vector<std::string>{"earned"});
  EXPECT_TRUE(s.closeButtonVisible);
  EXPECT_EQ(s.secondsLeft, 0.0);
  RunFor(30.0);
  EXPECT_TRUE(sandbox->overlay().FullScreenShowing()) << "on the desktop only the player closes it";

  ClickClose();
  EXPECT_FALSE(sandbox->overlay().State().fullScreen) << "gone at once";
  EXPECT_EQ(events, std::vector<std::string>{"earned"}) << "the report comes at the next frame";
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"earned", "closed"}));
}

TEST_F(AdOverlayTest, BackClosesBeforeTheCountdownEndsAndThereIsNoReward) {
  auto ad = LoadedRewarded();
  ad->Show();
  RunFor(1.0);
  EXPECT_TRUE(sandbox->overlay().Back());
  // Runs well past the end of the countdown, so that a reward still pending from the closed advert
  // would turn up in events.
  RunFor(5.0);
  EXPECT_EQ(events, std::vector<std::string>{"closed"});
  EXPECT_FALSE(sandbox->overlay().Back()) << "nothing left to close";
}

TEST_F(AdOverlayTest, AFullScreenAdvertTakesEveryClickTheScreenWouldGet) {
  auto ad = LoadedRewarded();
  // Before the show the overlay leaves the click alone and returns false; afterwards the same
  // point is taken.
  EXPECT_FALSE(sandbox->overlay().Click(270, 480));
  ad->Show();
  EXPECT_TRUE(sandbox->overlay().Click(270, 480));
  // After 3 s the two-second countdown is over and the close button is out, so the click at the
  // bottom left corner proves that a miss is swallowed without closing.
  RunFor(3.0);
  EXPECT_TRUE(sandbox->overlay().Click(10, 10));
  EXPECT_TRUE(sandbox->overlay().FullScreenShowing()) << "only the close button closes";
}

TEST_F(AdOverlayTest, TheCloseButtonSitsInTheTopRightCorner) {
  // The pointer is a temporary, gone after this statement, yet the overlay still has the advert's
  // button to report.
  LoadedRewarded()->Show();
  PixelRect r = sandbox->overlay().State().closeButton;
  EXPECT_GT(r.width, 0);
  EXPECT_EQ(r.width, r.height);
  EXPECT_LE(r.x + r.width, 540);
  EXPECT_LE(r.y + r.height, 960);
  // 270 and 480 are half of the 540 by 960 screen, so the button's left and lower edges both lie
  // beyond the middle.
  EXPECT_GT(r.x, 270);
  EXPECT_GT(r.y, 480) << "origin at the bottom left: the top is high y";
}

TEST_F(AdOverlayTest, BannerStripShowsWhileLoadedAndShown) {
  auto view = BannerView::Make("unit-b", AdSize::SmartBanner(), AdPosition::Bottom);
  EXPECT_FALSE(sandbox->overlay().State().bannerVisible);
  view->LoadAd(AdRequest{});
  EXPECT_FALSE(sandbox->overlay().State().bannerVisible) << "nothing to show before the load";
  Frame();
  AdOverlayState s = sandbox->overlay().State();
  EXPECT_TRUE(s.bannerVisible);
  // With the origin at the bottom left, y = 0 puts the strip on the lower edge, as
  // AdPosition::Bottom asks.
  EXPECT_EQ(s.banner.x, 0);
  EXPECT_EQ(s.banner.y, 0);
  EXPECT_EQ(s.banner.width, 540);
  EXPECT_EQ(s.banner.height, AdOverlay::SmartBannerHeight(540, 960));
  view->Hide();
  EXPECT_FALSE(sandbox->overlay().State().bannerVisible);
  view->Show();
  EXPECT_TRUE(sandbox->overlay().State().bannerVisible);
  view->Destroy();
  EXPECT_FALSE(sandbox->overlay().State().bannerVisible);
  view->Show();  // a destroyed view does nothing, and is not traced
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{"banner:loaded", "banner:hidden", "banner:shown"}));
}

TEST_F(AdOverlayTest, HiddenBeforeItsLoadTheBannerStaysHidden) {
  auto view = BannerView::Make("unit-b", AdSize::SmartBanner(), AdPosition::Bottom);
  view->LoadAd(AdRequest{});
  // The view is hidden while its load is still pending; the load that arrives at the next frame
  // must not bring the strip up.
  view->Hide();
  Frame();
  EXPECT_FALSE(sandbox->overlay().State().bannerVisible);
}

TEST_F(AdOverlayTest, SmartBannerHeightFollowsTheScreen) {
  struct Case {
    int w, h, want;
  };
  // The wanted heights fit a scale of width / 360, never below 1, applied to a base of 32, 50 or
  // 90 chosen by the scaled screen height. 1080x1920 has scale 3 and height 640, giving 50 * 3 =
  // 150; 720x1600 has scale 2 and height 800, giving 90 * 2 = 180. 200x300 keeps scale 1 and gives
  // 32.
  for (Case c : {Case{1080, 1920, 150}, Case{540, 960, 75}, Case{360, 640, 50}, Case{360, 400, 32},
                 Case{720, 1600, 180}, Case{200, 300, 32}}) {
    EXPECT_EQ(AdOverlay::SmartBannerHeight(c.w, c.h), c.want) << c.w << "x" << c.h;
  }
}

TEST_F(AdOverlayTest, ClickingTheBannerOpensItsPageUntilClosed) {
  auto view = BannerView::Make("unit-b", AdSize::SmartBanner(), AdPosition::Bottom);
  view->OnAdOpened() += [this](BannerView&, const EventArgs&) { events.push_back("opened"); };
  view->OnAdClosed() += [this](BannerView&, const EventArgs&) { events.push_back("closed"); };
  view->LoadAd(AdRequest{});
  Frame();
  // The strip is 75 pixels high on this screen, so y = 900 misses it and y = 10 hits it.
  EXPECT_FALSE(sandbox->overlay().Click(270, 900)) << "above the strip";
  EXPECT_TRUE(sandbox->overlay().Click(270, 10));
  EXPECT_EQ(sandbox->overlay().State().format, AdFormat::Banner);
  // Unlike a rewarded advert, the opened page offers its close button without any countdown, so
  // two frames will do.
  Frame(2);
  EXPECT_EQ(events, std::vector<std::string>{"opened"});
  EXPECT_TRUE(sandbox->overlay().State().closeButtonVisible);
  ClickClose();
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{"banner:loaded", "banner:opened", "banner:closed"}));
}
