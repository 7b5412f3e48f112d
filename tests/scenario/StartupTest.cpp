/*
 * Boots the whole game headless and checks what a launch leaves behind, read from the trace
 * events, the stored preferences and the game manager's static members. Start builds and
 * initialises the app, so it comes before RunToEnd, which steps frames until the app ends or the
 * frame cap is reached and returns the exit code. A run is ended by its time limit, by the end of
 * its script or by a script command that fails.
 */
#include "engine/prefs/PlayerPrefs.h"
#include "game/manager/GameManager.h"
#include "game/scenes/PreloadScene.h"
#include "tests/scenario/ScenarioFixture.h"

TEST_F(ScenarioFixture, LaunchShowsPreloadThenTheMainMenu) {
  Options o;
  o.maxSeconds = 1;
  ASSERT_TRUE(Start("", o));
  EXPECT_EQ(RunToEnd(), 0);
  auto scenes = Events("scene");
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]["name"], "Preload");
  EXPECT_EQ(scenes[1]["name"], "MainMenu");
  EXPECT_LE(scenes[1]["f"].get<int>(), 3) << "with no opening wait the load begins in the first frame";
  auto states = Events("state");
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states[0]["state"], "MainMenu");
  EXPECT_EQ(GameManager::gameMode, GameMode::Hard);
  EXPECT_EQ(GameManager::AddWatchedToRemoveAds(), 2);
  EXPECT_NE(GameManager::Instance(), nullptr);
}

TEST_F(ScenarioFixture, FirstLaunchStoresTheThreeRecordsButNoBalance) {
  ASSERT_TRUE(Start("wait-scene MainMenu\n"));
  EXPECT_EQ(RunToEnd(), 0);
  for (const char* key : {"prefkey_Game_preferences", "prefkey_Game_settings", "top_scores"}) {
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(key)) << key;
  }
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("prefs_weeners"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("statisticPrefkeyAppOpenedAllTime"), 1);
}

TEST_F(ScenarioFixture, OpeningWaitOfThreeSecondsComesFirst) {
  // Set before Start, because the app boots straight into the Preload scene. The limit of five
  // seconds leaves room for the wait of three and the load after it.
  PreloadScene::timerTime = 3;
  Options o;
  o.maxSeconds = 5;
  ASSERT_TRUE(Start("", o));
  RunToEnd();
  auto scenes = Events("scene");
  ASSERT_GE(scenes.size(), 2u);
  double t = scenes[1]["t"].get<double>();
  EXPECT_GE(t, 3.0);
  EXPECT_LT(t, 3.1);
}

// The unknown command is refused while Start initialises the app, before a frame runs. The other
// two scripts parse, so Start succeeds and the failure shows as exit code 1 from the run.
TEST_F(ScenarioFixture, ScriptErrorsEndTheRun) {
  EXPECT_FALSE(Start("wait 1\nfly-away\n"));
  EXPECT_NE(initError.find("script line 2"), std::string::npos) << initError;
  ASSERT_TRUE(Start("wait-scene Nowhere 0.5\n"));
  EXPECT_EQ(RunToEnd(), 1);
  ASSERT_TRUE(Start("click noSuchButton\n"));
  EXPECT_EQ(RunToEnd(), 1);
}

TEST_F(ScenarioFixture, ScriptEndsWithZero) {
  ASSERT_TRUE(Start("wait-scene MainMenu 2\nwait 0.5\n"));
  EXPECT_EQ(RunToEnd(), 0);
  auto end = Events("end");
  EXPECT_TRUE(end.empty()) << "the end event comes when the program closes";
}
