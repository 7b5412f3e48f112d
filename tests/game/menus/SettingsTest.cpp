/*
 * Checks the conversion from decibels to a percentage label, then the settings screen that uses
 * it. The screen tests boot the manager, open the screen and move sliders or click buttons. They
 * then compare the preferences in memory, the label and the stored JSON, which have to agree after
 * each slider move. Trace marks separate what the screen does from what start-up has already
 * written.
 */
#include "BuildConfig.h"
#include "game/core/EncryptedPrefs.h"
#include "game/menus/PercentageText.h"
#include "tests/game/menus/ScreenFixture.h"

using namespace engine;

// The range from -80 to 0 dB maps linearly to 0 to 100, and values outside it are held at the
// ends. Halves go to the even number: -78 gives 2 / 80 = 2.5 %, shown as 2, while -74 gives 7.5 %,
// shown as 8.
TEST(PercentageText, LevelsAndTheirLabels) {
  const struct {
    float db;
    const char* text;
  } cases[] = {
      {-80.0f, "0 %"}, {-100.0f, "0 %"}, {-40.0f, "50 %"}, {0.0f, "100 %"}, {6.0f, "100 %"},
      {-79.0f, "1 %"}, {-78.0f, "2 %"},  {-74.0f, "8 %"},  {-70.0f, "12 %"}, {-10.0f, "88 %"},
      {-1.0f, "99 %"},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentageText(c.db), c.text) << c.db;
}

// Ties go to the even whole number, so -40.5 and -39.5 both become -40; other values go to the
// nearest, as -12.6 to -13.
TEST(PercentageText, SliderValuesRoundHalfToEven) {
  const struct {
    float x;
    float db;
  } cases[] = {{-40.5f, -40.0f}, {-39.5f, -40.0f}, {-0.5f, 0.0f}, {-79.5f, -80.0f}, {-12.4f, -12.0f}, {-12.6f, -13.0f}};
  for (const auto& c : cases) EXPECT_EQ(RoundToWholeDecibels(c.x), c.db) << c.x;
}

class SettingsTest : public ScreenFixture {
 protected:
  // Reads the store rather than the manager's copy, so it shows what was really saved. Call it
  // only after a save, since parse throws on text that is not JSON.
  nlohmann::json StoredPreferences() {
    return nlohmann::json::parse(EncryptedPrefs::GetString("prefkey_Game_preferences"));
  }
};

TEST_F(SettingsTest, AFirstLaunchOpensAtFullVolumeWithoutSavingAnything) {
  Boot();
  // Taken after Boot, so anything start-up stores is not blamed on opening the screen.
  size_t mark = TraceMark();
  Open("Settings");
  EXPECT_EQ(Get<Slider>("sliSfxVolume")->value(), 0.0f);
  EXPECT_EQ(Get<Slider>("sliSoundVolume")->value(), 0.0f);
  EXPECT_EQ(TextOf("tmpSfxValue"), "100 %");
  EXPECT_EQ(TextOf("tmpSoundValue"), "100 %");
  EXPECT_EQ(Get<Slider>("sliSfxVolume")->minValue, -80.0f);
  EXPECT_EQ(Get<Slider>("sliSfxVolume")->maxValue, 0.0f);
  for (auto& e : Events("store", mark)) EXPECT_NE(e["key"], "prefkey_Game_preferences") << "opening saves nothing";
  EXPECT_TRUE(Events("mixer", mark).empty());
}

TEST_F(SettingsTest, StoredLevelsFillTheScreen) {
  // Stored before Boot so that the manager finds it at start-up. The -70 is a tie: 10 / 80 is 12.5
  // %, which shows as 12.
  EncryptedPrefs::SetString("prefkey_Game_preferences",
                            R"({"SFXVolume":-40.0,"SoundVolume":-70.0,"Vsync":1,"Quality":2,"Resolution":0,)"
                            R"("FullScreen":true,"Language":0,"Region":0,"withAds":true})");
  Boot();
  Open("Settings");
  EXPECT_EQ(Get<Slider>("sliSfxVolume")->value(), -40.0f);
  EXPECT_EQ(Get<Slider>("sliSoundVolume")->value(), -70.0f);
  EXPECT_EQ(TextOf("tmpSfxValue"), "50 %");
  EXPECT_EQ(TextOf("tmpSoundValue"), "12 %");
}

