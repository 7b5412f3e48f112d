// Adverts as a phone has them, through the real program headless and its trace: the game is
// paused under a full-screen advert, a scene's callbacks die with it, failed loads come back,
// the shop's advert button comes back, and ad-free play lasts over a relaunch.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/core/C.h"
#include "game/core/EncryptedPrefs.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/scenario/RunProgram.h"
#include "tests/scenario/ScenarioFixture.h"

using nlohmann::json;

namespace {
size_t IndexOf(const std::vector<json>& events, const std::string& format, const std::string& event, size_t from = 0) {
  for (size_t i = from; i < events.size(); ++i) {
    if (events[i]["ev"] == "ad" && events[i]["format"] == format && events[i]["event"] == event) return i;
  }
  return events.size();
}

std::vector<json> ParseTrace(const std::string& text) {
  std::vector<json> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '{') out.push_back(json::parse(line));
  }
  return out;
}

std::string WriteScript(const TempFolder& dir, const std::string& name, const std::string& text) {
  std::string path = dir / name;
  std::ofstream(path) << text;
  return path;
}

// Under a shown full-screen advert: the same game time on every line, no state or score change,
// and the application paused from the opened report to the closed one.
void ExpectNothingPassesUnder(const std::vector<json>& all, const std::string& format) {
  size_t opened = IndexOf(all, format, "opened");
  size_t closed = IndexOf(all, format, "closed", opened);
  ASSERT_LT(closed, all.size()) << format << " opened and closed";
  ASSERT_GT(opened, 0u);
  EXPECT_EQ(all[opened - 1]["ev"], "app");
  EXPECT_EQ(all[opened - 1]["paused"], true);
  size_t resumed = closed;
  while (resumed < all.size() && all[resumed]["ev"] != "app") ++resumed;
  ASSERT_LT(resumed, all.size()) << "the application resumes";
  EXPECT_EQ(all[resumed]["paused"], false);
  EXPECT_GT(all[closed]["rt"].get<double>() - all[opened]["rt"].get<double>(), 0.9) << "the advert ran its length";
  for (size_t i = opened; i <= resumed; ++i) {
    EXPECT_EQ(all[i]["t"], all[opened]["t"]) << all[i].dump();
    EXPECT_EQ(all[i]["f"], all[opened]["f"]) << all[i].dump();
    EXPECT_NE(all[i]["ev"], "state") << all[i].dump();
    EXPECT_FALSE(all[i]["ev"] == "text" && all[i]["object"] == "tmpScore") << all[i].dump();
  }
}
}  // namespace

class AdvertScenario : public ScenarioFixture {
 protected:
  // Runs the script to its end on a seeded launch; the trace's lines in order.
  std::vector<json> RunSeeded(const std::string& script, unsigned long long seed) {
    Options options;
    options.seed = seed;
    options.seedGiven = true;
    if (!Start(script, options)) {
      ADD_FAILURE() << initError;
      return {};
    }
    EXPECT_EQ(RunToEnd(), 0);
    return Events();
  }
};

// The issue's example: Hard, score x2 0.2 s into play. The game stands still under the advert
// and goes on from the same frame; the reward lands on a running game.
TEST_F(AdvertScenario, TheGameStandsStillUnderARewardedAdvertAndAnInterstitial) {
  const char* script = R"(
ads length=1000
wait-scene MainMenu
click btnHard
wait-state Play 10
wait 0.2
click btnAdx2
wait-state GameOver 60
wait 3
click btnRestart
wait-state PrepareGame 30
wait 0.5
)";
  std::vector<json> all = RunSeeded(script, 3);
  ExpectNothingPassesUnder(all, "rewarded");
  ExpectNothingPassesUnder(all, "interstitial");

  size_t closed = IndexOf(all, "rewarded", "closed");
  size_t over = all.size(), x2Off = all.size(), prepare = all.size();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i]["ev"] == "state" && all[i]["state"] == "GameOver" && over == all.size()) over = i;
    if (all[i]["ev"] == "button" && all[i]["object"] == "btnAdx2" && all[i]["interactable"] == false) x2Off = i;
    if (all[i]["ev"] == "state" && all[i]["state"] == "PrepareGame") prepare = i;
  }
  EXPECT_LT(closed, x2Off) << "the reward came after the advert";
  EXPECT_LT(x2Off, over) << "and landed on a game still running";
  EXPECT_GT(prepare, IndexOf(all, "interstitial", "closed")) << "the new game waits for the interstitial";
}

// The menu's rewarded advert: its reload fails once a game has started. The menu is gone, so its
// failed-to-load callback brings no banner up over the play scene.
TEST_F(AdvertScenario, TheMenusCallbacksDieWithTheMenu) {
  const char* script = R"(
ads latency=100 length=1000
wait-scene MainMenu
wait 1
ads fill.rewarded=0 latency=1500
click btnAdsWatched
wait-text tmpAdsRemain "just 1 remain to play without ads" 10
click btnHard
wait-scene Game 10
wait 3
)";
  ASSERT_TRUE(Start(script)) << initError;
  ASSERT_EQ(RunToEnd(), 0);
  std::vector<json> all = Events();
  size_t game = all.size();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i]["ev"] == "scene" && all[i]["name"] == "Game") game = i;
  }
  ASSERT_LT(game, all.size());
  EXPECT_LT(game, IndexOf(all, "rewarded", "failed_to_load")) << "the reload failed in the play scene";
  EXPECT_EQ(IndexOf(all, "banner", "shown", game), all.size()) << "no banner over the game";
}

