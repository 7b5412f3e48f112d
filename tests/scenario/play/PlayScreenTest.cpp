// The play screen as the player's finger meets it: every label and button on screen under the
// canvas, the two panels closed until the game opens them, and clicks through the real event
// path (press and release on the element's place on screen).
#include <optional>
#include <string>

#include "engine/math/Camera.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/CustomGravity.h"
#include "game/scenes/ScreenPanel.h"
#include "tests/scenario/play/PlayFixture.h"

using namespace engine;

// Boots the game through the fixture, finds elements by name, and checks whether each has a place
// on screen, whether a panel blocks clicks, and which state the game reaches. ClickThrough sets
// the mouse at an element's ScreenPointOf position and lets frames run, so it can act just on
// elements that have such a position. Where a closed panel's button has none, the tests call Click
// by name instead. Each test is one continuous run in which later checks rely on the state left by
// earlier steps, which is why the steps that others depend on use ASSERT.
class PlayScreen : public PlayFixture {
 protected:
  // What the driver's `click` does: press on the element's centre, release on the next frame.
  // False when the element is not on the screen.
  bool ClickThrough(const std::string& name) {
    // The lookup comes before any input is set, so a false result leaves the mouse where it was
    // and runs no frames.
    std::optional<Vector2> at = EventSystem::ScreenPointOf(name);
    if (!at) return false;
    Input::SetMousePosition(at->x, at->y);
    Input::SetMouseButton(0, true);
    // A frame has to run between press and release so that the game meets the button held, and one
    // more after the release so its effect is in place when the caller checks.
    Frames(1);
    Input::SetMouseButton(0, false);
    Frames(1);
    return true;
  }
  bool OnScreen(const std::string& name) { return EventSystem::ScreenPointOf(name).has_value(); }
  // Spawns the meteor three units above the ship's current position and sets its gravity scale to
  // 1. It runs no frames itself, so the caller has to wait for the hit, as the game-over test does
  // for up to 120 frames.
  void DropMeteorOnShip() {
    Vector3 p = Ship()->transform().position();
    GameObject* m = GameTemplates::Meteor().Instantiate(p + Vector3(0.0f, 3.0f, 0.0f), IdentityRotation());
    m->GetComponent<CustomGravity>()->gravityScale = 1.0f;
  }
  // The cast gives null when the animator is not a ScreenPanel, so the first test asserts on it
  // before calling isOpen.
  static ScreenPanel* PanelOf(Animator* a) { return dynamic_cast<ScreenPanel*>(a); }
  static GameObject& Body(Animator* a) { return a->transform().Find(ScreenPanel::kBody)->gameObject(); }
  // Counts the text events logged for one object so far. Comparing the count before and after an
  // action shows whether the label was written in between.
  int TextSets(const std::string& object) { return static_cast<int>(EventsWhere("text", "object", object).size()); }

  const char* panelButtons[5] = {"btnRestart", "btnMainMenu", "btnResume", "btnRestartFromMenu",
                                 "btnMainMenuFromPause"};
};

TEST_F(PlayScreen, TheBarAndTheCountdownShowAndBothPanelsStartClosed) {
  ASSERT_TRUE(BootToGame(GameMode::Medium));
  const float height = static_cast<float>(Screen::height());
  for (const char* name : {"tmpScore", "tmpLevelText", "tmpWeeners"}) {
    std::optional<Vector2> at = EventSystem::ScreenPointOf(name);
    ASSERT_TRUE(at.has_value()) << name << " is under the canvas and on screen";
    // Screen y grows upward, so the top row has the large values: at a height of 960 this bound is
    // 912, and the bottom-corner bound below is 144.
    EXPECT_GT(at->y, height * 0.95f) << name << " sits in the row along the top";
  }
  for (const char* name : {"btnAdx2", "btnPause"}) {
    std::optional<Vector2> at = EventSystem::ScreenPointOf(name);
    ASSERT_TRUE(at.has_value()) << name << " is under the canvas and on screen";
    EXPECT_LT(at->y, height * 0.15f) << name << " sits in a bottom corner";
  }
  std::optional<Vector2> count = EventSystem::ScreenPointOf("tmpCountDown");
  ASSERT_TRUE(count.has_value());
  // The world point is projected to screen coordinates first, so both heights are compared in the
  // same units.
  EXPECT_GT(count->y, Camera::main()->WorldToScreenPoint(Vector3(0.0f, 1.5f, 25.0f)).y) << "above the ship's rest";

  for (const char* name : panelButtons) EXPECT_FALSE(OnScreen(name)) << name << " waits off the screen";
  for (Animator* a : {ui().anmGameOverScreen.get(), ui().anmMenuScreen.get()}) {
    ASSERT_NE(PanelOf(a), nullptr);
    // Unscaled time is what lets a panel move while the time scale is 0, which the pause test
    // depends on.
    EXPECT_EQ(a->updateMode, AnimatorUpdateMode::UnscaledTime);
    EXPECT_FALSE(PanelOf(a)->isOpen());
    EXPECT_EQ(CanvasGroup::EffectiveAlpha(Body(a)), 0.0f);
    EXPECT_FALSE(CanvasGroup::BlocksRaycasts(Body(a)));
  }
  // Not even a direct click reaches a closed panel's button.
  Click("btnResume");
  Click("btnRestartFromMenu");
  // Neither click may have moved the game out of PrepareGame. The countdown then has to reach Play
  // within 240 frames.
  EXPECT_EQ(GameManager::gameState, GameState::PrepareGame);
  EXPECT_TRUE(UntilState(GameState::Play, 60 * 4));
  EXPECT_FALSE(OnScreen("tmpCountDown")) << "hidden once play begins";
}

