#pragma once
// Runs the real game headless, driven by a script, and keeps the trace lines in memory.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"

class ScenarioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    engine::Trace::OpenMemory();
  }
  void TearDown() override { app_.reset(); }

  // Starts the game with the script text (written to a file) and more options.
  bool Start(const std::string& script, Options options = {}) {
    options.headless = true;
    if (!script.empty()) {
      std::string path = ::testing::TempDir() + "ufocat_script_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
      std::ofstream(path) << script;
      options.scriptFile = path;
    }
    app_ = std::make_unique<GameApp>(options);
    std::string error;
    bool ok = app_->Init(error);
    if (!ok) initError = error;
    return ok;
  }
  int RunToEnd(int maxFrames = 60 * 600) {
    for (int i = 0; i < maxFrames && !app_->ended(); ++i) app_->Frame();
    return app_->exitCode();
  }
  std::vector<nlohmann::json> Events(const std::string& ev = "") const {
    std::vector<nlohmann::json> out;
    for (auto& line : engine::Trace::Lines()) {
      auto j = nlohmann::json::parse(line);
      if (ev.empty() || j["ev"] == ev) out.push_back(j);
    }
    return out;
  }
  // The texts set on one object, in order.
  std::vector<std::string> TextsOf(const std::string& object) const {
    std::vector<std::string> out;
    for (auto& e : Events("text")) {
      if (e["object"] == object) out.push_back(e["text"]);
    }
    return out;
  }
  std::vector<nlohmann::json> AdEvents(const std::string& format) const {
    std::vector<nlohmann::json> out;
    for (auto& e : Events("ad")) {
      if (e["format"] == format) out.push_back(e);
    }
    return out;
  }
  GameApp& app() { return *app_; }
  std::string initError;

 private:
  std::unique_ptr<GameApp> app_;
};
