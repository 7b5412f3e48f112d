/*
 * Checks how settings text turns into sandbox settings, whether it comes as a string through
 * Configure() or from a file. Words are applied one by one on top of the current settings: a good
 * one changes its own value, and a bad one gives a single error line naming its source and leaves
 * the rest alone. The tests read the result from settings() and the messages from the fixture's
 * errors list. Words beginning with appservices end up in AppServices instead.
 */
#include <cstdio>
#include <fstream>

#include "services/settings/SettingsText.h"
#include "services/appservices/AppServices.h"
#include "tests/services/SandboxFixture.h"

using namespace services;

namespace {
class SandboxSettingsTest : public SandboxFixture {};

// Puts scratch files in the build folder, named by a macro that the build has to define.
std::string TempPath(const std::string& name) {
  return std::string(UFOCAT_BINARY_DIR) + "/" + name;
}
}  // namespace

TEST_F(SandboxSettingsTest, GoodSettingsApply) {
  // The plain fill sets all three formats and fill.rewarded then replaces one of them. Times are
  // written in milliseconds and kept in seconds, so latency=40 becomes 0.04.
  sandbox->Configure(
      "init=delay:250 fill=0.25 fill.rewarded=0.75 latency=40 fail_show=0.1 player=close_early length=1234",
      "--ads");
  // A reference, so the checks after the second Configure() see the new values without fetching
  // the settings again.
  const SandboxSettings& s = sandbox->settings();
  EXPECT_EQ(s.init, SandboxInit::Delay);
  EXPECT_DOUBLE_EQ(s.initDelaySeconds, 0.25);
  EXPECT_DOUBLE_EQ(s.fillBanner, 0.25);
  EXPECT_DOUBLE_EQ(s.fillInterstitial, 0.25);
  EXPECT_DOUBLE_EQ(s.fillRewarded, 0.75);
  EXPECT_DOUBLE_EQ(s.latencySeconds, 0.04);
  EXPECT_DOUBLE_EQ(s.failShow, 0.1);
  EXPECT_EQ(s.player, SandboxPlayer::CloseEarly);
  EXPECT_DOUBLE_EQ(s.lengthSeconds, 1.234);
  EXPECT_TRUE(errors.empty());

  sandbox->Configure("init=never player=watch fill.banner=1 fill.interstitial=0", "script");
  EXPECT_EQ(s.init, SandboxInit::Never);
  EXPECT_EQ(s.player, SandboxPlayer::Watch);
  EXPECT_DOUBLE_EQ(s.fillBanner, 1.0);
  EXPECT_DOUBLE_EQ(s.fillInterstitial, 0.0);
  // Not named in the second call, so it keeps the 0.75 of the first: settings add up across calls.
  EXPECT_DOUBLE_EQ(s.fillRewarded, 0.75);
}

TEST_F(SandboxSettingsTest, EachBadSettingGivesOneErrorLineAndChangesNothing) {
  // The words cover values out of range, not a number, empty or with trailing characters, unknown
  // names, and a missing name or equals sign. Times must be plain whole milliseconds, so 1.5 and
  // 1e3 are refused there although both are numbers.
  const char* bad[] = {
      "fill=2",        "fill=-0.1",      "fill=nan",       "fill=",         "fill.video=1",  "fill=0.5x",
      "init=maybe",    "init=delay:",    "init=delay:-5",  "init=delay:1.5", "latency=-1",   "latency=fast",
      "length=1e3",    "fail_show=1.01", "player=skip",    "colour=red",    "fill",          "=1",
      "appservices=Sometimes", "appservices.delay=soon",
  };
  // A copy on purpose: a reference would follow the changes and the comparison below could not
  // fail.
  SandboxSettings before = sandbox->settings();
  for (const char* word : bad) {
    SCOPED_TRACE(word);
    errors.clear();
    sandbox->Configure(word, "--ads");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::string("\"") + word + "\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("from --ads ignored"), std::string::npos) << errors[0];
  }
  const SandboxSettings& after = sandbox->settings();
  EXPECT_EQ(after.init, before.init);
  EXPECT_EQ(after.fillBanner, before.fillBanner);
  EXPECT_EQ(after.latencySeconds, before.latencySeconds);
  EXPECT_EQ(after.lengthSeconds, before.lengthSeconds);
  EXPECT_EQ(after.player, before.player);
  EXPECT_EQ(AppServices::outcome(), DependencyStatus::Available);
}

