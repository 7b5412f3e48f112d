#pragma once
// The script language of the headless driver (and of desktop demos): one command a line,
// '#' starts a comment. A text with spaces can be put in double quotes.
#include <optional>
#include <string>
#include <vector>

struct ScriptCommand {
  int line = 0;
  std::string name;
  std::vector<std::string> args;
  std::string rest;  // everything after the first argument, as written (wait-text's text)
};

struct Script {
  std::vector<ScriptCommand> commands;
};

// Fills `error` (naming the line) and returns nothing on an unknown command or bad arguments.
std::optional<Script> ParseScript(const std::string& text, std::string& error);
std::optional<Script> LoadScript(const std::string& path, std::string& error);
