/*
 * Gives each test its own engine and clock and sorts log lines into errors and the rest. Time
 * moves only through Frame or the clock itself.
 */
#pragma once
// A headless engine on a virtual clock that moves 1/60 s a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Engine.h"

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    // Listening starts before the engine is built and stops after it is gone, so lines from its
    // start-up and shutdown are kept too.
    logId_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
      (level == engine::LogLevel::Error ? errors : infos).push_back(line);
    });
    engine_ = std::make_unique<engine::Engine>(clock);
  }
  void TearDown() override {
    engine_.reset();
    engine::Log::RemoveListener(logId_);
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Time moves first, so the frame sees the new time; 30 frames at the default step make half
      // a second.
      clock.Advance(step);
      engine_->Frame();
    }
  }
  engine::Engine& eng() { return *engine_; }

  double step = 1.0 / 60.0;
  engine::VirtualClock clock;
  std::vector<std::string> errors;
  std::vector<std::string> infos;

 private:
  std::unique_ptr<engine::Engine> engine_;
  int logId_ = 0;
};
