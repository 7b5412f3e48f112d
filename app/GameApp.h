#pragma once
// The program: the engine with its subsystems, the game's scenes, the clock, the window or the
// headless screen, the script and the trace.
#include <chrono>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/Replay.h"
#include "app/ScriptRunner.h"
#include "engine/base/Clock.h"
#include "engine/runtime/Engine.h"

namespace engine {
class Window;
}
namespace services {
class SandboxAds;
}

class ReplayKeeper;
class ReplayPlayer;
class ReplayRecorder;

class GameApp {
 public:
  explicit GameApp(Options options);
  ~GameApp();

  // Everything up to the first scene; false with `error` when the run cannot start.
  bool Init(std::string& error);
  // Frames until the run ends; returns the exit code.
  int Run();
  // One frame (headless tests and benchmarks drive the game with this).
  void Frame();
  bool ended() const { return ended_; }
  // Also after a failed Init: 1 for a bad script, 3 for a data folder in use, else 2.
  int exitCode() const { return exitCode_; }

  engine::Engine& engine() { return *engine_; }
  const Options& options() const { return options_; }
  // How the game stands now, as a replay's end is compared.
  static ReplayOutcome CurrentOutcome();

 private:
  bool Start(std::string& error);
  std::string TraceFailureLine() const;
  // The file --replay names, "best" found in the data folder; empty when there is no folder.
  std::string ReplayPath() const;
  // Why writing `target` for `option` would destroy an input of the launch or the store; empty
  // when it would not.
  std::string OverwriteLine(const std::string& option, const std::string& target, const std::string& dataDir) const;
  bool LoadReplay(std::string& error);
  // `dataDir`: the launch's data folder, where the game-over screen keeps replays; may be empty.
  void StartRecording(uint64_t seed, const std::string& dataDir);
  void InstallSubsystems();
  DriverHooks MakeHooks();
  double NextStep();
  void PaceReplay();
  void EndReplay();
  void WriteRecording();
  void CheckEnd();

  Options options_;
  DataFolder dataFolder_;  // first in, last out: the lock outlives the store
  std::unique_ptr<engine::Clock> clock_;
  engine::VirtualClock* virtualClock_ = nullptr;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<ScriptRunner> script_;
  std::shared_ptr<services::SandboxAds> sandbox_;
  std::unique_ptr<ReplayRecorder> recorder_;
  std::unique_ptr<ReplayKeeper> keeper_;
  std::unique_ptr<ReplayPlayer> player_;
  // The window's clock: the steady clock read once a frame, in whole microseconds.
  std::chrono::steady_clock::time_point windowStart_;
  long long windowMicroseconds_ = 0;
  std::chrono::steady_clock::time_point replayStart_;
  bool ended_ = false;
  bool traceFailureTold_ = false;
  int exitCode_ = 0;
};
