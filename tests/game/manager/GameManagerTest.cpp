/*
 * Loads the same scene twice on a hand-driven clock and checks that the manager from the first
 * load survives with its balance, while the second copy is removed.
 */
#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "game/manager/GameManager.h"

using namespace engine;

TEST(GameManagerSpine, SecondCopyGoesAndTheFirstKeepsItsValues) {
  Log::SetStderr(false);
  VirtualClock clock;
  Engine engine(clock);
  engine.scenes().Register("WithManager", [] { GameObject::Create("GameManager")->AddComponent<GameManager>(); });
  engine.scenes().LoadScene("WithManager");
  auto frame = [&](int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(1.0 / 60);
      engine.Frame();
    }
  };
  frame(2);
  GameManager* first = GameManager::Instance();
  ASSERT_NE(first, nullptr);
  // The 77 marks this manager's state: if the second load reset the balance, the check after it
  // would read another number.
  first->SetWeeners(77);
  auto op = engine.scenes().LoadSceneAsync("WithManager");
  frame(3);
  ASSERT_TRUE(op->isDone);
  EXPECT_EQ(GameManager::Instance(), first);
  EXPECT_EQ(first->Weeners(), 77);
  EXPECT_EQ(FindObjectsOfType<GameManager>().size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("statisticPrefkeyAppOpenedAllTime"), 2) << "the copy still counts an opening";
  EXPECT_EQ(GameManager::gameState, GameState::MainMenu);
}
