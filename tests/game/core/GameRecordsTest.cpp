/*
 * Checks how game records pass from one launch to the next, in a store that the fixture sets up
 * anew for a test. Preferences, settings and top scores are read through GameRecords, which stores
 * the defaults when a record is absent or unreadable. The expectations look at the returned
 * record, at the text EncryptedPrefs reads back and at the errors list, which a quiet read leaves
 * empty. Damage is done by writing past the cipher with PlayerPrefs, or by storing bad text that
 * has a valid check. The Statistic tests at the end cover plain counters held in static members.
 */
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "game/core/C.h"
#include "game/core/EncryptedPrefs.h"
#include "game/core/GameRecords.h"
#include "game/core/Statistic.h"
#include "tests/game/core/PrefsTestFixture.h"

using engine::PlayerPrefs;

using GameRecordsTest = PrefsTest;

// An absent record is no error, so the log stays empty. The Setup calls must come before the look
// into the store, since they write the settings and the scores; a missing balance reads as 0 and
// leaves no key behind.
TEST_F(GameRecordsTest, FirstLaunchStoresTheThreeRecordsButNoBalance) {
  auto loaded = GameRecords::LoadMyPreferences(1);
  EXPECT_FALSE(loaded.fromStore);
  GameSettings settings = GameRecords::SetupGameSettings();
  int weeners = GameRecords::SetupWeeners();
  TopScores best = GameRecords::SetupTopScores();

  EXPECT_EQ(ToJson(loaded.preferences), ToJson(GamePreferences::Defaults(1)));
  EXPECT_EQ(settings.ChoosenUfo, BuyableId::orange_ship);
  EXPECT_EQ(weeners, 0);
  EXPECT_EQ(ToJson(best), R"({"Score":0,"Meteors":0,"Level":0})");
  EXPECT_EQ(EncryptedPrefs::GetString("prefkey_Game_preferences"), ToJson(GamePreferences::Defaults(1)));
  EXPECT_EQ(EncryptedPrefs::GetString("prefkey_Game_settings"), ToJson(GameSettings::Defaults()));
  EXPECT_EQ(EncryptedPrefs::GetString("top_scores"), R"({"Score":0,"Meteors":0,"Level":0})");
  EXPECT_FALSE(PlayerPrefs::HasKey("prefs_weeners"));
  EXPECT_TRUE(errors.empty());
}

// Saved from Defaults(0) but loaded with 1, so defaults taken by mistake would show up as Vsync 1.
// The other saved values also differ from their defaults.
TEST_F(GameRecordsTest, StoredRecordsAreReadBack) {
  GamePreferences p = GamePreferences::Defaults(0);
  p.SFXVolume = -20.0f;
  p.SoundVolume = -80.0f;
  GameRecords::SaveGamePreferences(p);
  GameSettings s = GameSettings::Defaults();
  s.ChoosenUfo = BuyableId::banana_ship;
  GameRecords::SaveGameSettings(s);
  GameRecords::SaveTopScores({.Score = 150, .Meteors = 7, .Level = 4});
  GameRecords::SaveWeeners(321);

  auto loaded = GameRecords::LoadMyPreferences(1);
  EXPECT_TRUE(loaded.fromStore);  // the mixer levels follow
  EXPECT_EQ(loaded.preferences.SFXVolume, -20.0f);
  EXPECT_EQ(loaded.preferences.SoundVolume, -80.0f);
  EXPECT_EQ(loaded.preferences.Vsync, 0);  // the stored one, not the platform's now
  EXPECT_EQ(GameRecords::SetupGameSettings().ChoosenUfo, BuyableId::banana_ship);
  EXPECT_EQ(GameRecords::SetupTopScores().Score, 150);
  EXPECT_EQ(GameRecords::SetupWeeners(), 321);
  EXPECT_TRUE(errors.empty());
}

