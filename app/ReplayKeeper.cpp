/*
 * Watches the game state after each frame and saves the recording when a game ends. AfterFrame
 * notes the frame where a countdown starts and, on game over, fills `pending_` with the score and
 * frame range. Keep writes it later, once the delay has run out, the state has moved on or Finish
 * is called: it saves a numbered file, prunes older ones and replaces the best file if the score
 * beats it. Calls must follow frame order, since state changes are found by comparing with
 * `last_`.
 */
#include "app/ReplayKeeper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/ReplayFiles.h"
#include "app/ReplayReader.h"
#include "app/ReplayRecorder.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "game/manager/GameManager.h"
#include "game/gameplay/PlayManager.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kGamePrefix = "game-";

// The number of a kept game's file ("game-000012.ufocat-replay"), or -1.
long long GameNumber(const std::string& name) {
  std::string suffix = kReplayFileSuffix;
  // The length test leaves room for at least one digit, so the substr length below cannot wrap.
  if (name.size() <= std::string(kGamePrefix).size() + suffix.size() || name.rfind(kGamePrefix, 0) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return -1;
  }
  size_t prefix = std::string(kGamePrefix).size();
  std::string digits = name.substr(prefix, name.size() - prefix - suffix.size());
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // Twelve digits fit a long long, so stoll cannot throw for range.
  if (digits.empty() || digits.size() > 12 || !std::all_of(digits.begin(), digits.end(), digit)) return -1;
  return std::stoll(digits);
}

std::vector<std::pair<long long, fs::path>> KeptGames(const std::string& folder) {
  std::vector<std::pair<long long, fs::path>> games;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    long long n = GameNumber(it->path().filename().string());
    if (n >= 0) games.emplace_back(n, it->path());
  }
  // Sorted by number, not name: names are padded to six digits at least, so 1000000 follows 999999
  // here but would come before it as text.
  std::sort(games.begin(), games.end());
  return games;
}
}  // namespace

std::string ReplayKeeper::FolderIn(const std::string& dataDir) { return (fs::path(dataDir) / "replays").string(); }

std::string ReplayKeeper::BestFileIn(const std::string& dataDir) {
  return (fs::path(FolderIn(dataDir)) / (std::string("best") + kReplayFileSuffix)).string();
}

ReplayKeeper::ReplayKeeper(std::string dataDir) : folder_(FolderIn(dataDir)), bestFile_(BestFileIn(dataDir)) {}

void ReplayKeeper::AfterFrame(const ReplayRecorder& recorder) {
  GameState state = GameManager::gameState;
  if (state != last_) {
    if (state == GameState::PrepareGame) startFrame_ = recorder.frameCount();
    if (state == GameState::GameOver) {
      if (PlayManager* pm = engine::FindObjectOfType<PlayManager>()) {
        ReplayKeptGame game;
        game.startFrame = startFrame_;
        game.endFrame = recorder.frameCount();
        double whole = std::trunc(static_cast<double>(pm->score));
        // Capped before the cast, as converting a double beyond int's range is undefined.
        game.score = whole >= 2147483647.0 ? 2147483647 : static_cast<int>(whole);
        game.level = pm->level;
        game.meteors = pm->meteorPassed;
        pending_ = game;
        pendingSince_ = engine::Time::realtimeAsDouble();
      }
    }
    last_ = state;
  }
  // Leaving the game-over state before the delay is up keeps the game at once; `pending_` has its
  // own copy of the start frame, so a new countdown does not disturb it. The 1e-9 absorbs rounding
  // in the clock sum.
  if (pending_ && (state != GameState::GameOver ||
                   engine::Time::realtimeAsDouble() + 1e-9 >= pendingSince_ + kScreenDelaySeconds)) {
    Keep(recorder);
  }
}

void ReplayKeeper::Finish(const ReplayRecorder& recorder) {
  if (pending_) Keep(recorder);
}

void ReplayKeeper::Fail(const std::string& why) {
  if (!failed_) engine::Log::Error("The replay of this game could not be kept in " + folder_ + ": " + why);
  failed_ = true;
}

bool ReplayKeeper::BestIsBelow(int score) const {
  std::string bytes, error;
  ReplayHeader best;
  if (!ReadWholeFile(bestFile_, bytes, error) ||
      !ReplayReader::ReadHeader(bytes, best, error)) {
    return true;
  }
  // A best that this build cannot play makes way for one it can.
  return !best.kept || best.build != ReplayBuildId() || best.kept->score < score;
}

void ReplayKeeper::Prune() const {
  auto games = KeptGames(folder_);
  std::error_code ec;
  // Oldest first: with 12 files, i = 0 and 1 go and ten stay. Adding to i, rather than subtracting
  // from the size, avoids wrapping when there are fewer than ten.
  for (size_t i = 0; i + kLastGames < games.size(); ++i) fs::remove(games[i].second, ec);
  // Half-written files of a launch that was killed while it kept one.
  std::vector<fs::path> parts;
  // Gathered first and removed afterwards, so the folder does not change under the iterator.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".part") parts.push_back(it->path());
  }
  for (const fs::path& part : parts) fs::remove(part, ec);
}

void ReplayKeeper::Keep(const ReplayRecorder& recorder) {
  ReplayKeptGame game = *pending_;
  // Cleared before anything can fail, so a failed save is not tried again every frame.
  pending_.reset();
  if (recorder.full()) return;  // its later frames are missing: it would not play this game
  // Owner-only, as the store is: a replay holds a copy of the saved game.
  std::string why;
  if (!engine::MakeOwnerOnlyFolder(folder_, why)) return Fail(why);
  std::string bytes = recorder.File(game);
  auto games = KeptGames(folder_);
  // One past the highest number, so numbers keep rising after pruning: with 3 to 12 kept, the next
  // is 13.
  long long number = games.empty() ? 1 : games.back().first + 1;
  char name[64];
  std::snprintf(name, sizeof name, "%s%06lld%s", kGamePrefix, number, kReplayFileSuffix);
  std::string error;
  if (!WriteFileAtomically((fs::path(folder_) / name).string(), bytes, error)) return Fail(error);
  Prune();
  if (BestIsBelow(game.score) &&
      !WriteFileAtomically(bestFile_, bytes, error)) {
    Fail(error);
  }
}
