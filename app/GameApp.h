#pragma once
// The program: the engine with its subsystems, the game's scenes, the clock, the window or the
// headless screen, the script and the trace.
#include <chrono>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/Replay.h"
#include "app/ScriptRunner.h"
#include "engine/platform/Clock.h"
#include "engine/runtime/Engine.h"

namespace engine {
class DesktopWindow;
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
  int exitCode() const { return exitCode_; }

  engine::Engine& engine() { return *engine_; }
  const Options& options() const { return options_; }
  // How the game stands now, as a replay's end is compared.
  static ReplayOutcome CurrentOutcome();

 private:
  bool LoadReplay(std::string& error);
  void StartRecording(uint64_t seed);
  void InstallSubsystems();
  DriverHooks MakeHooks();
  double NextStep();
  void PaceReplay();
  void EndReplay();
  void WriteRecording();
  void CheckEnd();

  Options options_;
  std::unique_ptr<engine::Clock> clock_;
  engine::VirtualClock* virtualClock_ = nullptr;
  std::unique_ptr<engine::DesktopWindow> window_;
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
  int exitCode_ = 0;
};
