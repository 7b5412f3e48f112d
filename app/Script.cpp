#include "app/Script.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace {
std::vector<std::string> Split(const std::string& s) {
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

struct Arity {
  size_t min;
  size_t max;
};

// One line of a script: false with `error` when it is bad; a line without a command leaves
// `cmd.name` empty.
bool ParseLine(std::string raw, int lineNo, ScriptCommand& cmd, std::string& error) {
  static const std::map<std::string, Arity> kCommands = {
      {"wait", {1, 1}},       {"wait-scene", {1, 2}}, {"wait-state", {1, 2}}, {"wait-text", {2, 99}},
      {"click", {1, 1}},      {"press", {2, 2}},      {"move", {2, 2}},       {"release", {0, 0}},
      {"drag", {5, 5}},       {"slider", {2, 2}},     {"ads", {1, 99}},       {"autoplay", {1, 1}},
      {"screenshot", {1, 1}}, {"quit", {0, 0}},
      {"layout", {1, 1}},
  };
  {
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
    auto words = Split(line);
    cmd = ScriptCommand{};
    if (words.empty()) return true;
    cmd.line = lineNo;
    cmd.name = words[0];
    cmd.args.assign(words.begin() + 1, words.end());
    auto it = kCommands.find(cmd.name);
    auto fail = [&](const std::string& why) {
      error = "script line " + std::to_string(lineNo) + ": " + why + ": " + raw;
      return false;
    };
    if (it == kCommands.end()) return fail("unknown command '" + cmd.name + "'");
    if (cmd.args.size() < it->second.min || cmd.args.size() > it->second.max) return fail("wrong number of arguments");
    if (cmd.name == "wait-text") {
      // wait-text OBJECT TEXT [TIMEOUT]: a quoted text may be followed by a timeout; an unquoted
      // text runs to the end of the line.
      size_t objEnd = line.find(cmd.args[0]) + cmd.args[0].size();
      std::string rest = line.substr(objEnd);
      size_t start = rest.find_first_not_of(" \t");
      rest = start == std::string::npos ? "" : rest.substr(start);
      size_t end = rest.find_last_not_of(" \t");
      rest = end == std::string::npos ? "" : rest.substr(0, end + 1);
      if (!rest.empty() && rest.front() == '"') {
        cmd.rest = cmd.args[1];
        if (cmd.args.size() > 3) return fail("wrong number of arguments");
        if (cmd.args.size() == 3 && !IsNumber(cmd.args[2])) return fail("the timeout must be a number");
      } else {
        cmd.rest = rest;
        cmd.args.resize(2);
        cmd.args[1] = rest;
      }
    }
    auto numbers = [&](size_t from, size_t to) {
      for (size_t i = from; i < to && i < cmd.args.size(); ++i)
        if (!IsNumber(cmd.args[i])) return false;
      return true;
    };
    if ((cmd.name == "wait" || cmd.name == "press" || cmd.name == "move" || cmd.name == "drag") &&
        !numbers(0, cmd.args.size()))
      return fail("expects numbers");
    if ((cmd.name == "wait-scene" || cmd.name == "wait-state") && cmd.args.size() == 2 && !IsNumber(cmd.args[1]))
      return fail("the timeout must be a number");
    if (cmd.name == "slider" && !IsNumber(cmd.args[1])) return fail("the value must be a number");
    if (cmd.name == "autoplay" && cmd.args[0] != "on" && cmd.args[0] != "off") return fail("autoplay takes on or off");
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