TEST_F(PlayScreen, ThePauseMenuSlidesInWhileTimeStandsStillAndTakesRealClicks) {
  ASSERT_TRUE(BootToGame(GameMode::Easy));
  ASSERT_TRUE(UntilState(GameState::Play, 60 * 5));
  Seconds(1);
  ASSERT_TRUE(ClickThrough("btnPause"));
  ASSERT_EQ(GameManager::gameState, GameState::Pause);
  // Asserted because the slide-in check below proves nothing unless game time really stands still.
  ASSERT_EQ(Time::timeScale(), 0.0f);
  Animator* menu = ui().anmMenuScreen.get();
  Seconds(ScreenPanel::kOpenSeconds);
  EXPECT_EQ(RectTransform::Of(Body(menu)).anchoredPosition, Vector2(0.0f)) << "slid in with game time at 0";
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(Body(menu)), 1.0f);
  for (const char* name : {"tmpCurrentScore", "btnResume", "btnRestartFromMenu", "btnMainMenuFromPause"}) {
    EXPECT_TRUE(OnScreen(name)) << name;
  }
  EXPECT_FALSE(OnScreen("btnRestart")) << "the game-over screen stays closed";

  // The dimmed view is modal: the pause button beneath it takes no press.
  int scoreSets = TextSets("tmpCurrentScore");
  // ClickThrough returns true even for a covered button, since it reports only that the element
  // has a screen position. The proof that the press was blocked is the unchanged number of writes
  // to the score label.
  ASSERT_TRUE(ClickThrough("btnPause"));
  EXPECT_EQ(TextSets("tmpCurrentScore"), scoreSets);

  ASSERT_TRUE(ClickThrough("btnResume"));
  EXPECT_EQ(GameManager::gameState, GameState::Play);
  // Checked before the closing time has run, so blocking must end as the panel starts to close,
  // while alpha and position are checked only after kCloseSeconds.
  EXPECT_FALSE(CanvasGroup::BlocksRaycasts(Body(menu))) << "no clicks from the moment it closes";
  Seconds(ScreenPanel::kCloseSeconds);
  EXPECT_FALSE(OnScreen("btnResume")) << "parked again";
  EXPECT_EQ(CanvasGroup::EffectiveAlpha(Body(menu)), 0.0f);
  ASSERT_TRUE(ClickThrough("btnPause")) << "the play screen takes clicks again";
  EXPECT_EQ(GameManager::gameState, GameState::Pause);
}

TEST_F(PlayScreen, TheGameOverScreenTakesClicksOnlyOnceItHasOpened) {
  ASSERT_TRUE(BootToGame(GameMode::Hard));
  ASSERT_TRUE(UntilState(GameState::Play, 60 * 5));
  DropMeteorOnShip();
  ASSERT_TRUE(UntilState(GameState::GameOver, 120));
  // The closed panel's button has no screen position, so nothing is pressed here. The click by
  // name that follows tries the same button without needing one.
  EXPECT_FALSE(ClickThrough("btnRestart"));
  Click("btnRestart");
  Frames(2);
  EXPECT_FALSE(pm().resetGameFlag) << "a closed screen's button does nothing";
  EXPECT_EQ(EventsWhere("log", "line", "Is Ad Loadet True").size(), 0u);

  Animator* screen = ui().anmGameOverScreen.get();
  // Waits up to 180 frames for the opening state, then one more frame before the panel's elements
  // are looked up.
  ASSERT_TRUE(FramesUntil([&] { return screen->currentState() == "OpenGameOverScreen"; }, 60 * 3));
  Frames(1);
  for (const char* name : {"tmpGameOverScreenScore", "tmpLevel", "tmpMeteorsPassed", "btnRestart", "btnMainMenu"}) {
    EXPECT_TRUE(OnScreen(name)) << name;
  }
  // Pressed at once, while the card still slides in: the press and the release land on it.
  ASSERT_TRUE(ClickThrough("btnRestart"));
  ASSERT_TRUE(UntilState(GameState::PrepareGame, 60 * 10)) << "after the interstitial";
  EXPECT_EQ(screen->currentState(), "CloseGameOverScreen");
  Seconds(ScreenPanel::kCloseSeconds);
  EXPECT_FALSE(OnScreen("btnRestart"));
  EXPECT_TRUE(OnScreen("tmpCountDown"));
}
