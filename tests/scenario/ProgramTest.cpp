// The program as tools outside the game run it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stb_image.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/scenario/RunProgram.h"

using Result = ProgramResult;

namespace {
// A folder of the test's own, with a script that opens the main menu and quits.
class ProgramFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder. Anything left under the same name is removed before the folder is made.
    dir = std::filesystem::temp_directory_path() / ("ufocat-program-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    script = dir + "/menu.txt";
    std::ofstream(script) << "wait-scene MainMenu\nwait 0.5\nquit\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The program through the shell; its stderr is kept in `err`.
  Result Run(const std::string& args) {
    // Only the code is filled in here; `out` stays as it was constructed, because standard output
    // is thrown away. A test that wants the trace has to send it to a file.
    Result r;
    std::string errFile = dir + "/stderr.txt";
    // The shell enters the test's folder first, so relative names in `args`, such as menu.txt or
    // data, mean files in that folder.
    std::string cmd = "cd '" + dir + "' && '" + std::string(UFOCAT_BINARY_DIR) + "/ufocat' " + args + " 2>'" + errFile +
                      "' >/dev/null";
    int status = std::system(cmd.c_str());
    // The status holds an exit code only if the shell ended by itself; anything else becomes -1,
    // which matches no code the tests expect.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    err = ReadFileText(errFile);
    return r;
  }
  // `err` holds the text of the latest Run only, so it must be checked before the next one.
  std::string dir, script, err;
};
}  // namespace

TEST(Program, HeadlessRunTracesTheFirstScenesAndState) {
  ProgramResult r = RunProgram("--headless --trace - --max-seconds 5");
  EXPECT_EQ(r.code, 0);
  // The searches are on raw text, so they depend on the trace's key order and on there being no
  // spaces after colons and commas. Each finds the first match, which is what makes the two
  // positions comparable.
  auto preload = r.out.find("\"ev\":\"scene\",\"name\":\"Preload\"");
  auto menu = r.out.find("\"ev\":\"scene\",\"name\":\"MainMenu\"");
  ASSERT_NE(preload, std::string::npos) << r.out;
  ASSERT_NE(menu, std::string::npos);
  EXPECT_LT(preload, menu);
  EXPECT_NE(r.out.find("\"ev\":\"state\",\"state\":\"MainMenu\""), std::string::npos);
  EXPECT_NE(r.out.find("\"ev\":\"end\""), std::string::npos);
}

TEST(Program, BadArgumentsExitWithTwo) {
  // Each entry is the rest of one command line: unknown options, missing values, malformed or
  // out-of-range ones, and options that exclude each other, such as a replay with a seed. The
  // quotes in the last entry reach the program as an empty file name.
  for (const char* args : {"--bogus", "--seed", "--seed x", "--screen 12", "--frame-rate 0", "--max-seconds -1",
                           "--record", "--window", "--replay best --seed 3", "--replay best --script s.txt",
                           "--vsync maybe", "--vsync", "--max-fps -1", "--max-fps 60x",
                           "--render-icon", "--render-icon 48", "--render-icon 15 x.png", "--render-icon 1025 x.png",
                           "--render-icon big x.png", "--render-icon 48 ''"}) {
    EXPECT_EQ(RunProgram(std::string("--headless ") + args).code, 2) << args;
  }
  EXPECT_EQ(RunProgram("--help").code, 0);
}

TEST(Program, MissingScriptIsAnError) {
  EXPECT_NE(RunProgram("--headless --script /nonexistent/script.txt").code, 0);
}

