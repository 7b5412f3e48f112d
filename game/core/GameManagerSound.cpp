#include "game/core/GameManager.h"

// The sound steps of the start-up sequence; they reach the sound component once it is wired.
::Sound* GameManager::Sound() const { return nullptr; }
void GameManager::ApplyVolumes(float, float) {}
void GameManager::PlayMainMenuAmbience() {}