TEST_F(SettingsTest, EachSliderMoveIsRoundedShownAndSavedAlone) {
  Boot();
  Open("Settings");
  GameManager::GamePreferences()->Quality = 3;  // other fields pass through every save
  GameManager::GamePreferences()->Vsync = 1;
  // The -40.5 is rounded before it is used, so memory, label and store all hold -40, which is 40 /
  // 80 or 50 %.
  ASSERT_TRUE(EventSystem::SetSliderValue("sliSfxVolume", -40.5f));
  EXPECT_EQ(GameManager::GamePreferences()->SFXVolume, -40.0f);
  EXPECT_EQ(TextOf("tmpSfxValue"), "50 %");
  EXPECT_EQ(TextOf("tmpSoundValue"), "100 %") << "the ambience is left alone";
  EXPECT_EQ(GameManager::GamePreferences()->SoundVolume, 0.0f);
  nlohmann::json stored = StoredPreferences();
  EXPECT_EQ(stored["SFXVolume"], -40.0);
  EXPECT_EQ(stored["SoundVolume"], 0.0);
  EXPECT_EQ(stored["Quality"], 3);
  EXPECT_EQ(stored["Vsync"], 1);
  EXPECT_EQ(stored["withAds"], true);

  ASSERT_TRUE(EventSystem::SetSliderValue("sliSoundVolume", -39.5f));
  EXPECT_EQ(GameManager::GamePreferences()->SoundVolume, -40.0f);
  EXPECT_EQ(TextOf("tmpSoundValue"), "50 %");
  EXPECT_EQ(TextOf("tmpSfxValue"), "50 %");
  EXPECT_EQ(StoredPreferences()["SoundVolume"], -40.0);
  // The second slider's save writes the whole record, so the first slider's level has to come
  // through it unchanged.
  EXPECT_EQ(StoredPreferences()["SFXVolume"], -40.0);
}

TEST_F(SettingsTest, APointerOnTheSliderSetsAWholeLevel) {
  Boot();
  Open("Settings");
  Slider* sfx = Get<Slider>("sliSfxVolume");
  // The point lies between whole levels: -20.3 rounds to -20, and 60 / 80 gives the 75 % expected
  // below.
  Vector2 at = sfx->ScreenPointForValue(-20.3f);
  size_t mark = TraceMark();
  NextInput([at] {
    Input::SetMousePosition(at.x, at.y);
    Input::SetMouseButton(0, true);
  });
  Frame();
  NextInput([] { Input::SetMouseButton(0, false); });
  Frame();
  EXPECT_EQ(GameManager::GamePreferences()->SFXVolume, -20.0f);
  EXPECT_EQ(TextOf("tmpSfxValue"), "75 %");
  int saves = 0;
  for (auto& e : Events("store", mark)) saves += e["key"] == "prefkey_Game_preferences";
  EXPECT_EQ(saves, 1) << "one value change, one save";
}

TEST_F(SettingsTest, LinkButtonsOpenTheMakersPages) {
  Boot();
  Open("Settings");
  const struct {
    const char* button;
    const char* url;
  } cases[] = {{"btnTerms", buildconfig::kLinkTerms},
               {"btnWeb", buildconfig::kLinkWeb},
               {"btnTikTok", buildconfig::kLinkTikTok},
               {"btnFacebook", buildconfig::kLinkFacebook}};
  for (const auto& c : cases) {
    // A fresh mark for each button keeps the earlier pages out of the count of one.
    size_t mark = TraceMark();
    ASSERT_TRUE(Click(c.button));
    auto urls = Events("url", mark);
    ASSERT_EQ(urls.size(), 1u) << c.button;
    EXPECT_EQ(urls[0]["url"], c.url);
  }
  EXPECT_EQ(ActiveScene(), "Settings") << "the screen stays open behind the page";
  EXPECT_NE(std::string(buildconfig::kLinkTerms).find("/termsofuse/"), std::string::npos);
}

TEST_F(SettingsTest, BackAndTheBackKeyReturnToTheMainMenu) {
  Boot();
  Open("Settings");
  ASSERT_TRUE(Click("btnBack"));
  Frame(3);
  EXPECT_EQ(ActiveScene(), "MainMenu");
  Open("Settings");
  // Taken after Open, so only the scene change caused by the back key is counted.
  size_t mark = TraceMark();
  PressEscape();
  // Each press runs one frame of its own, so this one arrives while the load started by the first
  // is still under way.
  PressEscape();
  Frame(3);
  EXPECT_EQ(ActiveScene(), "MainMenu");
  EXPECT_EQ(Events("scene", mark).size(), 1u) << "a second press while leaving starts no second load";
}
