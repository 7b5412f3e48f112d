/*
 * Gives each test of the SQLite preferences store its own folder and a listener that sorts log
 * lines into errors and everything else. A test calls Open to install a store, then examines what
 * it left on disk through the path, mode and content helpers. TearDown uninstalls the backend
 * while the listener is still attached, so lines logged in that step are kept too.
 */
#pragma once
// A fresh folder for the SQLite store, the store opened in it as the installed backend, and the
// lines it logs.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "tests/engine/prefs/TempFolder.h"

class SqlitePrefs : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    logId_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
      (level == engine::LogLevel::Error ? errors : infos).push_back(line);
    });
  }
  void TearDown() override {
    engine::PlayerPrefs::SetBackend(nullptr);
    // The listener captures this, so it has to go before the fixture does.
    engine::Log::RemoveListener(logId_);
  }
  engine::SqlitePrefsBackend& Open() { return Open(folder.path()); }
  engine::SqlitePrefsBackend& Open(const std::string& dir) {
    auto backend = std::make_unique<engine::SqlitePrefsBackend>(dir);
    // Taken before the move empties the pointer; good only while this backend stays installed.
    auto& ref = *backend;
    engine::PlayerPrefs::SetBackend(std::move(backend));
    return ref;
  }
  std::string DbPath() const { return folder / engine::SqlitePrefsBackend::kFileName; }
  // Permission bits with set-id and sticky, or -1 when there is no such file.
  static int Mode(const std::string& path) {
    struct stat st{};
    // lstat does not follow a symbolic link, so a link reports its own mode.
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
  }
  std::vector<std::string> MovedAside() const {
    std::vector<std::string> found;
    for (auto& e : std::filesystem::directory_iterator(folder.path())) {
      std::string name = e.path().filename().string();
      // rfind from position 0 is a prefix test; a name such as prefs.sqlite3.corrupt-1-wal is
      // passed over.
      if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos) found.push_back(e.path());
    }
    return found;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  static bool Contains(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

  TempFolder folder;
  std::vector<std::string> errors;
  std::vector<std::string> infos;
  int logId_ = 0;
};
