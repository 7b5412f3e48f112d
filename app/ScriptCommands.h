#pragma once
// The script's commands, each in one place: its name, its arguments and their kinds, and the
// runner's step that carries it out. The parser checks a line against its command's entry and
// the runner runs the entry's step, so a new command is one more entry (and its step).
#include <cstddef>
#include <string_view>
#include <vector>

struct ScriptCommand;
class ScriptRunner;

// What an argument must be. A bad one refuses the line with the kind's reason.
enum class ScriptArg {
  Word,     // any word: an object, a scene, a state, a file, a setting
  Number,   // a finite number ("expects numbers")
  Timeout,  // a finite number of seconds ("the timeout must be a number")
  Value,    // a finite number to set ("the value must be a number")
  OnOff,    // on or off
  Text,     // runs to the end of the line; a quoted one may be followed by more arguments
};

// No line takes more arguments than this (a text's words included).
constexpr size_t kMostScriptArguments = 99;

struct ScriptCommandKind {
  std::string_view name;
  std::vector<ScriptArg> args;  // in order
  size_t required;              // how many of them must be given
  bool repeatsLast = false;     // the last kind may be given again, up to kMostScriptArguments
  // The runner's step, once a frame until it is done: true when the next command may start.
  bool (ScriptRunner::*run)(const ScriptCommand& cmd) = nullptr;

  size_t mostArgs() const { return repeatsLast ? kMostScriptArguments : args.size(); }
  ScriptArg ArgAt(size_t index) const { return index < args.size() ? args[index] : args.back(); }
};

// The command of that name; null for a name that is none.
const ScriptCommandKind* FindScriptCommand(std::string_view name);
