#include "app/Script.h"

#include <fstream>
#include <map>
#include <sstream>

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
  std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size();
}

struct Arity {
  size_t min;
  size_t max;
};
}  // namespace

std::optional<Script> ParseScript(const std::string& text, std::string& error) {
  static const std::map<std::string, Arity> kCommands = {
      {"wait", {1, 1}},       {"wait-scene", {1, 2}}, {"wait-state", {1, 2}}, {"wait-text", {2, 99}},
      {"click", {1, 1}},      {"press", {2, 2}},      {"move", {2, 2}},       {"release", {0, 0}},
      {"drag", {5, 5}},       {"slider", {2, 2}},     {"ads", {1, 99}},       {"autoplay", {1, 1}},
      {"screenshot", {1, 1}}, {"quit", {0, 0}},
      {"layout", {1, 1}},
  };
  Script script;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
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
    if (words.empty()) continue;
    ScriptCommand cmd;
    cmd.line = lineNo;
    cmd.name = words[0];
    cmd.args.assign(words.begin() + 1, words.end());
    auto it = kCommands.find(cmd.name);
    auto fail = [&](const std::string& why) {
      error = "script line " + std::to_string(lineNo) + ": " + why + ": " + raw;
      return std::nullopt;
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
    script.commands.push_back(std::move(cmd));
  }
  return script;
}

std::optional<Script> LoadScript(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the script " + path;
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseScript(ss.str(), error);
}