// The range runs from -80 to 0, ends included. A volume outside it is moved and the record still
// counts as stored: 80 becomes 0, -200 becomes -80, and the two moves log two errors. 3e38 still
// fits in a float, so it is moved like the others.
TEST_F(GameRecordsTest, StoredVolumesOutsideSilenceAndFullLevelAreReadAsTheNearerEnd) {
  const struct {
    const char* json;  // the two volumes as a store from elsewhere holds them
    float sfx;
    float sound;
    size_t lines;
  } cases[] = {
      {"\"SFXVolume\":-37.5,\"SoundVolume\":-80", -37.5f, -80.0f, 0},
      {"\"SFXVolume\":80,\"SoundVolume\":-200", 0.0f, -80.0f, 2},
      {"\"SFXVolume\":3e38,\"SoundVolume\":-3e38", 0.0f, -80.0f, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    errors.clear();
    EncryptedPrefs::SetString("prefkey_Game_preferences", std::string("{") + c.json +
                                                              ",\"Vsync\":0,\"Quality\":1,\"Resolution\":-1,"
                                                              "\"FullScreen\":true,\"Language\":-1,\"Region\":0,"
                                                              "\"withAds\":true}");
    auto loaded = GameRecords::LoadMyPreferences(1);
    ASSERT_TRUE(loaded.fromStore);
    EXPECT_EQ(loaded.preferences.SFXVolume, c.sfx);
    EXPECT_EQ(loaded.preferences.SoundVolume, c.sound);
    EXPECT_EQ(errors.size(), c.lines);
  }
}

// The cases fail at different stages, yet the outcome is the same: defaults, one error naming the
// key, and a rewritten record.
TEST_F(GameRecordsTest, APresentButUnreadableRecordGivesTheDefaultsAnErrorAndIsStoredAgain) {
  struct Case {
    const char* name;
    void (*spoil)(const std::string& key);
  } cases[] = {
      {"failed check", [](const std::string& key) { PlayerPrefs::SetString(key + "_encryption_check", "0"); }},
      {"text that does not parse", [](const std::string& key) { EncryptedPrefs::SetString(key, "{\"Score\":"); }},
      {"empty text", [](const std::string& key) { EncryptedPrefs::SetString(key, ""); }},
      {"not enciphered", [](const std::string& key) {
         // The text gets a matching check on the next line, so the failure comes only at
         // deciphering: four Base64 characters hold at most three bytes, less than one eight-byte
         // DES block.
         PlayerPrefs::SetString(key, "QUJD");
         EncryptedPrefs::SaveEncryption(key, "string", "QUJD");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::DeleteAll();
    // These values differ from the defaults, so a spoiled record that was still read would be
    // noticed.
    GamePreferences p = GamePreferences::Defaults(0);
    p.SFXVolume = -5.0f;
    GameRecords::SaveGamePreferences(p);
    GameRecords::SaveGameSettings({.ChoosenUfo = BuyableId::banana_ship});
    GameRecords::SaveTopScores({.Score = 9, .Meteors = 9, .Level = 9});
    for (const std::string& key : {C::PREFKEY_GAME_PREFERENCES, C::PREFKEY_GAME_SETTINGS, C::PREFKEY_TOP_SOCRES}) {
      c.spoil(key);
    }
    errors.clear();

    auto loaded = GameRecords::LoadMyPreferences(1);
    EXPECT_FALSE(loaded.fromStore);
    EXPECT_EQ(ToJson(loaded.preferences), ToJson(GamePreferences::Defaults(1)));
    EXPECT_EQ(GameRecords::SetupGameSettings().ChoosenUfo, BuyableId::orange_ship);
    EXPECT_EQ(GameRecords::SetupTopScores().Score, 0);
    ASSERT_EQ(errors.size(), 3u);
    // Errors arrive in the order of the three loads above, so the index tells which record is
    // meant.
    EXPECT_NE(errors[0].find("prefkey_Game_preferences"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("prefkey_Game_settings"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("top_scores"), std::string::npos) << errors[2];
    // Stored again with a fresh check: the next launch reads them quietly.
    errors.clear();
    EXPECT_TRUE(GameRecords::LoadMyPreferences(1).fromStore);
    EXPECT_EQ(EncryptedPrefs::GetString("top_scores"), R"({"Score":0,"Meteors":0,"Level":0})");
    EXPECT_TRUE(errors.empty());
  }
}

// The larger value wins in each field separately: 150, 7 and 4 against level 5, score 100 and 3
// meteors gives 150, 7 and 5. The arguments go level, score, meteors, while the record goes Score,
// Meteors, Level.
TEST_F(GameRecordsTest, TopScoresMergeFieldByField) {
  struct Case {
    TopScores stored;
    int level, score, meteors;
    TopScores expected;
  } cases[] = {
      {{.Score = 150, .Meteors = 7, .Level = 4}, 5, 100, 3, {.Score = 150, .Meteors = 7, .Level = 5}},
      // Equal values change nothing.
      {{.Score = 150, .Meteors = 7, .Level = 4}, 4, 150, 7, {.Score = 150, .Meteors = 7, .Level = 4}},
      {{.Score = 150, .Meteors = 7, .Level = 4}, 1, 10, 0, {.Score = 150, .Meteors = 7, .Level = 4}},
      {{}, 2, 30, 9, {.Score = 30, .Meteors = 9, .Level = 2}},
      {{.Score = 150, .Meteors = 7, .Level = 4}, 3, 151, 8, {.Score = 151, .Meteors = 8, .Level = 4}},
  };
  for (const auto& c : cases) {
    // The merge works on the record handed in, not on the stored one. In the fourth case the store
    // still holds 150, 7 and 4 from the case before, yet the empty record ends as 30, 9 and 2.
    TopScores best = c.stored;
    GameRecords::SaveNewTopScores(best, c.level, c.score, c.meteors);
    EXPECT_EQ(ToJson(best), ToJson(c.expected));
    // Stored whether or not anything changed.
    EXPECT_EQ(EncryptedPrefs::GetString("top_scores"), ToJson(c.expected));
  }
}

TEST_F(GameRecordsTest, ABalanceWhoseCheckFailsReadsZeroAndTheNextWriteHealsIt) {
  GameRecords::SaveWeeners(500);
  // A plain SetInt changes the number but not its check, so neither 99999 nor the former 500 is
  // accepted.
  PlayerPrefs::SetInt("prefs_weeners", 99999);
  EXPECT_EQ(GameRecords::SetupWeeners(), 0);
  GameRecords::SaveWeeners(1);
  EXPECT_EQ(GameRecords::SetupWeeners(), 1);
}

TEST_F(GameRecordsTest, CatalogueEntriesAreStoredOnceAndKeepTheirTemplate) {
  const auto* orangeTemplate = reinterpret_cast<const engine::Template*>(0x1000);
  const Buyable entry{.buyableId = BuyableId::orange_ship, .price = 100.0f, .name = "Orange", .ufo = orangeTemplate};

  Buyable first = GameRecords::LoadBuyable(entry);
  EXPECT_EQ(ToJson(first), ToJson(entry));
  EXPECT_EQ(EncryptedPrefs::GetString("orange_ship"), ToJson(entry));

  first.holding = Holding::Own;
  GameRecords::SaveBuyable(first);
  // The template is not part of the stored JSON, so it must come from the entry passed in even
  // when the price and the holding come from the store.
  Buyable configured = entry;
  configured.price = 999.0f;  // the scene's values lose to the stored record
  Buyable again = GameRecords::LoadBuyable(configured);
  EXPECT_EQ(again.holding, Holding::Own);
  EXPECT_EQ(again.price, 100.0f);
  EXPECT_EQ(again.ufo, orangeTemplate);

  // The passed entry now replaces the refused record whole: the price becomes 999 and the saved
  // Own is lost. The single error also shows that the two earlier loads were quiet.
  PlayerPrefs::SetString("orange_ship_encryption_check", "tampered");
  Buyable healed = GameRecords::LoadBuyable(configured);
  EXPECT_EQ(ToJson(healed), ToJson(configured));
  EXPECT_EQ(healed.ufo, orangeTemplate);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("orange_ship"), std::string::npos);
  EXPECT_EQ(EncryptedPrefs::GetString("orange_ship"), ToJson(configured));
}

using StatisticTest = PrefsTest;

// Only the first Initalize reads the store, so the 7 written later is ignored. The counters are
// static, so the test needs a process in which Initalize has not run yet.
TEST_F(StatisticTest, OpeningsAreCountedAndStoredPlainly) {
  using Brumlock::Statistic;
  PlayerPrefs::SetInt("statisticPrefkeyAppOpenedAllTime", 41);
  Statistic::Initalize();
  EXPECT_TRUE(Statistic::isInitalized);
  EXPECT_EQ(Statistic::AppOpenedAllTime, 41);
  Statistic::AppOpened();
  EXPECT_EQ(Statistic::AppOpenedAllTime, 42);
  EXPECT_EQ(Statistic::AppOpenedThisSession, 1);
  EXPECT_EQ(PlayerPrefs::GetInt(Statistic::PREFKEY_APP_OPENED_ALL_TIME), 42);
  EXPECT_FALSE(PlayerPrefs::HasKey("statisticPrefkeyAppOpenedAllTime_encryption_check"));

  PlayerPrefs::SetInt("statisticPrefkeyAppOpenedAllTime", 7);
  Statistic::Initalize();  // once per launch
  EXPECT_EQ(Statistic::AppOpenedAllTime, 42);
  EXPECT_EQ(Statistic::AddWatchedThisSession, 0);
}

TEST_F(StatisticTest, NothingStoredStartsAtZero) {
  using Brumlock::Statistic;
  Statistic::Initalize();
  EXPECT_EQ(Statistic::AppOpenedAllTime, 0);
  Statistic::AppOpened();
  // The fallback of -1 tells a missing key from a stored count.
  EXPECT_EQ(PlayerPrefs::GetInt(Statistic::PREFKEY_APP_OPENED_ALL_TIME, -1), 1);
}
