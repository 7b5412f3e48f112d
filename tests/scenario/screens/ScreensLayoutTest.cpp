// Every screen read through the driver's layout at window sizes from a small phone to a wide
// desktop window: no control lies under the banner, every button is a finger tall on a phone
// 360 pixels wide, labels sit inside their buttons with room at both ends, and the volume
// sliders' handles stay on their tracks.
#include <string>
#include <vector>

#include "engine/base/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/CustomGravity.h"
#include "tests/scenario/LayoutProbe.h"
#include "tests/scenario/play/PlayFixture.h"

using namespace engine;

namespace {
// The entry drawn right after `name`: its first child (a button's label, a slider's track).
const LaidOut* After(const std::vector<LaidOut>& all, const std::string& name, int steps = 1) {
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].name == name && i + steps < all.size()) return &all[i + static_cast<size_t>(steps)];
  }
  return nullptr;
}
std::vector<const LaidOut*> Controls(const std::vector<LaidOut>& all) {
  std::vector<const LaidOut*> out;
  for (const LaidOut& e : all)
    if (e.kind == "ui" && e.control) out.push_back(&e);
  return out;
}
}  // namespace

class ScreensLayout : public PlayFixture {
 protected:
  bool Launch(int width, int height) {
    Options o;
    o.screenWidth = width;
    o.screenHeight = height;
    o.adsConfig = "fill=1";  // the banner always comes
    Autoplay::SetEnabled(false);
    if (!Start("", o)) return false;
    return FramesUntil([] { return SceneManager::Current().activeSceneName() == "MainMenu"; }, 600);
  }
  bool Open(const std::string& scene) {
    SceneManager::Current().LoadSceneAsync(scene);
    if (!FramesUntil([&] { return SceneManager::Current().activeSceneName() == scene; }, 10)) return false;
    Frames(2);
    return true;
  }
  // Until the banner shows (the service starts and the banner loads some frames after launch).
  std::vector<LaidOut> WithBanner() {
    std::vector<LaidOut> layout;
    FramesUntil([&] {
      layout = LayoutProbe::Read();
      return LayoutProbe::Find(layout, "AdBanner") != nullptr;
    }, 60 * 10);
    return layout;
  }
};

// The menu screens with the banner up, at the phone shapes, the desktop window and windows far
// wider or smaller than any phone: every control lies clear of the banner.
TEST_F(ScreensLayout, NoControlLiesUnderTheBannerAtAnyWindowSize) {
  const int sizes[][2] = {{540, 960}, {360, 640}, {412, 915}, {800, 1280}, {1920, 1080}, {1200, 600}, {320, 400}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    TearDown();
    SetUp();
    ASSERT_TRUE(Launch(size[0], size[1]));
    for (const char* scene : {"MainMenu", "Buyables", "Settings", "Game"}) {
      SCOPED_TRACE(scene);
      if (scene != std::string("MainMenu")) {
        ASSERT_TRUE(Open(scene));
      }
      if (scene == std::string("Game")) {
        // The game-over screen comes with the banner.
        ASSERT_TRUE(UntilState(GameState::Play, 60 * 5));
        Vector3 p = Ship()->transform().position();
        GameTemplates::Meteor().Instantiate(p + Vector3(0.0f, 3.0f, 0.0f), IdentityRotation())
            ->GetComponent<CustomGravity>()->gravityScale = 1.0f;
        ASSERT_TRUE(UntilState(GameState::GameOver, 60 * 3));
        Seconds(3.0);
      }
      std::vector<LaidOut> layout = WithBanner();
      if (scene == std::string("Game")) {
        ASSERT_NE(LayoutProbe::Find(layout, "btnRestart"), nullptr);
      }
      EXPECT_NE(LayoutProbe::Find(layout, scene == std::string("MainMenu") ? "btnEasy" : scene == std::string("Game") ? "btnRestart" : "btnBack"), nullptr);
      const LaidOut* banner = LayoutProbe::Find(layout, "AdBanner");
      ASSERT_NE(banner, nullptr) << "the banner shows";
      EXPECT_GT(banner->rect.height, 0.0f);
      for (const LaidOut* c : Controls(layout)) {
        EXPECT_FALSE(LayoutProbe::Overlap(c->rect, banner->rect))
            << c->name << " at " << c->rect.y << " to " << c->rect.yMax() << ", the banner up to " << banner->rect.yMax();
      }
    }
  }
}

