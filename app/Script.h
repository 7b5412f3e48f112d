#pragma once
// The script language of the headless driver (and of desktop demos): one command a line,
// '#' starts a comment. A text with spaces can be put in double quotes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ScriptCommandKind;

struct ScriptCommand {
  int line = 0;
  std::string name;
  std::vector<std::string> args;
  std::string rest;  // everything after the first argument, as written (wait-text's text)
  const ScriptCommandKind* kind = nullptr;  // its entry in the table of commands
};

// A checked script. It keeps its text and where each command stands in it, and a command is
// read again from its line when it runs, so a script takes about the memory of its text.
class Script {
 public:
  size_t size() const { return where_.size(); }
  ScriptCommand at(size_t index) const;

 private:
  friend std::optional<Script> ParseScript(std::string text, std::string& error);
  struct Where {
    uint32_t offset;  // of the line in the text
    uint32_t line;    // its number, from 1
  };
  std::string text_;
  std::vector<Where> where_;
};

// The largest script file that is read, in bytes.
constexpr size_t kMaxScriptBytes = 4u << 20;

// Fills `error` (naming the line) and returns nothing on an unknown command or bad arguments.
std::optional<Script> ParseScript(std::string text, std::string& error);
// Also refuses what is not a plain file, or one larger than kMaxScriptBytes.
std::optional<Script> LoadScript(const std::string& path, std::string& error);
