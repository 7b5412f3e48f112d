// The script language: what is refused before a run starts, and the commands as they run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Script.h"

TEST(Script, NumbersThatAreNoneAreRefusedWithTheirLine) {
  const char* lines[] = {
      "wait nan",  "wait inf",  "wait -infinity",     "wait-scene Game NaN", "wait-state Play inf",
      "press nan 10", "move 10 inf", "drag 0 0 nan 5 1", "drag 0 0 5 5 inf", "slider sliSfxVolume nan",
      "wait-text tmpScore \"Score 1\" inf", "wait 1x",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    std::string error;
    EXPECT_FALSE(ParseScript(std::string("wait 1\n") + line + "\n", error));
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // error begins with the prefix.
    EXPECT_EQ(error.rfind("script line 2: ", 0), 0u) << error;
  }
}

TEST(Script, CommandsReadBackAsWritten) {
  std::string error;
  auto script = ParseScript("# a comment\n\nwait 0.5\r\nwait-text tmpScore \"Score 10\" 3\n"
                            "wait-text tmpLevel Level 2 of 3\nclick btnEasy # go\ndrag 1 2 3 4 0.5",
                            error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->size(), 5u);
  ScriptCommand wait = script->at(0);
  EXPECT_EQ(wait.line, 3);
  EXPECT_EQ(wait.name, "wait");
  // The carriage return before the line end must not stay in the argument.
  EXPECT_EQ(wait.args, std::vector<std::string>{"0.5"});
  ScriptCommand quoted = script->at(1);
  EXPECT_EQ(quoted.args, (std::vector<std::string>{"tmpScore", "Score 10", "3"}));
  ScriptCommand unquoted = script->at(2);
  // Without quotes the text runs to the end of the line, so the final 3 belongs to it. A time
  // limit can follow a quoted text, as in the command before.
  EXPECT_EQ(unquoted.args, (std::vector<std::string>{"tmpLevel", "Level 2 of 3"}));
  EXPECT_EQ(script->at(3).args, std::vector<std::string>{"btnEasy"});
  EXPECT_EQ(script->at(4).line, 7);  // the last line has no end
  EXPECT_EQ(script->at(4).args.size(), 5u);
}

// In the first case the object is t, a letter that already stands in the command's own name.
// Looking for the object's name from the start of the line would find it there and cut the awaited
// text at the wrong place.
TEST(Script, AWaitedTextStartsAfterItsObjectWhateverTheObjectIsCalled) {
  // Objects whose names stand earlier in the line, and a quoted object.
  const struct {
    const char* line;
    std::vector<std::string> args;
  } cases[] = {
      {"wait-text t Score 1", {"t", "Score 1"}},
      {"wait-text text Level 2", {"text", "Level 2"}},
      {"wait-text \"my label\" Score 1", {"my label", "Score 1"}},
      {"wait-text \"my label\" \"Score 1\" 2", {"my label", "Score 1", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    auto script = ParseScript(c.line, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->at(0).args, c.args);
  }
}

TEST(Script, OnlyAPlainFileOfAFewMegabytesIsRead) {
  std::string dir = std::filesystem::temp_directory_path() / ("ufocat-script-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // A comment as long as a script may be, and one byte more.
  std::string fits = dir + "/fits.txt";
  // One '#' and kMaxScriptBytes - 1 letters make exactly the limit. The '#' also makes the whole
  // file a valid comment, so size alone decides between the two files.
  std::ofstream(fits) << '#' << std::string(kMaxScriptBytes - 1, 'x');
  std::string large = dir + "/large.txt";
  std::ofstream(large) << '#' << std::string(kMaxScriptBytes, 'x');
  const struct {
    std::string path;
    const char* error;
  } cases[] = {
      {dir, "is not a plain file"},
      {"/dev/zero", "is not a plain file"},
      {dir + "/missing.txt", "cannot read the script"},
      {large, "is larger than 4 MB"},
      {fits, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    auto script = LoadScript(c.path, error);
    EXPECT_EQ(script.has_value(), *c.error == 0) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_NE(error.rfind("script line", 0), 0u) << "a file that is refused is not a script's bad line";
  }
  std::filesystem::remove_all(dir);
}
