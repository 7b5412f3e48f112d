// The screens around the play scene, driven through the real program headless: the main menu,
// a Medium game to its game over and a restart, the shop, the settings, and the remove-ads offer.
#include <algorithm>
#include <string>
#include <vector>

#include "game/core/Buyable.h"
#include "game/core/EncryptedPrefs.h"
#include "game/core/GameManager.h"
#include "game/core/Statistic.h"
#include "tests/scenario/ScenarioFixture.h"

namespace {
// Order and duplicates are kept, so a caller can compare a whole sequence or search from a point
// in it. The field has to hold a string in every event, since the conversion from JSON throws on
// another type.
std::vector<std::string> Names(const std::vector<nlohmann::json>& events, const char* field) {
  std::vector<std::string> out;
  for (auto& e : events) out.push_back(e[field]);
  return out;
}
}  // namespace

class ScreensScenario : public ScenarioFixture {};

// One run crosses the screens, and the checks afterwards read its trace, the live game objects and
// the store. The order matters: the weeners left by the first game and the two adverts must cover
// the ship's price before the purchase is tried.
TEST_F(ScreensScenario, MenuGameShopSettingsAndBack) {
  // No command is given between Play and GameOver, so the first game has to end by itself. The
  // second is left through the pause menu instead.
  const char* script = R"(
wait-scene MainMenu 5
wait 1
click btnMedium
wait-scene Game 5
wait-state Play 10
wait-state GameOver 300
wait 3
click btnRestart
wait-state PrepareGame 30
wait-state Play 10
click btnPause
wait 1.5
click btnMainMenuFromPause
wait-scene MainMenu 30
click btnShop
wait-scene Buyables 5
wait 1
# two watched adverts, 250 weeners each
click btnGetWeener
wait 7
click btnGetWeener
wait 7
click btnPageNext
wait 1
click btnItem_watermelon_ship
# bought and stored as the chosen model: the button says so at once
wait-text tmpItem_watermelon_ship "Active" 2
wait 1
click btnBack
wait-scene MainMenu 5
click btnSettings
wait-scene Settings 5
wait 0.5
slider sliSfxVolume -40.4
wait-text tmpSfxValue "50 %" 2
click btnBack
wait-scene MainMenu 5
wait 0.5
)";
  ASSERT_TRUE(Start(script)) << initError;
  ASSERT_EQ(RunToEnd(), 0);

  // The whole list is compared: Game stands once although two games are started, so the restart
  // has to happen inside the loaded scene.
  EXPECT_EQ(Names(Events("scene"), "name"),
            (std::vector<std::string>{"Preload", "MainMenu", "Game", "MainMenu", "Buyables", "MainMenu", "Settings",
                                      "MainMenu"}));
  EXPECT_EQ(GameManager::gameMode, GameMode::Medium);
  std::vector<std::string> states = Names(Events("state"), "state");
  // The search for PrepareGame starts at the first GameOver, so the countdown of the first game
  // cannot satisfy it.
  auto gameOver = std::find(states.begin(), states.end(), "GameOver");
  ASSERT_NE(gameOver, states.end());
  EXPECT_NE(std::find(gameOver, states.end(), "PrepareGame"), states.end()) << "the restart counts down again";

  // The shop: the balance the game left, two rewards of 250, then the watermelon ship's price.
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  std::vector<std::string> balance;
  for (auto& t : TextsOf("weener")) {
    if (t.rfind("Weener ", 0) == 0) balance.push_back(t);  // the scene's own text is only "Weener"
  }
  ASSERT_FALSE(balance.empty());
  // The first balance shown is the one before the rewards; substr(7) skips "Weener ", so "Weener
  // 120" gives 120.
  int before = std::stoi(balance.front().substr(7));
  const Buyable& watermelon = gm->Buyables()[1];
  // The index is pinned to the ship the script buys: a reordered list stops here instead of giving
  // a wrong price to the sums below.
  ASSERT_EQ(watermelon.buyableId, BuyableId::watermelon_ship);
  int price = static_cast<int>(watermelon.price);
  ASSERT_GE(before + 500, price) << "enough weeners for the purchase";
  // For example, 20 weeners before and a price of 500 would leave 20 + 500 - 500 = 20, shown as
  // "Weener 20".
  EXPECT_EQ(balance.back(), "Weener " + std::to_string(before + 500 - price));
  EXPECT_EQ(gm->Weeners(), before + 500 - price);
  // The default of -1 stands for a missing key; it can't match, as the expected balance is at
  // least 0 here.
  EXPECT_EQ(EncryptedPrefs::GetInt("prefs_weeners", -1), before + 500 - price);
  EXPECT_EQ(watermelon.holding, Holding::Own);
  EXPECT_EQ(Buyable::FromJson(EncryptedPrefs::GetString("watermelon_ship"))->holding, Holding::Own);
  EXPECT_EQ(gm->GameSettings().ChoosenUfo, BuyableId::watermelon_ship);
  EXPECT_EQ(TextsOf("tmpItem_watermelon_ship").back(), "Active");
  EXPECT_EQ(TextsOf("tmpItem_orange_ship").back(), "Choose");

  // The settings: one move, shown, sent to the mixer and saved.
  EXPECT_EQ(TextsOf("tmpSfxValue").back(), "50 %");
  // The script asks for -40.4 but exactly -40 is kept, so the fraction is dropped before saving.
  // On the range from -80 to 0 that is halfway, hence "50 %".
  EXPECT_EQ(GameManager::GamePreferences()->SFXVolume, -40.0f);
  auto stored = nlohmann::json::parse(EncryptedPrefs::GetString("prefkey_Game_preferences"));
  EXPECT_EQ(stored["SFXVolume"], -40.0);
  // Moving the effects slider must leave the other volume as it was.
  EXPECT_EQ(stored["SoundVolume"], 0.0);
  // Without a sound object the mixer checks are skipped; the saved value is checked either way.
  if (gm->Sound()) {
    auto mixer = Events("mixer");
    ASSERT_FALSE(mixer.empty());
    EXPECT_EQ(mixer.back()["db"], -40.0);
  }
  for (auto& e : Events("log")) EXPECT_NE(e["level"], "error") << e["line"];
}

