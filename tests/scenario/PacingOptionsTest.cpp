// The window's pacing on the command line: vsync on unless asked off, the display's rate unless a
// cap is given, and 0 for no cap at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {
std::optional<Options> Parse(std::vector<const char*> args, std::string& error) {
  args.insert(args.begin(), "ufocat");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), error);
}
}  // namespace

TEST(PacingOptions, DefaultsFollowTheDisplayAndEachOptionSetsItsOwnPart) {
  std::string error;
  auto defaults = Parse({}, error);
  ASSERT_TRUE(defaults);
  EXPECT_TRUE(defaults->vsync);
  EXPECT_EQ(defaults->maxFps, -1);

  struct Case {
    std::vector<const char*> args;
    bool vsync;
    int maxFps;
  };
  const Case cases[] = {
      {{"--vsync", "off"}, false, -1},
      {{"--vsync", "on"}, true, -1},
      {{"--max-fps", "0"}, true, 0},
      {{"--max-fps", "144"}, true, 144},
      {{"--vsync", "off", "--max-fps", "0"}, false, 0},
  };
  for (const Case& c : cases) {
    auto o = Parse(c.args, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->vsync, c.vsync) << c.args[0];
    EXPECT_EQ(o->maxFps, c.maxFps) << c.args[0];
  }
}

TEST(PacingOptions, BadValuesSayWhatIsWanted) {
  std::string error;
  EXPECT_FALSE(Parse({"--vsync", "yes"}, error));
  EXPECT_NE(error.find("on or off"), std::string::npos) << error;
  EXPECT_FALSE(Parse({"--max-fps", "1001"}, error));
  EXPECT_NE(error.find("0 (no cap)"), std::string::npos) << error;
}
