// The program as tools outside the game run it.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/RunProgram.h"

using Result = ProgramResult;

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
  for (const char* args : {"--bogus", "--seed", "--seed x", "--screen 12", "--frame-rate 0", "--max-seconds -1"}) {
    EXPECT_EQ(RunProgram(std::string("--headless ") + args).code, 2) << args;
  }
  EXPECT_EQ(RunProgram("--help").code, 0);
}

TEST(Program, MissingScriptIsAnError) {
  EXPECT_NE(RunProgram("--headless --script /nonexistent/script.txt").code, 0);
}
