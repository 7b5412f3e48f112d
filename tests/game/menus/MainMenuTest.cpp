/*
 * Clicks through the main menu and checks its labels, the banner, the offer to switch adverts off
 * and the buttons that lead to other scenes. Sandbox settings and stored records are put in place
 * first, then Boot starts the manager and loads an advert, and Open shows the menu. That order
 * matters, because Boot already acts on the settings. Results are read from the texts on screen,
 * the manager's static state, the log and the trace.
 */
#include "game/core/EncryptedPrefs.h"
#include "game/core/Statistic.h"
#include "tests/game/menus/ScreenFixture.h"

using namespace engine;

class MainMenuTest : public ScreenFixture {};

TEST_F(MainMenuTest, FirstVisitOffersPlayWithoutAdsAndShowsTheZeroedBest) {
  Boot();
  Open("MainMenu");
  EXPECT_EQ(LabelOf("btnAdsWatched"), "Play without ads");
  EXPECT_EQ(TextOf("tmpBtnAdWatched"), "Play without ads");
  EXPECT_EQ(TextOf("tmpAdsRemain"), "just 2 remain to play without ads");
  EXPECT_TRUE(Interactable("btnAdsWatched"));
  EXPECT_EQ(TextOf("tmpTopScore"), "Score 0 Level 0 Meteors 0");
  EXPECT_EQ(BannerState(), "shown");
}

TEST_F(MainMenuTest, BestResultsWaitForTheRecordsThenShowOnOneLine) {
  EncryptedPrefs::SetString("top_scores", R"({"Score":120,"Meteors":15,"Level":3})");
  // The menu opens before the game manager has run its start-up sequence.
  eng().scenes().LoadScene("Boot");
  // Open is not used here because it runs two frames, and the manager would have its records
  // before the first check.
  eng().scenes().LoadScene("MainMenu");
  ASSERT_NE(GameManager::Instance(), nullptr);
  ASSERT_EQ(GameManager::Instance()->TopScores(), nullptr);
  EXPECT_EQ(TextOf("tmpTopScore"), "Score - Level - Meteors -") << "the scene's text until the records exist";
  Frame();
  EXPECT_EQ(TextOf("tmpTopScore"), "Score 120 Level 3 Meteors 15");
}

TEST_F(MainMenuTest, TwoRewardedAdvertsSwitchAdvertsOffForTheLaunch) {
  Boot();
  Open("MainMenu");
  ASSERT_TRUE(GameManager::GamePreferences()->withAds);

  ASSERT_TRUE(Click("btnAdsWatched"));
  EXPECT_EQ(BannerState(), "hidden") << "the banner goes while the advert plays";
  RunFor(1.5);
  // Despite its name this value counts down: it is 2 at launch, 1 after the first advert and 0
  // after the second, which switches adverts off.
  EXPECT_EQ(GameManager::AddWatchedToRemoveAds(), 1);
  EXPECT_EQ(Brumlock::Statistic::AddWatchedThisSession, 1);
  EXPECT_TRUE(Logged(infos, "You Earn now"));
  EXPECT_EQ(TextOf("tmpAdsRemain"), "just 1 remain to play without ads");
  EXPECT_EQ(LabelOf("btnAdsWatched"), "Play without ads");
  EXPECT_TRUE(Interactable("btnAdsWatched"));
  EXPECT_EQ(BannerState(), "shown");

  RunFor(0.5);  // the next advert loads
  ASSERT_TRUE(Click("btnAdsWatched"));
  RunFor(1.5);
  EXPECT_EQ(GameManager::AddWatchedToRemoveAds(), 0);
  EXPECT_EQ(Brumlock::Statistic::AddWatchedThisSession, 2);
  EXPECT_EQ(LabelOf("btnAdsWatched"), "no ads");
  EXPECT_FALSE(Interactable("btnAdsWatched"));
  EXPECT_EQ(TextOf("tmpAdsRemain"), "");
  EXPECT_FALSE(GameManager::GamePreferences()->withAds);
  EXPECT_EQ(BannerState(), "hidden");
  // Events reads from this mark on, so the two adverts already played are not counted.
  size_t mark = TraceMark();
  // Click reports whether the element is on screen, not whether the button reacted, so the trace
  // has to show that nothing happened.
  Click("btnAdsWatched");
  EXPECT_TRUE(Events("ad", mark).empty()) << "a disabled button shows nothing";

  // Later in the same launch the menu opens as Done at once, and the banner stays away.
  Open("Settings");
  Open("MainMenu");
  EXPECT_EQ(LabelOf("btnAdsWatched"), "no ads");
  EXPECT_FALSE(Interactable("btnAdsWatched"));
  EXPECT_EQ(BannerState(), "hidden");
}

