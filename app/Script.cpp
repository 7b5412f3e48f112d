#include "app/Script.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/ScriptCommands.h"

namespace {
// The words of a line; `ends` gets where each ends in it (past its closing quote).
std::vector<std::string> Split(const std::string& s, std::vector<size_t>& ends) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) break;
    if (s[i] == '"') {
      size_t end = s.find('"', i + 1);
      if (end == std::string::npos) end = s.size();
      out.push_back(s.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      size_t end = s.find_first_of(" \t", i);
      if (end == std::string::npos) end = s.size();
      out.push_back(s.substr(i, end - i));
      i = end;
    }
    ends.push_back(std::min(i, s.size()));
  }
  return out;
}

bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // nan and inf would make a wait that never ends and a pointer nowhere.
  return end == s.c_str() + s.size() && std::isfinite(v);
}

// Why an argument of that kind is refused; empty when it is good.
std::string Refusal(const ScriptCommandKind& command, ScriptArg kind, const std::string& arg) {
  switch (kind) {
    case ScriptArg::Number:
      return IsNumber(arg) ? "" : "expects numbers";
    case ScriptArg::Timeout:
      return IsNumber(arg) ? "" : "the timeout must be a number";
    case ScriptArg::Value:
      return IsNumber(arg) ? "" : "the value must be a number";
    case ScriptArg::OnOff:
      return arg == "on" || arg == "off" ? "" : std::string(command.name) + " takes on or off";
    case ScriptArg::Word:
    case ScriptArg::Text:
      break;
  }
  return "";
}

// One line of a script: false with `error` when it is bad; a line without a command leaves
// `cmd.name` empty.
bool ParseLine(std::string raw, int lineNo, ScriptCommand& cmd, std::string& error) {
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  std::string line = raw;
  // A '#' outside quotes starts a comment.
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) {
      line = line.substr(0, i);
      break;
    }
  }
  std::vector<size_t> ends;
  auto words = Split(line, ends);
  cmd = ScriptCommand{};
  if (words.empty()) return true;
  cmd.line = lineNo;
  cmd.name = words[0];
  cmd.args.assign(words.begin() + 1, words.end());
  auto fail = [&](const std::string& why) {
    error = "script line " + std::to_string(lineNo) + ": " + why + ": " + raw;
    return false;
  };
  const ScriptCommandKind* kind = FindScriptCommand(cmd.name);
  if (!kind) return fail("unknown command '" + cmd.name + "'");
  cmd.kind = kind;
  auto text = std::find(kind->args.begin(), kind->args.end(), ScriptArg::Text);
  // A text's words are counted once it is read.
  size_t most = text != kind->args.end() ? kMostScriptArguments : kind->mostArgs();
  if (cmd.args.size() < kind->required || cmd.args.size() > most) return fail("wrong number of arguments");
  if (size_t at = text - kind->args.begin(); text != kind->args.end() && cmd.args.size() > at) {
    // A quoted text may be followed by more arguments; an unquoted text runs to the end of
    // the line.
    // It starts after the word before it (the name is word 0).
    std::string rest = line.substr(ends[at]);
    size_t start = rest.find_first_not_of(" \t");
    rest = start == std::string::npos ? "" : rest.substr(start);
    size_t end = rest.find_last_not_of(" \t");
    rest = end == std::string::npos ? "" : rest.substr(0, end + 1);
    if (!rest.empty() && rest.front() == '"') {
      cmd.rest = cmd.args[at];
      if (cmd.args.size() > kind->mostArgs()) return fail("wrong number of arguments");
    } else {
      cmd.rest = rest;
      cmd.args.resize(at + 1);
      cmd.args[at] = rest;
    }
  }
  for (size_t i = 0; i < cmd.args.size(); ++i) {
    std::string why = Refusal(*kind, kind->ArgAt(i), cmd.args[i]);
    if (!why.empty()) return fail(why);
  }
  return true;
}

// The line that starts at `offset`, without its end.
std::string LineAt(const std::string& text, size_t offset) {
  size_t end = text.find('\n', offset);
  return text.substr(offset, end == std::string::npos ? std::string::npos : end - offset);
}
}  // namespace

ScriptCommand Script::at(size_t index) const {
  ScriptCommand cmd;
  std::string error;
  ParseLine(LineAt(text_, where_[index].offset), static_cast<int>(where_[index].line), cmd, error);
  return cmd;
}

std::optional<Script> ParseScript(std::string text, std::string& error) {
  if (text.size() > UINT32_MAX) {
    error = "the script is too large";
    return std::nullopt;
  }
  Script script;
  ScriptCommand cmd;
  uint32_t lineNo = 0;
  for (size_t offset = 0; offset < text.size();) {
    ++lineNo;
    size_t end = text.find('\n', offset);
    if (end == std::string::npos) end = text.size();
    if (!ParseLine(text.substr(offset, end - offset), static_cast<int>(lineNo), cmd, error)) return std::nullopt;
    if (!cmd.name.empty()) script.where_.push_back({static_cast<uint32_t>(offset), lineNo});
    offset = end + 1;
  }
  script.where_.shrink_to_fit();
  script.text_ = std::move(text);
  return script;
}

std::optional<Script> LoadScript(const std::string& path, std::string& error) {
  const std::string tooLarge = "the script " + path + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) {
    error = "cannot read the script " + path + " (" + std::strerror(errno) + ")";
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "the script " + path + " is not a plain file";
    return std::nullopt;
  }
  if (static_cast<unsigned long long>(st.st_size) > kMaxScriptBytes) {
    error = tooLarge;
    return std::nullopt;
  }
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) {
    error = "cannot read the script " + path + " (" + std::strerror(errno) + ")";
    return std::nullopt;
  }
  std::string text(static_cast<size_t>(st.st_size) + 1, '\0');
  size_t got = std::fread(text.data(), 1, text.size(), in);
  bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) {
    error = "cannot read the script " + path;
    return std::nullopt;
  }
  if (got > kMaxScriptBytes) {  // it grew since
    error = tooLarge;
    return std::nullopt;
  }
  text.resize(got);
  return ParseScript(std::move(text), error);
}