TEST_F(SandboxSettingsTest, TheGoodSettingsAroundABadOneStillApply) {
  sandbox->Configure("latency=10 fill=7 length=20", "script");
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_DOUBLE_EQ(sandbox->settings().latencySeconds, 0.01);
  EXPECT_DOUBLE_EQ(sandbox->settings().lengthSeconds, 0.02);
  EXPECT_DOUBLE_EQ(sandbox->settings().fillBanner, 1.0);
}

TEST_F(SandboxSettingsTest, SplitKeepsWordsAndDropsComments) {
  // A hash drops the rest of its own line only, so g on the last line survives. The first equals
  // sign divides a word, giving d the value x=y. An empty value as in b= is well formed, while g
  // without an equals sign is not.
  auto words = SplitSettings("  a=1\tb=  # c=3 comment\n d=x=y #e=5\n#f=6\ng");
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[0].name, "a");
  EXPECT_EQ(words[0].value, "1");
  EXPECT_EQ(words[1].name, "b");
  EXPECT_EQ(words[1].value, "");
  EXPECT_TRUE(words[1].wellFormed);
  EXPECT_EQ(words[2].name, "d");
  EXPECT_EQ(words[2].value, "x=y");
  EXPECT_EQ(words[3].text, "g");
  EXPECT_FALSE(words[3].wellFormed);
}

TEST_F(SandboxSettingsTest, AFileOfTheSameLinesAppliesWithItsBadLinesNamed) {
  std::string path = TempPath("sandbox_settings_test.txt");
  {
    // The inner scope closes the stream, so the text is written out before the sandbox reads the
    // file.
    std::ofstream out(path);
    out << "# the sandbox for the soak run\n"
        << "\n"
        << "init=delay:100   fill=0.5 # half of all loads\n"
        << "player=close_early fill.banner=3\n"
        << "   length=800\n";
  }
  EXPECT_TRUE(sandbox->ConfigureFromFile(path));
  std::remove(path.c_str());
  EXPECT_EQ(sandbox->settings().init, SandboxInit::Delay);
  EXPECT_DOUBLE_EQ(sandbox->settings().fillRewarded, 0.5);
  EXPECT_DOUBLE_EQ(sandbox->settings().fillBanner, 0.5);
  EXPECT_EQ(sandbox->settings().player, SandboxPlayer::CloseEarly);
  EXPECT_DOUBLE_EQ(sandbox->settings().lengthSeconds, 0.8);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"fill.banner=3\" from " + path + ":4 ignored"), std::string::npos) << errors[0];
}

TEST_F(SandboxSettingsTest, AFileThatCannotBeReadIsOneFileErrorAndTheSettingsStay) {
  // Each path fails in its own way: missing, a folder, and a device that would supply bytes
  // without end if it were read like a file.
  const struct {
    std::string path;
    const char* why;
  } cases[] = {
      {TempPath("no_such_sandbox_settings.txt"), "(No such file or directory)"},
      {UFOCAT_BINARY_DIR, "(it is a folder)"},
      {"/dev/zero", "(it is not a plain file)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    errors.clear();
    EXPECT_FALSE(sandbox->ConfigureFromFile(c.path));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Sandbox settings file \"" + c.path + "\" could not be read " + c.why), std::string::npos)
        << errors[0];
    EXPECT_EQ(sandbox->settings().init, SandboxInit::Ok);
  }
}

TEST_F(SandboxSettingsTest, AppServicesSettingsGoToTheStandIn) {
  // The status name is accepted in lower case, and fill=1 in the same text shows that both kinds
  // of setting can be mixed.
  sandbox->Configure("appservices=unavailablemissing appservices.delay=250 fill=1", "--ads");
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(AppServices::outcome(), DependencyStatus::UnavailableMissing);
  EXPECT_DOUBLE_EQ(AppServices::delaySeconds(), 0.25);
  sandbox->Configure("appservices=available", "script");
  EXPECT_EQ(AppServices::outcome(), DependencyStatus::Available);
}
