/*
 * Plays a checked script against the running game, with Step called once a frame. Step reads a
 * command from the script and runs it through the member pointer in its table entry: true moves on
 * to the next command, false runs the same one again next frame. Commands that last several frames
 * keep their place in phase_ and measure time from startedAt_, both reset when a command starts.
 * Fail and Quit end the loop through finished_.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/base/Log.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// There is no error check because the parser has already refused number, value and timeout
// arguments that are not finite numbers.
double Num(const std::string& s) { return std::strtod(s.c_str(), nullptr); }
}  // namespace

ScriptRunner::ScriptRunner(Script script, DriverHooks hooks) : script_(std::move(script)), hooks_(std::move(hooks)) {}

double ScriptRunner::Now() const { return Time::realtimeAsDouble(); }

void ScriptRunner::Fail(const ScriptCommand& cmd, const std::string& why) {
  Log::Error("script line " + std::to_string(cmd.line) + " (" + cmd.name + "): " + why);
  finished_ = true;
  quit_ = true;
  exitCode_ = 1;
}

void ScriptRunner::Step() {
  // Several instant commands may run in one frame; a wait or a multi-frame gesture stops here.
  while (!finished_) {
    if (next_ >= script_.size()) {
      // Running out of commands finishes the script but leaves quit_ false, unlike quit or a
      // failure.
      finished_ = true;
      return;
    }
    // The line is parsed once, on the command's first frame; later frames reuse current_ and its
    // start time.
    if (!started_) {
      current_ = script_.at(next_);
      started_ = true;
      startedAt_ = Now();
      phase_ = 0;
    }
    yieldFrame_ = false;
    if (!Run(current_)) return;
    started_ = false;
    ++next_;
    // The event system must see each change of the button in a frame of its own.
    if (yieldFrame_) return;
  }
}

bool ScriptRunner::Run(const ScriptCommand& cmd) {
  if (!cmd.kind || !cmd.kind->run) {
    Fail(cmd, "unknown command");
    return false;
  }
  return (this->*cmd.kind->run)(cmd);
}

double ScriptRunner::TimeoutAt(const ScriptCommand& cmd, size_t index) {
  return cmd.args.size() > index ? Num(cmd.args[index]) : kDefaultTimeout;
}

// The waits test their condition before calling this, so one that comes true on a late frame still
// succeeds.
bool ScriptRunner::TimedOut(double limit) const { return Now() - startedAt_ > limit + 1e-9; }

// The margin absorbs rounding in the clock: ten steps of 0.1 add up to 0.9999999999999999, which
// still ends a wait of 1. A wait of zero or less ends at once.
bool ScriptRunner::Wait(const ScriptCommand& cmd) { return Now() - startedAt_ + 1e-9 >= Num(cmd.args[0]); }

bool ScriptRunner::WaitScene(const ScriptCommand& cmd) {
  if (SceneManager::Current().activeSceneName() == cmd.args[0]) return true;
  if (TimedOut(TimeoutAt(cmd, 1))) Fail(cmd, "timed out waiting for the scene " + cmd.args[0]);
  return false;
}

bool ScriptRunner::WaitState(const ScriptCommand& cmd) {
  // Without a gameState hook the state never matches, so the command runs into its timeout.
  if (hooks_.gameState && hooks_.gameState() == cmd.args[0]) return true;
  if (TimedOut(TimeoutAt(cmd, 1))) Fail(cmd, "timed out waiting for the state " + cmd.args[0]);
  return false;
}

bool ScriptRunner::WaitText(const ScriptCommand& cmd) {
  // The object is looked up again each frame, so it may appear after the wait began, and no
  // pointer to it is held between frames.
  GameObject* go = GameObject::Find(cmd.args[0]);
  Text* text = go ? go->GetComponent<Text>() : nullptr;
  // The match is exact. An unquoted text takes the rest of the line: wait-text Score 10 5 waits
  // for "10 5" with the default timeout, while wait-text Score "10" 5 waits for "10" for 5
  // seconds.
  if (text && text->text() == cmd.args[1]) return true;
  if (TimedOut(TimeoutAt(cmd, 2))) {
    Fail(cmd, "timed out waiting for " + cmd.args[0] + " to read '" + cmd.args[1] + "'" +
                  (text ? " (it reads '" + text->text() + "')" : go ? " (it has no text)" : " (no such object)"));
  }
  return false;
}

bool ScriptRunner::Click(const ScriptCommand& cmd) {
  // Press on one frame, release on the next: the event system sees a real click.
  if (phase_ == 0) {
    std::optional<Vector2> point = hooks_.pointOf ? hooks_.pointOf(cmd.args[0]) : std::nullopt;
    if (!point) {
      // A button outside every canvas has no place on screen: click it directly.
      if (!hooks_.click || !hooks_.click(cmd.args[0])) {
        Fail(cmd, "no button named " + cmd.args[0]);
        return false;
      }
      return true;
    }
    // Kept so that the release lands where the press did, even if the element has moved by the
    // next frame.
    pointer_ = *point;
    Input::SetMousePosition(point->x, point->y);
    Input::SetMouseButton(0, true);
    phase_ = 1;
    return false;
  }
  Input::SetMousePosition(pointer_.x, pointer_.y);
  Input::SetMouseButton(0, false);
  yieldFrame_ = true;
  return true;
}

bool ScriptRunner::Press(const ScriptCommand& cmd) {
  // Move reads the same first two arguments; the pointer must be in place before the button goes
  // down. The button then stays down until a later command lets it go.
  Move(cmd);
  Input::SetMouseButton(0, true);
  yieldFrame_ = true;
  return true;
}

bool ScriptRunner::Move(const ScriptCommand& cmd) {
  pointer_ = Vector2(static_cast<float>(Num(cmd.args[0])), static_cast<float>(Num(cmd.args[1])));
  Input::SetMousePosition(pointer_.x, pointer_.y);
  // No frame is yielded, so the next command runs in this same frame; put a wait between moves
  // that must be seen one by one.
  return true;
}

bool ScriptRunner::Release(const ScriptCommand&) {
  Input::SetMouseButton(0, false);
  yieldFrame_ = true;
  return true;
}

bool ScriptRunner::Drag(const ScriptCommand& cmd) {
  Vector2 a(static_cast<float>(Num(cmd.args[0])), static_cast<float>(Num(cmd.args[1])));
  Vector2 b(static_cast<float>(Num(cmd.args[2])), static_cast<float>(Num(cmd.args[3])));
  double seconds = std::max(0.0, Num(cmd.args[4]));
  if (phase_ == 0) {
    Input::SetMousePosition(a.x, a.y);
    Input::SetMouseButton(0, true);
    phase_ = 1;
    return false;
  }
  // Time counts from the frame of the press: 0.25 s into a drag of 0.5 s, t is 0.5 and the pointer
  // is halfway. A drag of 0 seconds still takes three frames: press at a, move to b, release at b.
  double t = seconds > 0 ? std::min(1.0, (Now() - startedAt_) / seconds) : 1.0;
  Vector2 p = a + (b - a) * static_cast<float>(t);
  Input::SetMousePosition(p.x, p.y);
  if (phase_ == 1) {
    if (t >= 1.0) phase_ = 2;  // one more frame at the end point, then release
    return false;
  }
  Input::SetMouseButton(0, false);
  pointer_ = b;
  yieldFrame_ = true;
  return true;
}

bool ScriptRunner::Slider(const ScriptCommand& cmd) {
  if (!hooks_.slider || !hooks_.slider(cmd.args[0], static_cast<float>(Num(cmd.args[1])))) {
    // Returning true after Fail is harmless to the order: finished_ stops Step before another
    // command starts.
    Fail(cmd, "no slider named " + cmd.args[0]);
  }
  return true;
}

bool ScriptRunner::Ads(const ScriptCommand& cmd) {
  std::string settings;
  // The words are joined with single spaces, whatever spacing the line had.
  for (auto& a : cmd.args) settings += (settings.empty() ? "" : " ") + a;
  if (hooks_.ads && !hooks_.ads(settings)) Fail(cmd, "bad advert settings");
  return true;
}

bool ScriptRunner::Autoplay(const ScriptCommand& cmd) {
  if (hooks_.autoplay) hooks_.autoplay(cmd.args[0] == "on");
  return true;
}

bool ScriptRunner::Screenshot(const ScriptCommand& cmd) {
  // A failed screenshot is only logged: the script goes on and the exit code stays as it was. A
  // failed layout, or a missing layout hook, ends the script with 1.
  if (hooks_.screenshot && !hooks_.screenshot(cmd.args[0])) Log::Error("screenshot " + cmd.args[0] + " was not written");
  return true;
}

bool ScriptRunner::Layout(const ScriptCommand& cmd) {
  if (!hooks_.layout || !hooks_.layout(cmd.args[0])) Fail(cmd, "the layout could not be written to " + cmd.args[0]);
  return true;
}

bool ScriptRunner::Quit(const ScriptCommand&) {
  quit_ = true;
  finished_ = true;
  return true;
}
