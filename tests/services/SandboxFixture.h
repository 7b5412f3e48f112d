/*
 * Lets advert code run through seconds of waiting without real delay. SetUp puts engine time on
 * the virtual clock, traces to memory and installs a sandbox; a test then moves time with Frame or
 * RunFor and reads the outcome from AdEvents and the two log lists. TearDown drops queued
 * callbacks, so none runs in the next test.
 */
#pragma once
// The advertising sandbox on a virtual clock, with the main-thread queue run by hand: one
// "frame" moves the clock 1/60 s and runs what is due.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/Time.h"
#include "services/ads/MobileAds.h"
#include "services/ads/SandboxAds.h"
#include "services/appservices/AppServices.h"

class SandboxFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    logId_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
      (level == engine::LogLevel::Error ? errors : infos).push_back(line);
    });
    engine::Time::Reset(&clock);
    engine::Trace::OpenMemory();
    services::AppServices::ResetSettings();
    MakeSandbox(0, "");
  }
  void TearDown() override {
    engine::MainThreadQueue::Clear();
    services::MobileAds::SetService(nullptr);
    engine::Time::Reset(nullptr);
    // The listener captures this fixture, so it must go before the fixture does.
    engine::Log::RemoveListener(logId_);
  }

  void MakeSandbox(uint64_t seed, const std::string& settings) {
    sandbox = std::make_shared<services::SandboxAds>(seed);
    sandbox->Configure(settings, "test");
    services::MobileAds::SetService(sandbox);
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // The clock moves first, so work due at the new time runs in this same frame.
      clock.Advance(step);
      engine::MainThreadQueue::RunDue(clock.Now());
    }
  }
  // Frames until `seconds` of virtual time have passed.
  void RunFor(double seconds) {
    // Sixty steps of 1/60 may add up to just under 1.0; the small allowance prevents a 61st frame.
    double end = clock.Now() + seconds - 1e-9;
    while (clock.Now() < end) Frame();
  }

  // The "ad" trace events so far, as "format:event".
  static std::vector<std::string> AdEvents() {
    // The three fields must stand side by side in this order in the line; a banner's "shown"
    // becomes "banner:shown".
    static const std::regex re("\"ev\":\"ad\",\"format\":\"([a-z]+)\",\"event\":\"([a-z_]+)\"");
    std::vector<std::string> out;
    for (const auto& line : engine::Trace::Lines()) {
      std::smatch m;
      if (std::regex_search(line, m, re)) out.push_back(m[1].str() + ":" + m[2].str());
    }
    return out;
  }

  double step = 1.0 / 60.0;
  engine::VirtualClock clock;
  std::shared_ptr<services::SandboxAds> sandbox;
  std::vector<std::string> errors;
  std::vector<std::string> infos;

 private:
  int logId_ = 0;
};
