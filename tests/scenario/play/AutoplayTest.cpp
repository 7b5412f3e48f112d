// The bot plays through the real pointer path: on Easy it reaches level 20 in nine seeds of ten.
#include "tests/scenario/play/PlayFixture.h"

TEST_F(PlayFixture, AutoplayReachesLevelTwentyOnEasy) {
#ifdef UFOCAT_SANITIZED
  // The sanitizer build checks the memory of a few games; the release build counts all ten.
  const uint64_t seeds = 3;
  const int needed = 2;
#else
  const uint64_t seeds = 10;
  const int needed = 9;
#endif
  int reached = 0;
  for (uint64_t seed = 1; seed <= seeds; ++seed) {
    if (seed > 1) {
      TearDown();
      SetUp();
    }
    Options o;
    o.seed = seed;
    o.seedGiven = true;
    ASSERT_TRUE(BootToGame(GameMode::Easy, o));
    Autoplay::SetEnabled(true);
    ASSERT_TRUE(UntilState(GameState::Play, 60 * 5));
    FramesUntil([&] { return GameManager::gameState != GameState::Play || pm().level >= 20; }, 60 * 240);
    if (pm().level >= 20) ++reached;
    EXPECT_GT(GameManager::Instance()->Weeners(), 0) << "it chases weeners too, seed " << seed;
    // The bot presses only during play: a press in the frame after it lets go would be its own.
    Autoplay::SetEnabled(false);
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
  }
  EXPECT_GE(reached, needed);
}

TEST_F(PlayFixture, AutoplayLetsGoOutsidePlay) {
  ASSERT_TRUE(BootToGame(GameMode::Hard));
  Autoplay::SetEnabled(true);
  Frames(30);
  EXPECT_FALSE(engine::Input::GetMouseButton(0)) << "no press during the countdown";
  ASSERT_TRUE(UntilState(GameState::Play, 60 * 5));
  Frames(2);
  EXPECT_TRUE(engine::Input::GetMouseButton(0));
  pm().OpenMenu();
  Frames(2);
  EXPECT_FALSE(engine::Input::GetMouseButton(0)) << "paused: the finger is lifted";
}
