#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "game/core/C.h"
#include "game/core/EncryptedPrefs.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/game/core/PrefsTestFixture.h"

extern char** environ;

namespace {
// Runs the writer on `folder` and kills it with SIGKILL as soon as it reports writing `until`.
// Returns false when the writer ended or never got there.
bool RunWriterAndKill(const std::string& folder, const char* mode, int start, int until) {
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string startText = std::to_string(start);
  const char* argv[] = {UFOCAT_PREFS_WRITER, folder.c_str(), mode, startText.c_str(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, UFOCAT_PREFS_WRITER, &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return false;
  }
  const std::string wanted = "written " + std::to_string(until);
  std::string line;
  bool reached = false;
  char c;
  while (!reached && read(out[0], &c, 1) == 1) {
    if (c != '\n') {
      line += c;
      continue;
    }
    reached = line == wanted;
    line.clear();
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(out[0]);
  return reached && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

int ReadBalance(const std::string& folder) {
  engine::PlayerPrefs::SetBackend(std::make_unique<engine::SqlitePrefsBackend>(folder));
  int balance = EncryptedPrefs::GetInt(C::PREFKEY_WEENERS, -1);
  engine::PlayerPrefs::SetBackend(nullptr);
  return balance;
}
}  // namespace

using Durability = PrefsTest;

TEST_F(Durability, ABalanceWrittenJustBeforeASigkillIsReadIntact) {
  TempFolder folder;
  ASSERT_TRUE(RunWriterAndKill(folder.path(), "once", 4321, 4321));
  EXPECT_EQ(ReadBalance(folder.path()), 4321);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Killed at whatever point of a write it happens to be in: the value and its check entries
// must never part, or the balance would read as the default.
TEST_F(Durability, AKillInTheMiddleOfWritingNeverLosesTheBalance) {
  TempFolder folder;
  int start = 1;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    int until = start + 50 + 37 * round;
    ASSERT_TRUE(RunWriterAndKill(folder.path(), "loop", start, until));
    int balance = ReadBalance(folder.path());
    EXPECT_GE(balance, until);
    start = balance + 1;
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}
