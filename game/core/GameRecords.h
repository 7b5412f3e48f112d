#pragma once
// Loading and storing the game manager's records through the protected store. A record that is
// present but cannot be read back (its check failed, or its text is corrupt) gives the first
// launch's values, an error line, and is stored again.
#include <vector>

#include "game/core/Buyable.h"
#include "game/core/GamePreferences.h"
#include "game/core/GameSettings.h"
#include "game/core/TopScores.h"

class GameRecords {
 public:
  struct LoadedPreferences {
    GamePreferences preferences;
    // True when read from the store: only then do the mixer levels follow the volumes.
    bool fromStore = false;
  };

  // Reads the stored preferences; makes the defaults (with `vsync`, the platform's current
  // vertical-sync count) and stores them when there are none or they cannot be read.
  static LoadedPreferences LoadMyPreferences(int vsync);
  // Read or made, then stored back at once.
  static GameSettings SetupGameSettings();
  static TopScores SetupTopScores();
  // The weeners balance; 0 when absent or when its check fails.
  static int SetupWeeners();

  static void SaveGamePreferences(const GamePreferences& preferences);
  static void SaveGameSettings(const GameSettings& settings);
  static void SaveTopScores(const TopScores& topScores);
  static void SaveWeeners(int weeners);

  // Each field is raised on its own when the game's value is greater.
  static TopScores MergeTopScores(TopScores best, int level, int score, int meteors);
  // Merges into `best` and stores it, changed or not.
  static void SaveNewTopScores(TopScores& best, int level, int score, int meteors);

  // One catalogue entry as the shop opens: its stored record when there is one (keeping the
  // catalogue's object template), otherwise the entry itself, stored under its id's name.
  static Buyable LoadBuyable(const Buyable& catalogueEntry);
  static void SaveBuyable(const Buyable& buyable);
};
