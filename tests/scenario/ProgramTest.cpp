// The program as tools outside the game run it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {
struct Result {
  int code = -1;
  std::string out;
};

Result RunProgram(const std::string& args) {
  std::string cmd = std::string(UFOCAT_BINARY_DIR) + "/ufocat " + args + " 2>/dev/null";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}
}  // namespace

TEST(Program, HeadlessRunTracesTheFirstScenesAndState) {
  Result r = RunProgram("--headless --trace - --max-seconds 5");
  EXPECT_EQ(r.code, 0);
  auto preload = r.out.find("\"ev\":\"scene\",\"name\":\"Preload\"");
  auto menu = r.out.find("\"ev\":\"scene\",\"name\":\"MainMenu\"");
  ASSERT_NE(preload, std::string::npos) << r.out;
  ASSERT_NE(menu, std::string::npos);
  EXPECT_LT(preload, menu);
  EXPECT_NE(r.out.find("\"ev\":\"state\",\"state\":\"MainMenu\""), std::string::npos);
  EXPECT_NE(r.out.find("\"ev\":\"end\""), std::string::npos);
}

TEST(Program, BadArgumentsExitWithTwo) {
  for (const char* args : {"--bogus", "--seed", "--seed x", "--screen 12", "--frame-rate 0", "--max-seconds -1",
                           "--vsync maybe", "--vsync", "--max-fps -1", "--max-fps 60x"}) {
    EXPECT_EQ(RunProgram(std::string("--headless ") + args).code, 2) << args;
  }
  EXPECT_EQ(RunProgram("--help").code, 0);
}

TEST(Program, MissingScriptIsAnError) {
  EXPECT_NE(RunProgram("--headless --script /nonexistent/script.txt").code, 0);
}
