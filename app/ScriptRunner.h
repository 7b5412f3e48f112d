#pragma once
// Runs a script one frame at a time, at the platform-events step: input first, then waits.
#include <functional>
#include <optional>
#include <string>

#include "app/Script.h"
#include "app/ScriptCommands.h"
#include "engine/math/Math.h"

struct DriverHooks {
  // The screen point of a UI element (for clicks through the event path); nothing if unknown.
  std::function<std::optional<engine::Vector2>(const std::string&)> pointOf;
  std::function<bool(const std::string& object, float value)> slider;
  std::function<bool(const std::string& settings)> ads;
  // A button that has no place on screen, clicked directly; false when there is none.
  std::function<bool(const std::string& object)> click;
  std::function<void(bool on)> autoplay;
  std::function<bool(const std::string& file)> screenshot;
  // Writes what stands where on the screen as JSON; false when the file cannot be written.
  std::function<bool(const std::string& file)> layout;
  std::function<std::string()> gameState;
};

class ScriptRunner {
 public:
  ScriptRunner(Script script, DriverHooks hooks);

  // Frame step 1.
  void Step();

  bool finished() const { return finished_; }
  bool quitRequested() const { return quit_; }
  // 0 for a script that ran through or quit; 1 for a timeout or a failed command.
  int exitCode() const { return exitCode_; }

  static constexpr double kDefaultTimeout = 60.0;

 private:
  // The table of commands holds the steps below.
  friend const ScriptCommandKind* FindScriptCommand(std::string_view name);

  bool Run(const ScriptCommand& cmd);  // true: done, go to the next command
  void Fail(const ScriptCommand& cmd, const std::string& why);
  double Now() const;
  // The command's timeout at that argument, or the default when it has none.
  static double TimeoutAt(const ScriptCommand& cmd, size_t index);
  bool TimedOut(double limit) const;

  // One step for each command of the table.
  bool Wait(const ScriptCommand& cmd);
  bool WaitScene(const ScriptCommand& cmd);
  bool WaitState(const ScriptCommand& cmd);
  bool WaitText(const ScriptCommand& cmd);
  bool Click(const ScriptCommand& cmd);
  bool Press(const ScriptCommand& cmd);
  bool Move(const ScriptCommand& cmd);
  bool Release(const ScriptCommand& cmd);
  bool Drag(const ScriptCommand& cmd);
  bool Slider(const ScriptCommand& cmd);
  bool Ads(const ScriptCommand& cmd);
  bool Autoplay(const ScriptCommand& cmd);
  bool Screenshot(const ScriptCommand& cmd);
  bool Layout(const ScriptCommand& cmd);
  bool Quit(const ScriptCommand& cmd);

  Script script_;
  ScriptCommand current_;  // the command under way, read from its line
  DriverHooks hooks_;
  size_t next_ = 0;
  bool started_ = false;  // the current command began
  double startedAt_ = 0.0;
  int phase_ = 0;
  engine::Vector2 pointer_{0.0f};
  bool yieldFrame_ = false;  // the command changed the button: the next one waits a frame
  bool finished_ = false;
  bool quit_ = false;
  int exitCode_ = 0;
};
