/*
 * Checks the dependency check of AppServices, which works on a worker thread but reports on the
 * main thread through the frame loop. Two clocks are in play: the configured delay runs on the
 * fixture's virtual time, while the worker needs real time, so waiting loops both sleep and step
 * frames. Check() notes the status, time and thread of each report for the tests to compare.
 */
#include <chrono>
#include <thread>

#include "services/appservices/AppServices.h"
#include "tests/services/SandboxFixture.h"

using namespace services;

namespace {
class AppServicesTest : public SandboxFixture {
 protected:
  // The callback writes the fixture's fields without a lock, which relies on its running on the
  // same thread that steps the frames.
  void Check() {
    AppServices::CheckAndFixDependenciesAsync([this](DependencyStatus status) {
      statuses.push_back(status);
      reportTime = clock.Now();
      onMainThread = std::this_thread::get_id() == mainThread;
    });
  }
  // Frames, with a little real time for the worker, until the report or the bound.
  void FrameUntilReport(double maxVirtualSeconds) {
    double end = clock.Now() + maxVirtualSeconds;
    // Stops at the first report, so a test that expects more has to go on stepping by itself.
    while (statuses.empty() && clock.Now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frame();
    }
  }
  std::vector<DependencyStatus> statuses;
  double reportTime = -1.0;
  bool onMainThread = false;
  // Filled in when the fixture is built, on the thread that runs the test.
  std::thread::id mainThread = std::this_thread::get_id();
};
}  // namespace

TEST_F(AppServicesTest, ReportsAvailableOnTheMainThreadAfterTheCall) {
  Check();
  EXPECT_TRUE(statuses.empty()) << "never within the call";
  FrameUntilReport(5.0);
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(statuses[0], DependencyStatus::Available);
  EXPECT_TRUE(onMainThread);
  EXPECT_EQ(AppServices::DefaultInstance(), AppServices::DefaultInstance());
  Frame(30);
  EXPECT_EQ(statuses.size(), 1u);
}

TEST_F(AppServicesTest, TheConfiguredStatusAndDelayDecideTheReport) {
  // Both values are set before Check(), since a check keeps those it started with; the change made
  // after it must not show in this report.
  ASSERT_EQ(AppServices::ApplySetting("appservices", "UnavailableUpdaterequired"), "");
  ASSERT_EQ(AppServices::ApplySetting("appservices.delay", "500"), "");
  Check();
  AppServices::ApplySetting("appservices", "available");  // later checks only
  RunFor(0.45);
  EXPECT_TRUE(statuses.empty());
  FrameUntilReport(5.0);
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(statuses[0], DependencyStatus::UnavailableUpdaterequired);
  EXPECT_STREQ(DependencyStatusName(statuses[0]), "UnavailableUpdaterequired");
  // The report may be later than 0.5 s, as the worker's real time is not fixed, but never earlier;
  // the small allowance covers rounding in the summed frame times.
  EXPECT_GE(reportTime, 0.5 - 1e-9);
}

TEST_F(AppServicesTest, StatusNamesReadBackInAnyCase) {
  for (DependencyStatus status :
       {DependencyStatus::Available, DependencyStatus::UnavailableDisabled, DependencyStatus::UnavailableInvalid,
        DependencyStatus::UnavailableMissing, DependencyStatus::UnavailablePermission,
        DependencyStatus::UnavailableUpdaterequired, DependencyStatus::UnavailableUpdating,
        DependencyStatus::UnavailableOther}) {
    std::string name = DependencyStatusName(status);
    EXPECT_EQ(DependencyStatusFromName(name), status) << name;
    // The cast to unsigned char is needed because toupper has no defined result for a negative
    // char.
    for (auto& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(DependencyStatusFromName(name), status) << name;
  }
  // A mere beginning of a name must not match, though several names start with this word.
  EXPECT_FALSE(DependencyStatusFromName("Unavailable").has_value());
  EXPECT_FALSE(DependencyStatusFromName("").has_value());
}

TEST_F(AppServicesTest, BadSettingsAreRefusedAndChangeNothing) {
  EXPECT_NE(AppServices::ApplySetting("appservices", "sometimes"), "");
  EXPECT_NE(AppServices::ApplySetting("appservices.delay", "-3"), "");
  EXPECT_NE(AppServices::ApplySetting("appservices.colour", "red"), "");
  EXPECT_EQ(AppServices::outcome(), DependencyStatus::Available);
  EXPECT_EQ(AppServices::delaySeconds(), 0.0);
}

TEST_F(AppServicesTest, SeveralChecksEachReport) {
  Check();
  Check();
  FrameUntilReport(5.0);
  // The wait above ends at the first report; this gives the second up to 200 more rounds of about
  // a millisecond, so a lost report fails the test instead of hanging it.
  for (int i = 0; i < 200 && statuses.size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frame();
  }
  EXPECT_EQ(statuses.size(), 2u);
}
