/*
 * Steps the game frame by frame to check what pauses it and what does not. StartGame runs a script
 * as far as the countdown, then each test calls Frames and reads the game state. Escape is asked
 * for through a flag, which must be set before the frames that are to see it.
 */
#include "engine/input/Input.h"
#include "engine/base/Screen.h"
#include "engine/runtime/Time.h"
#include "game/manager/GameManager.h"
#include "tests/scenario/ScenarioFixture.h"

using engine::Input;
using engine::Key;

namespace {
class PauseKeysTest : public ScenarioFixture {
 protected:
  bool pressEscape = false;
  void StartGame() {
    ASSERT_TRUE(Start("wait-scene MainMenu\nclick btnHard\nwait-state PrepareGame 10\n"));
    // The flag is cleared as soon as the hook has run, so setting it once gives one press however
    // many frames follow.
    app().engine().AddPlatformEventsHook([this] {
      if (pressEscape) Input::PressKey(Key::Escape);
      pressEscape = false;
    });
    RunToEnd();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app().Frame();
  }
};
}  // namespace

TEST_F(PauseKeysTest, EscapeOpensAndClosesThePauseMenuButNotInTheCountdown) {
  StartGame();
  pressEscape = true;
  Frames(2);
  EXPECT_EQ(GameManager::gameState, GameState::PrepareGame) << "no pause in the countdown";
  // Enough frames to outlast the countdown; the assertion after it stops the test if not.
  Frames(200);
  ASSERT_EQ(GameManager::gameState, GameState::Play);
  pressEscape = true;
  Frames(2);
  EXPECT_EQ(GameManager::gameState, GameState::Pause);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  pressEscape = true;
  Frames(2);
  EXPECT_EQ(GameManager::gameState, GameState::Play);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PauseKeysTest, LosingFocusDuringPlayPauses) {
  StartGame();
  Frames(200);
  ASSERT_EQ(GameManager::gameState, GameState::Play);
  engine::Screen::SetFocused(false);
  Frames(2);
  EXPECT_EQ(GameManager::gameState, GameState::Pause);
  engine::Screen::SetFocused(true);
  Frames(2);
  EXPECT_EQ(GameManager::gameState, GameState::Pause) << "coming back keeps the pause menu open";
}
