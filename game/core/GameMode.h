#pragma once
// The difficulty of the next or current game.
enum class GameMode : int { Easy = 0, Medium = 1, Hard = 2 };

const char* GameModeName(GameMode mode);
