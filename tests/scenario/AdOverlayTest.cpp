// The test adverts as the desktop draws them, driven headless: the view is made by hand, since
// headless runs have no window and make none.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/AdOverlayView.h"
#include "engine/input/Input.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/math/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "services/ads/SandboxAds.h"
#include "tests/scenario/ScenarioFixture.h"

using engine::GameObject;
using engine::Input;
using engine::Key;

namespace {
// What tmpAdsRemain reads after one rewarded advert and, below, after none; the tests tell from it
// whether a reward was counted.
constexpr const char* kOneLeft = "just 1 remain to play without ads";
constexpr const char* kTwoLeft = "just 2 remain to play without ads";

// Run plays a script to its end and leaves the game up, so a test can go on frame by frame with
// Frames. The sandbox's overlay holds the advert's state and the view draws it; tests compare the
// two.
class AdOverlayViewTest : public ScenarioFixture {
 protected:
  // Starts the game with the view on and the sandbox waiting for clicks, and runs the script.
  void Run(const std::string& script, const std::string& ads = "") {
    Options options;
    options.adsConfig = ads;
    // ASSERT_TRUE returns from the function it stands in, so Run has to be void. The sandbox and
    // the engine are looked up only after Start has succeeded.
    ASSERT_TRUE(Start(script, options)) << initError;
    sandbox = services::SandboxAds::Installed();
    ASSERT_TRUE(sandbox);
    sandbox->SetInteractive(true);
    view = AdOverlayView::Create(sandbox);
    // A test can't press the key between frames itself: it sets pressEscape, and the next frame's
    // platform events turn that into one press and clear it.
    app().engine().AddPlatformEventsHook([this] {
      if (pressEscape) Input::PressKey(Key::Escape);
      pressEscape = false;
    });
    // Looks up onFrame anew each frame, so a test may set it before Run, and one that leaves it
    // empty pays nothing.
    app().engine().AddEndOfFrameHook([this] {
      if (onFrame) onFrame();
    });
    EXPECT_EQ(RunToEnd(), 0);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app().Frame();
  }
  static bool Active(const std::string& name) { return GameObject::Find(name) != nullptr; }
  static std::string TextOf(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "";
  }
  // Keeps the order in which the events were logged, so a test can compare the whole life of an
  // advert as one list.
  std::vector<std::string> AdEvents(const std::string& format) const {
    std::vector<std::string> out;
    for (auto& e : Events("ad")) {
      if (e["format"] == format) out.push_back(e["event"]);
    }
    return out;
  }
  // Whether the view's objects are hit anywhere on a grid over the screen.
  bool ViewTakesAnyClick() const {
    for (int gx = 0; gx <= 20; ++gx) {
      for (int gy = 0; gy <= 40; ++gy) {
        // Points on the far edges are pulled in by a pixel to stay on the screen: at a width of
        // 1000, gx = 20 gives 999, not 1000.
        engine::Vector2 at(engine::Screen::width() * gx / 20.0f - (gx == 20 ? 1.0f : 0.0f),
                           engine::Screen::height() * gy / 40.0f - (gy == 40 ? 1.0f : 0.0f));
        // The object hit may be a child, such as a button, so the walk climbs its parents until it
        // meets the view's own object or runs out at the root.
        for (GameObject* hit = engine::EventSystem::Raycast(at); hit;) {
          if (hit == &view->gameObject()) return true;
          engine::Transform* parent = hit->transform().parent();
          hit = parent ? &parent->gameObject() : nullptr;
        }
      }
    }
    return false;
  }

  std::shared_ptr<services::SandboxAds> sandbox;
  AdOverlayView* view = nullptr;
  bool pressEscape = false;
  std::function<void()> onFrame;
};
}  // namespace

TEST_F(AdOverlayViewTest, RewardedAdvertClosedAfterItsCountdownRewardsAndNothingUnderItIsClicked) {
  // Every frame: the close button shows exactly when the countdown has run out.
  int framesUp = 0, framesWithClose = 0, mismatches = 0;
  onFrame = [&] {
    auto s = sandbox->overlay().State();
    if (!s.fullScreen) return;
    ++framesUp;
    bool shown = Active(AdOverlayView::kCloseButton);
    if (shown) ++framesWithClose;
    // Both directions count as a mismatch: a button shown too early, and one still hidden when the
    // countdown is over.
    if (shown != (s.secondsLeft <= 0.0 && s.closeButtonVisible)) ++mismatches;
  };
  // The three clicks in the second line come while the advert is up, on menu buttons beneath it.
  // The final wait of 4 seconds outlasts the 3 still on the countdown, which leaves the close
  // button up for a while before it is clicked.
  Run("wait-scene MainMenu\nwait 1\nclick btnAdsWatched\nwait 1\n"
      "click btnHard\nclick btnAdsWatched\nclick btnShop\nwait 1\n"
      "wait-text AdCountdown \"Reward in 3\" 1\n"
      "wait 4\nclick btnCloseAd\nwait 1\n");
  // More than five seconds at 60 frames a second, so the frame check above can't pass merely
  // because the advert was hardly up.
  EXPECT_GT(framesUp, 60 * 5);
  EXPECT_GT(framesWithClose, 30);
  EXPECT_EQ(mismatches, 0);
  EXPECT_FALSE(sandbox->overlay().FullScreenShowing());
  EXPECT_FALSE(Active("AdScreen"));
  EXPECT_EQ(TextOf("tmpAdsRemain"), kOneLeft);
  // The last "loaded" is the next advert, fetched once this one has closed. A second "opened"
  // would mean that a click had got through to btnAdsWatched.
  EXPECT_EQ(AdEvents("rewarded"), (std::vector<std::string>{"loaded", "opened", "earned", "closed", "loaded"}));
  // The clicks on the menu under the advert went nowhere.
  EXPECT_EQ(GameManager::gameState, GameState::MainMenu);
  EXPECT_TRUE(Active("btnAdsWatched"));
}