TEST(Program, RenderIconDrawsTheShipOnAClearCorneredTile) {
  const std::string file = std::string(UFOCAT_BINARY_DIR) + "/program_icon_64.png";
  // An icon left by an earlier run would otherwise pass for this one's.
  std::remove(file.c_str());
  // SDL, the display driver and Mesa keep allocations to the end of the process.
  Result r = RunProgram("--render-icon 64 " + file, true, "ASAN_OPTIONS=detect_leaks=0");
  // Only a failure that SDL itself reports skips the test; any other non-zero code goes on to the
  // assertion and fails.
  if (r.code != 0 && r.out.find("SDL could not") != std::string::npos) GTEST_SKIP() << "no GL window here: " << r.out;
  ASSERT_EQ(r.code, 0) << r.out;
  int w = 0, h = 0, n = 0;
  // The pixels are unpacked to four channels whatever the file holds, while `n` gets the file's
  // own count. That is why `n` being 4 shows that the file really stores alpha.
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 64);
  EXPECT_EQ(n, 4);
  auto at = [&](int x, int y) { return px + (static_cast<size_t>(y) * 64 + x) * 4; };
  EXPECT_EQ(at(0, 0)[3], 0);
  EXPECT_EQ(at(63, 63)[3], 0);
  EXPECT_EQ(at(32, 32)[3], 255);
  // The orange hull across the middle: red well above blue.
  int orange = 0;
  // Looks at 48 pixels of one row, just below the middle, and wants at least 17 of them orange.
  // Red 200 with blue 100 counts, as 200 is over both 150 and 180; red 160 with blue 90 does not,
  // as it is under 170.
  for (int x = 8; x < 56; ++x) {
    const unsigned char* p = at(x, 36);
    if (p[0] > 150 && p[0] > p[2] + 80) ++orange;
  }
  EXPECT_GT(orange, 16);
  stbi_image_free(px);
}

// `layout FILE` as a tool outside the game uses it: a JSON list of every element with its
// screen rectangle in pixels, origin at the bottom left; a file it cannot write ends the run.
TEST(Program, TheLayoutCommandWritesWhatStandsWhereAsJson) {
  std::string dir = ::testing::TempDir();
  std::string script = dir + "ufocat_layout_script.txt";
  std::string file = dir + "ufocat_layout_menu.json";
  std::remove(file.c_str());
  {
    // The stream is a temporary, closed at the end of the statement, so the script is complete on
    // disk before the program starts.
    std::ofstream(script) << "wait-scene MainMenu 5\nwait 0.5\nlayout " << file << "\n";
  }
  ASSERT_EQ(RunProgram("--headless --screen 360x640 --script " + script).code, 0);
  std::ifstream in(file);
  ASSERT_TRUE(in.good()) << "the file is written";
  nlohmann::json list = nlohmann::json::parse(in);
  ASSERT_TRUE(list.is_array());
  std::map<std::string, nlohmann::json> byName;
  for (const auto& e : list) {
    ASSERT_TRUE(e.contains("name") && e.contains("rect") && e["rect"].size() == 4) << e;
    // emplace keeps the first entry when a name occurs twice, so later elements of the same name
    // are not looked at.
    byName.emplace(e["name"].get<std::string>(), e);
  }
  EXPECT_EQ(byName.at("Canvas")["rect"], nlohmann::json::parse("[0, 0, 360, 640]")) << "the whole screen";
  const auto& easy = byName.at("btnEasy");
  EXPECT_EQ(easy["kind"], "ui");
  EXPECT_EQ(easy["control"], true);
  // 640 x 150 canvas units at a third of a pixel each, in the upper half of the screen.
  EXPECT_NEAR(easy["rect"][2].get<double>(), 640.0 / 3.0, 0.01);
  EXPECT_NEAR(easy["rect"][3].get<double>(), 50.0, 0.01);
  // 320 is half of the 640 pixel height and y grows upwards, so the button's lower edge must be
  // above the middle.
  EXPECT_GT(easy["rect"][1].get<double>(), 320.0);
  EXPECT_TRUE(byName.at("tmpTitle").contains("text")) << "a label's letters";

  {
    std::ofstream(script) << "wait-scene MainMenu 5\nlayout /nonexistent/folder/layout.json\nwait 1\n";
  }
  // The arguments are good and the failure comes while the script runs, hence 1 and not the 2 of a
  // bad command line.
  EXPECT_EQ(RunProgram("--headless --script " + script).code, 1);
}

