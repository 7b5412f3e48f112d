/*
 * Gives states and modes their names as text. Neither switch has a default, so a value outside the
 * listed enumerators, such as a cast 9, drops out to "Unknown"; a new enumerator needs its own
 * case.
 */
#include "game/core/GameState.h"

#include "game/core/GameMode.h"

const char* GameStateName(GameState state) {
  switch (state) {
    case GameState::Preload: return "Preload";
    case GameState::MainMenu: return "MainMenu";
    case GameState::LoadGameScene: return "LoadGameScene";
    case GameState::GameReady: return "GameReady";
    case GameState::PrepareGame: return "PrepareGame";
    case GameState::Play: return "Play";
    case GameState::Pause: return "Pause";
    case GameState::GameOver: return "GameOver";
  }
  return "Unknown";
}

const char* GameModeName(GameMode mode) {
  switch (mode) {
    case GameMode::Easy: return "Easy";
    case GameMode::Medium: return "Medium";
    case GameMode::Hard: return "Hard";
  }
  return "Unknown";
}
