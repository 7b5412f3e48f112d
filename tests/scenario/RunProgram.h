#pragma once
// Runs the built program as tools outside the game run it, keeps what it writes on stdout, and
// reads the files it leaves.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

struct ProgramResult {
  int code = -1;
  std::string out;  // stdout, and stderr too when asked
};

// `args` go to a shell as they are; `env` (VAR=value ...) goes before the program. With
// `withStderr` its log lines are in `out` too.
inline ProgramResult RunProgram(const std::string& args, bool withStderr = false, const std::string& env = "") {
  std::string cmd = env + (env.empty() ? "" : " ") + std::string(UFOCAT_BINARY_DIR) + "/ufocat " + args +
                    (withStderr ? " 2>&1" : " 2>/dev/null");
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

inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}