TEST_F(ProgramFiles, WhatWouldNeverEndOrIsNoScriptIsRefusedAtTheStart) {
  std::ofstream(dir + "/nan.txt") << "wait-scene MainMenu\nwait nan\n";
  std::ofstream(dir + "/a-file") << "not a folder";
  // Ordered comparisons with nan are false, so a plain test for zero or less would let it through,
  // and 1e999 is too big for a double and overflows to infinity. A bad line inside a readable
  // script gives 1; arguments refused as such give 2.
  const struct {
    std::string args;
    int code;
    const char* line;
  } cases[] = {
      {"--max-seconds nan", 2, "--max-seconds needs a positive number"},
      {"--max-seconds inf", 2, "--max-seconds needs a positive number"},
      {"--max-seconds 1e999", 2, "--max-seconds needs a positive number"},
      {"--script nan.txt", 1, "script line 2: expects numbers: wait nan"},
      {"--script .", 2, "is not a plain file"},
      {"--script /dev/zero", 2, "is not a plain file"},
      {"--data-dir a-file --script menu.txt", 2, "a-file is not a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Run("--headless " + c.args).code, c.code);
    EXPECT_NE(err.find(c.line), std::string::npos) << err;
  }
  // The file named as the data folder must come through untouched.
  EXPECT_EQ(ReadFileText(dir + "/a-file"), "not a folder");
}

TEST_F(ProgramFiles, TheTraceAndTheRecordMayNotOverwriteTheScriptTheReplayOrTheStore) {
  // This run makes the store, the lock file and the recording that the cases below aim at; their
  // contents are kept for comparison at the end.
  ASSERT_EQ(Run("--headless --data-dir data --script menu.txt --record game.rp").code, 0);
  const std::string store = ReadFileText(dir + "/data/prefs.sqlite3");
  const std::string menu = ReadFileText(script);
  const std::string game = ReadFileText(dir + "/game.rp");
  std::filesystem::create_symlink("menu.txt", dir + "/link-to-menu");
  // The targets reach the protected files by plain name, through a link and by a roundabout path,
  // so comparing the text of the names would not be enough. The store's -wal and lock files count
  // as part of it.
  for (const char* option : {"--trace", "--record"}) {
    for (const char* target : {"menu.txt", "link-to-menu", "data/prefs.sqlite3", "data/../data/prefs.sqlite3-wal",
                               "data/ufocat.lock"}) {
      SCOPED_TRACE(std::string(option) + " " + target);
      EXPECT_EQ(Run(std::string("--headless --data-dir data --script menu.txt ") + option + " " + target).code, 2);
      EXPECT_NE(err.find(std::string(option) + " names "), std::string::npos) << err;
      EXPECT_NE(err.find("which it would overwrite"), std::string::npos) << err;
    }
  }
  // Neither name exists yet, so the clash has to be found without a file to look at.
  EXPECT_EQ(Run("--headless --script menu.txt --trace out.jsonl --record ./out.jsonl").code, 2);
  EXPECT_NE(err.find("--record names the trace out.jsonl, which it would overwrite"), std::string::npos) << err;
  EXPECT_EQ(Run("--replay game.rp --trace game.rp").code, 2);
  EXPECT_NE(err.find("--trace names the replay game.rp, which it would overwrite"), std::string::npos) << err;
  EXPECT_EQ(ReadFileText(script), menu);
  EXPECT_EQ(ReadFileText(dir + "/game.rp"), game);
  // Compared inside EXPECT_TRUE, so a failure does not print two binary databases.
  EXPECT_TRUE(ReadFileText(dir + "/data/prefs.sqlite3") == store);
  EXPECT_FALSE(std::filesystem::exists(dir + "/data/prefs.sqlite3-wal"));
}

TEST_F(ProgramFiles, AReplayNeitherLocksNorWritesTheDataFolder) {
  ASSERT_EQ(Run("--headless --data-dir data --script menu.txt --record game.rp").code, 0);
  const std::string store = ReadFileText(dir + "/data/prefs.sqlite3");
  // The game runs on the folder meanwhile: the replay plays all the same.
  int held = ::open((dir + "/data/ufocat.lock").c_str(), O_RDWR);
  // The lock file is opened without O_CREAT, so this also needs the first run to have left it
  // behind.
  ASSERT_GE(held, 0);
  // An flock lock belongs to this opening of the file, so a program that opens the file itself and
  // asks for the lock meets a conflict, even as a child of this process.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  EXPECT_EQ(Run("--replay game.rp --data-dir data").code, 0) << err;
  ::close(held);
  EXPECT_TRUE(ReadFileText(dir + "/data/prefs.sqlite3") == store);
  EXPECT_EQ(Run("--replay game.rp --data-dir fresh").code, 0) << err;
  EXPECT_FALSE(std::filesystem::exists(dir + "/fresh")) << "a replay makes no folder";
}

TEST_F(ProgramFiles, ASecondLaunchOnAFolderInUseIsRefusedAndChangesNothing) {
  ASSERT_EQ(Run("--headless --data-dir data --script menu.txt").code, 0);
  const std::string store = ReadFileText(dir + "/data/prefs.sqlite3");
  // Another copy of the game holds the folder.
  int held = ::open((dir + "/data/ufocat.lock").c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // Code 3 sets a folder in use apart from bad arguments (2) and a failed run (1).
  EXPECT_EQ(Run("--headless --data-dir data --script menu.txt --trace trace.jsonl").code, 3);
  EXPECT_NE(err.find("is in use by another copy of the game"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(dir + "/trace.jsonl")) << "a refused launch writes nothing";
  EXPECT_TRUE(ReadFileText(dir + "/data/prefs.sqlite3") == store);
  ::close(held);
  // The lock file is still there after the close; only a held lock refuses a launch, not the
  // file's presence.
  EXPECT_EQ(Run("--headless --data-dir data --script menu.txt").code, 0) << err;
}

TEST_F(ProgramFiles, ATraceThatCannotBeWrittenFailsTheRun) {
  // /dev/full opens normally and fails on writing, so the error appears only once trace lines are
  // written out.
  EXPECT_EQ(Run("--headless --script menu.txt --trace /dev/full").code, 1);
  EXPECT_NE(err.find("The trace could not be written to /dev/full (No space left on device)"), std::string::npos)
      << err;
  // The reader goes away at once: every write after meets a closed pipe.
  std::ofstream(dir + "/long.txt") << "wait 30\nquit\n";
  std::string code = dir + "/code.txt";
  // `true` exits without reading its input. A pipeline returns the code of its last command, so
  // the program's own code is saved to code.txt by the echo, inside the braces.
  std::string cmd = "cd '" + dir + "' && { '" + std::string(UFOCAT_BINARY_DIR) +
                    "/ufocat' --headless --script long.txt --trace - 2>stderr.txt; echo $? >code.txt; } | true";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // The newline comes from echo. A program killed by the broken pipe signal would usually show as
  // 141 here, so the 1 means it lived to report the error.
  EXPECT_EQ(ReadFileText(code), "1\n");
  EXPECT_NE(ReadFileText(dir + "/stderr.txt").find("The trace could not be written to stdout (Broken pipe)"),
            std::string::npos);
}

TEST_F(ProgramFiles, AdvertSettingsAreSettingsAndAFileIsNamedWithAnAt) {
  // A file whose name reads as a setting is not read in its place.
  std::ofstream(dir + "/fill=0") << "bogus=1\n";
  ASSERT_EQ(Run("--headless --script menu.txt --ads fill=0").code, 0);
  EXPECT_EQ(err.find("bogus"), std::string::npos) << err;
  ASSERT_EQ(Run("--headless --script menu.txt --ads @fill=0").code, 0);
  EXPECT_NE(err.find("\"bogus=1\" from fill=0:1 ignored"), std::string::npos) << err;
  ASSERT_EQ(Run("--headless --script menu.txt --ads @.").code, 0);
  EXPECT_NE(err.find("Sandbox settings file \".\" could not be read (it is a folder)"), std::string::npos) << err;
}