// A no-fill leaves the adverts only until the retry finds one: the menu's offer works again in
// the same launch, and so does the play scene's interstitial.
TEST_F(AdvertScenario, AFailedLoadComesBackAfterItsRetry) {
  const char* script = R"(
ads fill.rewarded=0 fill.interstitial=0 length=1000
wait-scene MainMenu
wait 1
click btnAdsWatched
ads fill.rewarded=1
wait 3
click btnAdsWatched
wait-text tmpAdsRemain "just 1 remain to play without ads" 15
click btnHard
wait-state Play 10
ads fill.interstitial=1
wait-state GameOver 60
wait 3
click btnRestart
wait-state PrepareGame 30
)";
  std::vector<json> all = RunSeeded(script, 3);
  int refused = 0;
  for (auto& e : Events("log")) refused += e["line"] == "ERORR, no rewarded add loadet. Try again";
  EXPECT_EQ(refused, 1) << "only the press before the retry";
  for (const char* format : {"rewarded", "interstitial"}) {
    size_t failed = IndexOf(all, format, "failed_to_load");
    EXPECT_LT(IndexOf(all, format, "failed_to_load"), IndexOf(all, format, "loaded", failed)) << format;
    EXPECT_LT(IndexOf(all, format, "loaded", failed), all.size()) << format;
    EXPECT_LT(IndexOf(all, format, "closed", failed), all.size()) << format << " shown after its retry";
  }
}

// An advert closed early in the shop grants nothing, and the button comes back with the next one.
TEST_F(AdvertScenario, TheShopsAdvertButtonComesBack) {
  const char* script = R"(
ads player=close_early length=1000
wait-scene MainMenu
click btnShop
wait-scene Buyables
wait 1
click btnGetWeener
wait 2
)";
  ASSERT_TRUE(Start(script)) << initError;
  ASSERT_EQ(RunToEnd(), 0);
  std::vector<bool> states;
  for (auto& e : Events("button")) {
    if (e["object"] == "btnGetWeener") states.push_back(e["interactable"]);
  }
  EXPECT_EQ(states, (std::vector<bool>{false, true}));
  EXPECT_EQ(TextsOf("weener").back(), "Weener 0");
  EXPECT_EQ(AdEvents("rewarded").back()["event"], "loaded");
}

// Ad-free play earned in one launch is stored at once and shows as done at the next: no banner,
// no interstitial.
TEST(AdvertRelaunch, AdFreePlayLastsOverARelaunch) {
  TempFolder dir;
  std::string earn = WriteScript(dir, "earn.txt", R"(
ads length=500
wait-scene MainMenu
wait 1
click btnAdsWatched
wait-text tmpAdsRemain "just 1 remain to play without ads" 10
wait 1
click btnAdsWatched
wait-text tmpBtnAdWatched "no ads" 10
quit
)");
  std::string play = WriteScript(dir, "play.txt", "wait-scene MainMenu\nwait 1\nclick btnHard\nwait-state Play 10\nwait 2\nquit\n");
  std::string data = "--headless --data-dir " + (dir / "data") + " --trace - --script ";
  ASSERT_EQ(RunProgram(data + earn).code, 0);
  ProgramResult second = RunProgram(data + play);
  ASSERT_EQ(second.code, 0);
  std::vector<json> all = ParseTrace(second.out);
  std::vector<std::string> label;
  bool offerOn = true;
  int adverts = 0;
  for (auto& e : all) {
    if (e["ev"] == "text" && e["object"] == "tmpBtnAdWatched") label.push_back(e["text"]);
    if (e["ev"] == "button" && e["object"] == "btnAdsWatched") offerOn = e["interactable"];
    if (e["ev"] == "ad" && e["format"] != "rewarded") ++adverts;
  }
  EXPECT_EQ(label, (std::vector<std::string>{"Play without ads", "no ads"})) << "the scene's text, then the offer done";
  EXPECT_FALSE(offerOn);
  EXPECT_EQ(adverts, 0) << "no banner and no interstitial at the next launch";
}

// A stored preferences record written without `withAds` keeps the adverts on and its stored
// volume; the offer is made as at a first launch.
TEST(AdvertRelaunch, APreferencesRecordWithoutWithAdsKeepsTheAdverts) {
  TempFolder dir;
  ASSERT_TRUE(engine::PlayerPrefs::OpenDefault(dir / "data"));
  EncryptedPrefs::SetString(C::PREFKEY_GAME_PREFERENCES, R"({"SFXVolume":-20.0,"SoundVolume":0.0})");
  engine::PlayerPrefs::Save();
  engine::PlayerPrefs::SetBackend(nullptr);
  std::string menu = WriteScript(dir, "menu.txt", "wait-scene MainMenu\nwait 1\nquit\n");
  ProgramResult run = RunProgram("--headless --data-dir " + (dir / "data") + " --trace - --script " + menu);
  ASSERT_EQ(run.code, 0);
  bool bannerShown = false, offerOn = false, sfx = false;
  for (auto& e : ParseTrace(run.out)) {
    if (e["ev"] == "ad" && e["format"] == "banner" && e["event"] == "shown") bannerShown = true;
    if (e["ev"] == "button" && e["object"] == "btnAdsWatched") offerOn = e["interactable"];
    if (e["ev"] == "mixer" && e["db"] == -20.0) sfx = true;
  }
  EXPECT_TRUE(bannerShown);
  EXPECT_TRUE(offerOn);
  EXPECT_TRUE(sfx) << "the stored volume is kept";
}