TEST_F(MainMenuTest, AnAdvertClosedEarlyCountsNothingAndBringsTheBannerBack) {
  sandbox->Configure("player=close_early", "test");
  Boot();
  Open("MainMenu");
  ASSERT_TRUE(Click("btnAdsWatched"));
  EXPECT_EQ(BannerState(), "hidden");
  RunFor(1.5);
  // The count stays at its starting 2, since it drops only for an advert that earns its reward.
  EXPECT_EQ(GameManager::AddWatchedToRemoveAds(), 2);
  EXPECT_EQ(Brumlock::Statistic::AddWatchedThisSession, 0);
  EXPECT_EQ(TextOf("tmpAdsRemain"), "just 2 remain to play without ads");
  EXPECT_EQ(BannerState(), "shown");
}

TEST_F(MainMenuTest, WithoutALoadedAdvertTheOfferIsRefused) {
  // This has to come before Boot, which would otherwise load an advert and leave the offer open.
  sandbox->Configure("fill.rewarded=0", "test");
  Boot();
  Open("MainMenu");
  ASSERT_FALSE(GM().RewardedAd()->isLoaded);
  size_t mark = TraceMark();
  ASSERT_TRUE(Click("btnAdsWatched"));
  EXPECT_TRUE(Logged(errors, "ERORR, no rewarded add loadet. Try again"));
  EXPECT_TRUE(Events("ad", mark).empty());
  EXPECT_EQ(GameManager::AddWatchedToRemoveAds(), 2);
}

// Unlike the score x2 and the shop's weeners, the debug build does not try an advert it has not got.
TEST_F(MainMenuTest, TheDebugBuildRefusesTheOfferWithoutALoadedAdvertToo) {
  sandbox->Configure("fill.rewarded=0", "test");
  ReleaseManager::Debug = true;
  Boot();
  Open("MainMenu");
  size_t mark = TraceMark();
  ASSERT_TRUE(Click("btnAdsWatched"));
  EXPECT_TRUE(Logged(errors, "ERORR, no rewarded add loadet. Try again"));
  EXPECT_TRUE(Events("ad", mark).empty());
  // The flag is static and outlives the engine. A failed ASSERT returns before this line, but
  // SetUp also clears the flag for the next test on this fixture.
  ReleaseManager::Debug = false;
}

TEST_F(MainMenuTest, BeforeTheAdvertisingServiceStartsTheOfferIsRefused) {
  sandbox->Configure("init=never", "test");
  Boot();
  Open("MainMenu");
  ASSERT_TRUE(Click("btnAdsWatched"));
  EXPECT_TRUE(Logged(errors, "ERORR, Admob Not initalized"));
  EXPECT_EQ(BannerState(), "") << "no banner exists before the service starts";
  EXPECT_EQ(GameManager::AddWatchedToRemoveAds(), 2);
}

TEST_F(MainMenuTest, ButtonsSetTheDifficultyBeforeTheirSceneLoads) {
  Boot();
  const struct {
    const char* button;
    GameMode mode;
  } cases[] = {{"btnMedium", GameMode::Medium}, {"btnEasy", GameMode::Easy}, {"btnHard", GameMode::Hard}};
  for (const auto& c : cases) {
    Open("MainMenu");
    // Starts from a mode other than the expected one, so a button that sets nothing fails: Medium
    // and Easy start from Hard, and Hard starts from Easy.
    GameManager::gameMode = c.mode == GameMode::Hard ? GameMode::Easy : GameMode::Hard;
    ASSERT_TRUE(Click(c.button));
    EXPECT_EQ(GameManager::gameMode, c.mode) << c.button;
    // Click runs two frames, press and release. The mode is already set after them, while the new
    // scene needs the frames below.
    EXPECT_EQ(ActiveScene(), "MainMenu") << "the load takes more than the click's frame";
    Frame(3);
    EXPECT_EQ(ActiveScene(), "Game") << c.button;
  }
  for (const auto& [button, scene] : {std::pair{"btnShop", "Buyables"}, std::pair{"btnSettings", "Settings"}}) {
    Open("MainMenu");
    ASSERT_TRUE(Click(button));
    Frame(3);
    EXPECT_EQ(ActiveScene(), scene);
  }
}
