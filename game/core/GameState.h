#pragma once
// The global state of the game; the play scene drives values 2 to 7.
#include <string>

enum class GameState : int {
  Preload = 0,
  MainMenu = 1,
  LoadGameScene = 2,
  GameReady = 3,
  PrepareGame = 4,
  Play = 5,
  Pause = 6,
  GameOver = 7,
};

const char* GameStateName(GameState state);