// On a phone 360 pixels wide (one CSS pixel a pixel), and at the other phone shapes: every
// control on every screen is at least 48 pixels tall, and every button's label sits inside it
// with room at both ends.
TEST_F(ScreensLayout, EveryButtonIsAFingerTallAndItsLabelFitsInIt) {
  const int sizes[][2] = {{360, 640}, {412, 915}, {800, 1280}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    TearDown();
    SetUp();
    ASSERT_TRUE(Launch(size[0], size[1]));
    std::set<std::string> seen;
    auto check = [&](const std::string& where) {
      SCOPED_TRACE(where);
      std::vector<LaidOut> layout = LayoutProbe::Read();
      for (const LaidOut* c : Controls(layout)) {
        seen.insert(c->name);
        EXPECT_GE(c->rect.height, 48.0f) << c->name;
        const LaidOut* label = After(layout, c->name);
        if (!label || !label->text || label->rect.width != c->rect.width) continue;  // not a labelled button
        const float room = 0.05f * c->rect.width;
        EXPECT_GE(label->text->x, c->rect.x + room) << c->name << "'s label reaches its left end";
        EXPECT_LE(label->text->xMax(), c->rect.xMax() - room) << c->name << "'s label reaches its right end";
      }
    };
    Frames(2);
    check("main menu");
    ASSERT_TRUE(Open("Buyables"));
    for (int page = 1; page <= 3; ++page) {
      check("shop page " + std::to_string(page));
      if (page < 3) {
        Click("btnPageNext");
        Seconds(0.6);
      }
    }
    ASSERT_TRUE(Open("Settings"));
    check("settings");
    ASSERT_TRUE(Open("Game"));
    ASSERT_TRUE(UntilState(GameState::Play, 60 * 5));
    check("play");
    pm().OpenMenu();
    Frames(30);
    check("pause menu");
    pm().ResumeGame();
    Vector3 p = Ship()->transform().position();
    GameTemplates::Meteor().Instantiate(p + Vector3(0.0f, 3.0f, 0.0f), IdentityRotation())
        ->GetComponent<CustomGravity>()->gravityScale = 1.0f;
    ASSERT_TRUE(UntilState(GameState::GameOver, 60 * 3));
    Seconds(3.5);
    check("game over");
    for (const char* name : {"btnEasy", "btnShop", "btnAdsWatched", "btnGetWeener", "btnItem_banana_ship", "btnPageNext",
                             "btnPagePrev", "btnBack", "sliSfxVolume", "btnFacebook", "btnAdx2", "btnPause", "btnResume",
                             "btnMainMenuFromPause", "btnRestart", "btnMainMenu"})
      EXPECT_TRUE(seen.count(name)) << name << " was on some screen";
  }
}

// The shop's refusal fits its button on one line, as a price does.
TEST_F(ScreensLayout, NotEnoughWeenerFitsItsButtonOnOneLine) {
  for (int width : {360, 540, 412}) {
    SCOPED_TRACE(width);
    TearDown();
    SetUp();
    ASSERT_TRUE(Launch(width, width == 412 ? 915 : width * 16 / 9));
    ASSERT_TRUE(Open("Buyables"));
    Click("btnPageNext");
    Seconds(0.6);
    const std::vector<LaidOut> before = LayoutProbe::Read();
    const LaidOut* price = After(before, "btnItem_watermelon_ship");
    ASSERT_TRUE(price && price->text);
    const Rect oneLine = *price->text;
    Click("btnItem_watermelon_ship");
    ASSERT_EQ(TextOf("tmpItem_watermelon_ship"), "not enough weener");
    std::vector<LaidOut> layout = LayoutProbe::Read();
    const LaidOut* refusal = After(layout, "btnItem_watermelon_ship");
    ASSERT_TRUE(refusal && refusal->text);
    EXPECT_EQ(refusal->text->height, oneLine.height) << "one line";
    EXPECT_LE(refusal->text->width, LayoutProbe::Find(layout, "btnItem_watermelon_ship")->rect.width);
  }
}

// At both ends of the range the handle stands on its track, not past it.
TEST_F(ScreensLayout, TheSliderHandlesStayOnTheirTracks) {
  ASSERT_TRUE(Launch(540, 960));
  ASSERT_TRUE(Open("Settings"));
  for (float value : {0.0f, -80.0f, -40.0f}) {
    SCOPED_TRACE(value);
    ASSERT_TRUE(EventSystem::SetSliderValue("sliSfxVolume", value));
    std::vector<LaidOut> layout = LayoutProbe::Read();
    const LaidOut* track = After(layout, "sliSfxVolume", 1);
    const LaidOut* handle = After(layout, "sliSfxVolume", 4);
    ASSERT_TRUE(track && handle);
    ASSERT_EQ(track->name, "Track");
    ASSERT_EQ(handle->name, "Handle");
    EXPECT_GE(handle->rect.x, track->rect.x - 0.5f);
    EXPECT_LE(handle->rect.xMax(), track->rect.xMax() + 0.5f);
    // A press where the handle stands gives the value it shows.
    std::optional<Vector2> at = handle->rect.center();
    Slider* slider = GameObject::Find("sliSfxVolume")->GetComponent<Slider>();
    EXPECT_NEAR(slider->ValueAtScreenX(at->x), value, 0.2f);
  }
}
