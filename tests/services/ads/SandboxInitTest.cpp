/*
 * Checks when the callback of MobileAds::Initialize comes under each init setting: at the next
 * frame, after a delay, or not at all. Start() may be called repeatedly, and each answer adds its
 * text and virtual time to the two lists, so a test can tell a missing, late or doubled report.
 */
#include "tests/services/SandboxFixture.h"

using namespace services;

namespace {
class SandboxStart : public SandboxFixture {
 protected:
  void Start() {
    MobileAds::Initialize([this](const InitializationStatus& status) {
      reports.push_back(status.ToString());
      reportTimes.push_back(clock.Now());
    });
  }
  std::vector<std::string> reports;
  std::vector<double> reportTimes;
};
}  // namespace

TEST_F(SandboxStart, OkReportsOnceAtTheNextFrameWithItsStatusText) {
  Start();
  EXPECT_TRUE(reports.empty()) << "never within the call";
  Frame();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "InitializationStatus{sandbox: Ready}");
  Frame(120);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(SandboxStart, NeverLeavesNothingPending) {
  sandbox->Configure("init=never", "test");
  Start();
  RunFor(60.0);
  EXPECT_TRUE(reports.empty());
  // An unanswered start must leave no waiting entry in the main thread's queue either.
  EXPECT_EQ(engine::MainThreadQueue::PendingCount(), 0u);
}

TEST_F(SandboxStart, DelayReportsOnceItsRealTimeHasPassed) {
  sandbox->Configure("init=delay:1500", "test");
  Start();
  // 1.45 s falls just short of the 1.5 s delay and the further 0.1 s passes it.
  RunFor(1.45);
  EXPECT_TRUE(reports.empty());
  RunFor(0.1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NEAR(reportTimes[0], 1.5, step);
}

TEST_F(SandboxStart, TheSettingAtTheTimeOfTheCallDecides) {
  sandbox->Configure("init=never", "test");
  Start();
  sandbox->Configure("init=ok", "test");
  Frame(10);
  EXPECT_TRUE(reports.empty()) << "a start asked under init=never stays unanswered";
  Start();
  Frame();
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(SandboxStart, WithoutAnInstalledServiceADefaultSandboxStarts) {
  // With no service set, the start call itself has to put a sandbox in place, which the last check
  // looks for.
  MobileAds::SetService(nullptr);
  Start();
  Frame();
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_NE(SandboxAds::Installed(), nullptr);
}
