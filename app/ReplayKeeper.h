#pragma once
// Keeps the replays of the launch's games in the data folder's "replays" folder: when a game's
// game-over screen comes up, the replay of the launch up to then is kept as that game's, the
// last ten games' and the best score's (best.ufocat-replay), no more.
#include <cstdint>
#include <optional>
#include <string>

#include "app/Replay.h"
#include "game/core/GameState.h"

class ReplayRecorder;

class ReplayKeeper {
 public:
  static constexpr int kLastGames = 10;
  // The game-over screen opens this long (real time) after the hit.
  static constexpr double kScreenDelaySeconds = 2.5;

  // The replays folder of a data folder, and the best game's file in it.
  static std::string FolderIn(const std::string& dataDir);
  static std::string BestFileIn(const std::string& dataDir);

  explicit ReplayKeeper(std::string dataDir);

  // After every recorded frame.
  void AfterFrame(const ReplayRecorder& recorder);
  // At the end of the launch: a game whose screen had not come up yet is kept all the same.
  void Finish(const ReplayRecorder& recorder);

 private:
  void Keep(const ReplayRecorder& recorder);
  bool BestIsBelow(int score) const;
  void Prune() const;
  void Fail(const std::string& why);

  std::string folder_;
  std::string bestFile_;
  GameState last_ = GameState::Preload;
  uint64_t startFrame_ = 0;
  std::optional<ReplayKeptGame> pending_;
  double pendingSince_ = 0.0;
  bool failed_ = false;  // one error line a launch
};
