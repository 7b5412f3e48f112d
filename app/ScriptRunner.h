#pragma once
// Runs a script one frame at a time, at the platform-events step: input first, then waits.
#include <functional>
#include <optional>
#include <string>

#include "app/Script.h"
#include "engine/math/Math.h"

struct DriverHooks {
  // The screen point of a UI element (for clicks through the event path); nothing if unknown.
  std::function<std::optional<engine::Vector2>(const std::string&)> pointOf;
  std::function<bool(const std::string& object, float value)> slider;
  std::function<bool(const std::string& settings)> ads;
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
  bool Run(const ScriptCommand& cmd);  // true: done, go to the next command
  void Fail(const ScriptCommand& cmd, const std::string& why);
  double Now() const;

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