TEST_F(AdOverlayViewTest, EscapeBeforeTheEndClosesWithoutReward) {
  Run("wait-scene MainMenu\nwait 1\nclick btnAdsWatched\nwait 2\n");
  ASSERT_TRUE(sandbox->overlay().FullScreenShowing());
  EXPECT_FALSE(Active(AdOverlayView::kCloseButton));
  pressEscape = true;
  Frames(2);
  EXPECT_FALSE(sandbox->overlay().FullScreenShowing());
  EXPECT_FALSE(Active("AdScreen"));
  // 360 frames are six seconds; a countdown that kept running after the close would pay its reward
  // within them.
  Frames(60 * 6);  // past where the countdown would have ended
  EXPECT_EQ(TextOf("tmpAdsRemain"), kTwoLeft);
  auto events = AdEvents("rewarded");
  EXPECT_EQ(std::count(events.begin(), events.end(), "earned"), 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "closed"), 1);
  EXPECT_EQ(GameManager::gameState, GameState::MainMenu) << "Escape went to the advert alone";
}

TEST_F(AdOverlayViewTest, EscapeDuringPlayClosesTheAdvertAndDoesNotPause) {
  Run("wait-scene MainMenu\nclick btnHard\nwait-state Play 10\n");
  ASSERT_EQ(GameManager::gameState, GameState::Play);
  services::FullScreenPlan plan;
  plan.lengthSeconds = 5.0;
  plan.interactive = true;
  bool closed = false;
  // Opens the advert straight on the overlay, with no button or game code asking for it, so only
  // the view and the Escape key are under test.
  sandbox->overlay().BeginFullScreen(services::AdFormat::Interstitial, plan, {.onClosed = [&] { closed = true; }});
  Frames(2);
  EXPECT_TRUE(Active("AdScreen"));
  // rfind with position 0 matches only at the very start, so 0 means that the text begins with
  // "Close in "; the seconds after it are left open.
  EXPECT_EQ(TextOf("AdCountdown").rfind("Close in ", 0), 0u) << TextOf("AdCountdown");
  pressEscape = true;
  Frames(2);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(Active("AdScreen"));
  EXPECT_EQ(GameManager::gameState, GameState::Play);
  // The state alone might hide a stopped clock, so the time scale is checked as well.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AdOverlayViewTest, NothingTakesClicksWithoutAnAdvertAndTheBannerOnlyOnItsStrip) {
  // With a banner fill of 0 no banner comes up, which leaves the view with nothing to show.
  // Anything it still caught would be taken from the menu.
  Run("wait-scene MainMenu\nwait 1\n", "fill.banner=0");
  EXPECT_FALSE(sandbox->overlay().State().bannerVisible);
  EXPECT_FALSE(Active("AdScreen"));
  EXPECT_FALSE(Active(AdOverlayView::kBanner));
  EXPECT_FALSE(ViewTakesAnyClick());
}

TEST_F(AdOverlayViewTest, BannerStripSitsOnItsRectAndOpensItsPage) {
  Run("wait-scene MainMenu\nwait 1\n");
  auto s = sandbox->overlay().State();
  ASSERT_TRUE(s.bannerVisible);
  ASSERT_TRUE(Active(AdOverlayView::kBanner));
  // Its place on the screen is the banner's pixel rect.
  auto centre = engine::EventSystem::ScreenPointOf(AdOverlayView::kBanner);
  ASSERT_TRUE(centre);
  // The view places the strip through the UI layout, so its centre may differ from the pixel rect
  // by up to one pixel.
  EXPECT_NEAR(centre->x, s.banner.x + s.banner.width / 2.0, 1.0);
  EXPECT_NEAR(centre->y, s.banner.y + s.banner.height / 2.0, 1.0);
  // Above the strip the menu is the menu's.
  engine::Vector2 above(centre->x, static_cast<float>(s.banner.y + s.banner.height + 2));
  GameObject* hit = engine::EventSystem::Raycast(above);
  EXPECT_TRUE(hit == nullptr || hit->name() != AdOverlayView::kBanner);
  // A click on it opens the banner's page, a full-screen advert of its own.
  Input::SetMousePosition(centre->x, centre->y);
  // Press and release fall in different frames, so that the UI sees the button go down before it
  // comes up.
  Input::SetMouseButton(0, true);
  Frames(1);
  Input::SetMouseButton(0, false);
  Frames(2);
  auto page = sandbox->overlay().State();
  EXPECT_TRUE(page.fullScreen);
  // The format tells the banner's own page from an interstitial that happened to open.
  EXPECT_EQ(page.format, services::AdFormat::Banner);
  EXPECT_TRUE(Active("AdScreen"));
}
