// The program as tools outside the game run it.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/scenario/RunProgram.h"

using Result = ProgramResult;

TEST(Program, HeadlessRunTracesTheFirstScenesAndState) {
  ProgramResult r = RunProgram("--headless --trace - --max-seconds 5");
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
                           "--record", "--window", "--replay best --seed 3", "--replay best --script s.txt",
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
  std::remove(file.c_str());
  // SDL, the display driver and Mesa keep allocations to the end of the process.
  Result r = RunProgram("--render-icon 64 " + file, true, "ASAN_OPTIONS=detect_leaks=0");
  if (r.code != 0 && r.out.find("SDL could not") != std::string::npos) GTEST_SKIP() << "no GL window here: " << r.out;
  ASSERT_EQ(r.code, 0) << r.out;
  int w = 0, h = 0, n = 0;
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
    byName.emplace(e["name"].get<std::string>(), e);
  }
  EXPECT_EQ(byName.at("Canvas")["rect"], nlohmann::json::parse("[0, 0, 360, 640]")) << "the whole screen";
  const auto& easy = byName.at("btnEasy");
  EXPECT_EQ(easy["kind"], "ui");
  EXPECT_EQ(easy["control"], true);
  // 640 x 150 canvas units at a third of a pixel each, in the upper half of the screen.
  EXPECT_NEAR(easy["rect"][2].get<double>(), 640.0 / 3.0, 0.01);
  EXPECT_NEAR(easy["rect"][3].get<double>(), 50.0, 0.01);
  EXPECT_GT(easy["rect"][1].get<double>(), 320.0);
  EXPECT_TRUE(byName.at("tmpTitle").contains("text")) << "a label's letters";

  {
    std::ofstream(script) << "wait-scene MainMenu 5\nlayout /nonexistent/folder/layout.json\nwait 1\n";
  }
  EXPECT_EQ(RunProgram("--headless --script " + script).code, 1);
}
