#pragma once
// Runs the built program as tools outside the game run it, and keeps what it writes on stdout.
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ProgramResult {
  int code = -1;
  std::string out;
};

// `env` goes before the program (VAR=value ...); with `withStderr` its log lines are in `out` too.
inline ProgramResult RunProgram(const std::string& args, bool withStderr = false, const std::string& env = "") {
  std::string cmd =
      env + " " + std::string(UFOCAT_BINARY_DIR) + "/ufocat " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
  ProgramResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}
