#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "tests/engine/prefs/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class SqlitePrefs : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    logId_ = Log::AddListener([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
  }
  void TearDown() override {
    PlayerPrefs::SetBackend(nullptr);
    Log::RemoveListener(logId_);
  }
  SqlitePrefsBackend& Open() {
    auto backend = std::make_unique<SqlitePrefsBackend>(folder.path());
    auto& ref = *backend;
    PlayerPrefs::SetBackend(std::move(backend));
    return ref;
  }
  std::string DbPath() const { return folder / SqlitePrefsBackend::kFileName; }
  int Mode(const std::string& path) const {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
  }
  std::vector<std::string> MovedAside() const {
    std::vector<std::string> found;
    for (auto& e : fs::directory_iterator(folder.path())) {
      std::string name = e.path().filename().string();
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

  TempFolder folder;
  std::vector<std::string> errors;
  int logId_ = 0;
};
}  // namespace

TEST_F(SqlitePrefs, ValuesOutliveTheProcessesStoreAcrossReopen) {
  const std::string bytes("nul\0inside, ünïcode 🐱", 24);
  Open();
  PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
  PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
  PlayerPrefs::SetFloat("tenth", 0.1f);
  PlayerPrefs::SetFloat("big", std::numeric_limits<float>::max());
  PlayerPrefs::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  PlayerPrefs::SetString("bytes", bytes);
  PlayerPrefs::SetString("empty", "");
  PlayerPrefs::SetString("gone", "x");
  PlayerPrefs::DeleteKey("gone");
  PlayerPrefs::SetInt("retyped", 3);
  PlayerPrefs::SetString("retyped", "three");

  auto& again = Open();
  EXPECT_TRUE(again.IsOnDisk());
  EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(PlayerPrefs::GetFloat("tenth"), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetFloat("big"), std::numeric_limits<float>::max());
  EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(PlayerPrefs::GetString("bytes"), bytes);
  EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  EXPECT_EQ(PlayerPrefs::GetString("retyped"), "three");
  EXPECT_EQ(PlayerPrefs::GetInt("retyped", -1), -1);

  PlayerPrefs::DeleteAll();
  Open();
  EXPECT_FALSE(PlayerPrefs::HasKey("max"));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SqlitePrefs, SqlLookingKeysAndValuesAreStoredVerbatim) {
  const std::vector<std::string> texts = {
      "'; DROP TABLE prefs; --", "\" OR 1=1 --", "a'b\"c", "%_*?", "", "?1", "key\nwith\nlines",
      std::string("nul\0key", 7),
  };
  Open();
  for (size_t i = 0; i < texts.size(); ++i) PlayerPrefs::SetString(texts[i], texts[texts.size() - 1 - i]);
  Open();
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PlayerPrefs::GetString(texts[i], "absent"), texts[texts.size() - 1 - i]);
  }
  PlayerPrefs::SetBackend(nullptr);

  // And on disk: one row per key, the table intact.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &count, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(count, 0), static_cast<int>(texts.size()));
  sqlite3_finalize(count);
  sqlite3_close(db);
}

TEST_F(SqlitePrefs, FolderAndFilesAreOwnerOnly) {
  ::chmod(folder.path().c_str(), 0755);
  Open();
  PlayerPrefs::SetInt("a", 1);
  EXPECT_EQ(Mode(folder.path()), 0700);
  EXPECT_EQ(Mode(DbPath()), 0600);
  EXPECT_EQ(Mode(DbPath() + "-wal"), 0600);
  PlayerPrefs::SetBackend(nullptr);
  ::chmod(DbPath().c_str(), 0644);  // loosened by someone else between launches
  Open();
  EXPECT_EQ(Mode(DbPath()), 0600);
}

TEST_F(SqlitePrefs, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
  // A real database whose table is not ours, to be written as bytes below.
  std::string foreign;
  {
    TempFolder other;
    sqlite3* db = nullptr;
    std::string path = other / "x.sqlite3";
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    foreign = Read(path);
  }
  std::string sqliteHeaderOnly = std::string("SQLite format 3\0", 16) + std::string(84, '\xff');
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"text", "this is not a database at all, just some words on a line\n"},
      {"truncated header", sqliteHeaderOnly},
      {"zeros", std::string(4096, '\0') + "x"},
      {"foreign table", foreign},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& f : fs::directory_iterator(folder.path())) fs::remove(f.path());
    errors.clear();
    std::ofstream(DbPath(), std::ios::binary) << c.bytes;

    auto& store = Open();
    EXPECT_TRUE(store.IsOnDisk());
    auto moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(store.MovedAsidePath(), moved[0]);
    EXPECT_TRUE(Read(moved[0]) == c.bytes);  // kept as it was, for a person to look at
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("could not be read"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("moved to " + moved[0]), std::string::npos) << errors[0];
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));

    PlayerPrefs::SetInt("a", 7);
    Open();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 7);
    EXPECT_EQ(MovedAside().size(), 1u);
  }
}

TEST_F(SqlitePrefs, AFailedWriteLogsAndKeepsTheValueInMemory) {
  Open();
  PlayerPrefs::SetInt("kept", 1);
  // Another process holds the database: writes cannot get in.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  PlayerPrefs::SetInt("kept", 2);
  {
    PlayerPrefs::Batch batch;
    PlayerPrefs::SetString("pair", "one");
    PlayerPrefs::SetString("pair_check", "two");
  }
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Could not store the preference kept"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("the game goes on with the value in memory"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("Could not store a group of preferences"), std::string::npos) << errors[1];
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 2);
  EXPECT_EQ(PlayerPrefs::GetString("pair"), "one");

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  Open();
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("pair"));  // neither half of the group reached the disk
  EXPECT_FALSE(PlayerPrefs::HasKey("pair_check"));
}

TEST_F(SqlitePrefs, ABatchReachesTheDiskWhole) {
  Open();
  {
    PlayerPrefs::Batch outer;
    PlayerPrefs::SetInt("v", 1);
    {
      PlayerPrefs::Batch inner;
      PlayerPrefs::SetString("v_check", "c");
    }
    PlayerPrefs::DeleteKey("old");
    EXPECT_EQ(PlayerPrefs::GetString("v_check"), "c");  // reads see the group at once
  }
  Open();
  EXPECT_EQ(PlayerPrefs::GetInt("v"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("v_check"), "c");
  EXPECT_TRUE(errors.empty());
}

TEST_F(SqlitePrefs, NoUsableFolderKeepsTheStoreInMemory) {
  std::string blocker = folder / "file";
  std::ofstream(blocker) << "x";
  SqlitePrefsBackend store(blocker + "/sub");
  EXPECT_FALSE(store.IsOnDisk());
  EXPECT_FALSE(errors.empty());
  EXPECT_FALSE(store.Put("a", 1));
  EXPECT_EQ(std::get<int>(*store.Get("a")), 1);
}
