#pragma once
// The protected store over a fresh in-memory platform store, with the protection on, a fixed
// random seed and every log line collected.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Random.h"
#include "game/core/ReleaseManager.h"

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    logId_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
      (level == engine::LogLevel::Error ? errors : infos).push_back(line);
    });
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefsBackend>());
    engine::Random::InitState(20221);
    ReleaseManager::UseEncryptedPrefs = true;
  }
  void TearDown() override {
    engine::PlayerPrefs::SetBackend(nullptr);
    engine::Log::RemoveListener(logId_);
  }

  std::vector<std::string> errors;
  std::vector<std::string> infos;

 private:
  int logId_ = 0;
};
