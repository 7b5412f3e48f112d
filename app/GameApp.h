#pragma once
// The program: the engine with its subsystems, the game's scenes, the clock, the window or the
// headless screen, the script and the trace.
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/ScriptRunner.h"
#include "engine/platform/Clock.h"
#include "engine/runtime/Engine.h"

namespace engine {
class DesktopWindow;
}
namespace services {
class SandboxAds;
}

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

 private:
  bool Start(std::string& error);
  std::string TraceFailureLine() const;
  void InstallSubsystems();
  DriverHooks MakeHooks();
  void CheckEnd();

  Options options_;
  DataFolder dataFolder_;  // first in, last out: the lock outlives the store
  std::unique_ptr<engine::Clock> clock_;
  engine::VirtualClock* virtualClock_ = nullptr;
  std::unique_ptr<engine::DesktopWindow> window_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<ScriptRunner> script_;
  std::shared_ptr<services::SandboxAds> sandbox_;
  bool ended_ = false;
  bool traceFailureTold_ = false;
  int exitCode_ = 0;
};