TEST_F(ScreensScenario, TwoRewardedAdvertsInTheMenuEndTheAdverts) {
  const char* script = R"(
ads fill=1 player=watch
wait-scene MainMenu 5
wait 1
click btnAdsWatched
wait-text tmpAdsRemain "just 1 remain to play without ads" 10
wait 1
click btnAdsWatched
wait-text tmpBtnAdWatched "no ads" 10
click btnShop
wait-scene Buyables 5
wait 0.5
click btnBack
wait-scene MainMenu 5
wait 0.5
)";
  ASSERT_TRUE(Start(script)) << initError;
  ASSERT_EQ(RunToEnd(), 0);

  // The exact list also proves that the later visit to the menu adds no further text.
  EXPECT_EQ(TextsOf("tmpAdsRemain"), (std::vector<std::string>{"just 2 remain to play without ads",
                                                               "just 1 remain to play without ads", ""}));
  std::vector<std::string> label = TextsOf("tmpBtnAdWatched");
  ASSERT_FALSE(label.empty());
  EXPECT_EQ(label.back(), "no ads") << "also at the later visit";
  EXPECT_EQ(std::count(label.begin(), label.end(), "no ads"), 2) << "after the second advert and at the next visit";
  // Each event of this button overwrites the flag, so the last one decides.
  bool disabled = false;
  for (auto& e : Events("button")) {
    if (e["object"] == "btnAdsWatched") disabled = !e["interactable"].get<bool>();
  }
  EXPECT_TRUE(disabled);

  int earned = 0;
  for (auto& e : AdEvents("rewarded")) earned += e["event"] == "earned";
  EXPECT_EQ(earned, 2);
  EXPECT_EQ(Brumlock::Statistic::AddWatchedThisSession, 2);
  EXPECT_EQ(GameManager::AddWatchedToRemoveAds(), 0);
  EXPECT_FALSE(GameManager::GamePreferences()->withAds);
  auto stored = nlohmann::json::parse(EncryptedPrefs::GetString("prefkey_Game_preferences"));
  EXPECT_EQ(stored["withAds"], false) << "stored at once, so it lasts over a relaunch";

  // The banner: back after the first advert, gone after the second, and it stays gone.
  std::vector<std::string> banner;
  for (auto& e : AdEvents("banner")) {
    if (e["event"] == "shown" || e["event"] == "hidden") banner.push_back(e["event"]);
  }
  ASSERT_FALSE(banner.empty());
  EXPECT_EQ(banner.back(), "hidden");
  // A "shown" counts only while exactly one "hidden" has gone before it. In shown, hidden, shown,
  // hidden the second "shown" finds hides at 1 and is counted; the first finds 0 and is not.
  int shownAfterFirst = 0;
  int hides = 0;
  for (auto& b : banner) {
    if (b == "hidden") ++hides;
    if (b == "shown" && hides == 1) ++shownAfterFirst;
  }
  EXPECT_GE(shownAfterFirst, 1) << "the banner comes back after the first advert";
}
