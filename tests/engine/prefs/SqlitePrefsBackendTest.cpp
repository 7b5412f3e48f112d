/*
 * Checks the SQLite store against real files: what survives a reopen, which files and modes it
 * creates, what it refuses or moves aside, and how it behaves while writes fail. Most tests write
 * through PlayerPrefs, open the store again and read back, so that a value must have come from the
 * file and not from memory. The log lines gathered in errors and infos are part of the contract: a
 * lasting fault is told once, not once per write. Some tests open a second SQLite connection to
 * look at the file or to lock it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "tests/engine/prefs/SqlitePrefsFixture.h"
#include "tests/engine/prefs/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

TEST_F(SqlitePrefs, ValuesOutliveTheProcessesStoreAcrossReopen) {
  // The length is given because a string built from the bare literal would end at the first NUL.
  const std::string bytes("nul\0inside, ünïcode 🐱", 24);
  Open();
  PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
  PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
  PlayerPrefs::SetFloat("tenth", 0.1f);
  PlayerPrefs::SetFloat("big", std::numeric_limits<float>::max());
  // The smallest denormal, about 1.4e-45, would read back as 0 if it were rounded anywhere on the
  // way to the file and back.
  PlayerPrefs::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  PlayerPrefs::SetString("bytes", bytes);
  PlayerPrefs::SetString("empty", "");
  PlayerPrefs::SetString("gone", "x");
  PlayerPrefs::DeleteKey("gone");
  PlayerPrefs::SetInt("retyped", 3);
  PlayerPrefs::SetString("retyped", "three");

  // From here on the values have to come from the file.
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
  // The key was an int before it was a text. The default -1 shows that no int 3 is left under it
  // after the reopen.
  EXPECT_EQ(PlayerPrefs::GetInt("retyped", -1), -1);

  PlayerPrefs::DeleteAll();
  Open();
  EXPECT_FALSE(PlayerPrefs::HasKey("max"));
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SqlitePrefs, SqlLookingKeysAndValuesAreStoredVerbatim) {
  const std::vector<std::string> texts = {
      "'; DROP TABLE prefs; --", "\" OR 1=1 --", "a'b\"c", "%_*?", "", "?1", "key\nwith\nlines",
      std::string("nul\0key", 7),
  };
  Open();
  // Values are the same texts in reverse order, so each text is used once as key and once as
  // value. With eight texts, key 0 gets text 7, and the empty key at 4 gets "%_*?" from 3.
  for (size_t i = 0; i < texts.size(); ++i) PlayerPrefs::SetString(texts[i], texts[texts.size() - 1 - i]);
  Open();
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PlayerPrefs::GetString(texts[i], "absent"), texts[texts.size() - 1 - i]);
  }
  // The store is closed before the file is opened directly, so the count is taken from a file
  // nobody is writing.
  PlayerPrefs::SetBackend(nullptr);

  // And on disk: one row per key, the table intact.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &count, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  // Eight different keys must give eight rows, the empty key included.
  EXPECT_EQ(sqlite3_column_int(count, 0), static_cast<int>(texts.size()));
  sqlite3_finalize(count);
  sqlite3_close(db);
}

TEST_F(SqlitePrefs, OnlyWhatTheStoreMakesIsMadeOwnerOnly) {
  // A folder and a file the store makes.
  std::string made = folder / "made/data";
  Open(made);
  PlayerPrefs::SetInt("a", 1);
  EXPECT_EQ(Mode(folder / "made"), 0700);
  EXPECT_EQ(Mode(made), 0700);
  EXPECT_EQ(Mode(made + "/prefs.sqlite3"), 0600);
  // This is checked while the store is still open, because SQLite removes the -wal file when the
  // last connection closes cleanly.
  EXPECT_EQ(Mode(made + "/prefs.sqlite3-wal"), 0600);

  // A folder shared with others and a file loosened by the player keep their modes.
  PlayerPrefs::SetBackend(nullptr);
  std::string shared = folder / "shared";
  fs::create_directory(shared);
  ::chmod(shared.c_str(), 01777);
  Open(shared);
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetBackend(nullptr);
  ::chmod((shared + "/prefs.sqlite3").c_str(), 0644);
  Open(shared);
  // A write follows the reopen, so the modes are compared after the store has both opened and
  // changed the file.
  PlayerPrefs::SetInt("a", 2);
  EXPECT_EQ(Mode(shared), 01777);
  EXPECT_EQ(Mode(shared + "/prefs.sqlite3"), 0644);

  // A folder the player made read-only stays so (the game then cannot save, unless it runs as
  // root, whom the mode does not stop).
  PlayerPrefs::SetBackend(nullptr);
  ::chmod(shared.c_str(), 0500);
  Open(shared);
  PlayerPrefs::SetInt("a", 3);
  PlayerPrefs::SetBackend(nullptr);
  // The mode is read before 0700 is put back; without write permission, entries in the folder
  // could not be removed by an ordinary user.
  EXPECT_EQ(Mode(shared), 0500);
  ::chmod(shared.c_str(), 0700);
  // Only a run as root must be free of errors, since the write of 3 gets through there.
  if (::geteuid() == 0) {
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
}

TEST_F(SqlitePrefs, WhatIsNotAFolderOrAPlainStoreFileIsRefusedAndLeftAlone) {
  std::string file = folder / "file";
  Write(file, "a file, not a folder");
  ::chmod(file.c_str(), 0644);
  // A FIFO exists at the path but is no folder, and opening one for reading can block until a
  // writer comes.
  std::string fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // A store that is a link to a file elsewhere: the target is neither read, written nor chmodded.
  std::string linked = folder / "linked";
  fs::create_directory(linked);
  std::string target = folder / "elsewhere";
  Write(target, "someone else's file");
  ::chmod(target.c_str(), 0644);
  fs::create_symlink(target, linked + "/prefs.sqlite3");
  // A folder where the store's file should be.
  std::string dirInPlace = folder / "dir-in-place";
  fs::create_directories(dirInPlace + "/prefs.sqlite3");

  struct Case {
    std::string dir;
    const char* line;
  } cases[] = {
      {file, "is not a folder"},
      {fifo, "is not a folder"},
      {linked, "is a symbolic link"},
      {dirInPlace, "is not a plain file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    errors.clear();
    auto& store = Open(c.dir);
    EXPECT_FALSE(store.ReadFromFile());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], c.line)) << errors[0];
    EXPECT_TRUE(Contains(errors[0], "in memory only")) << errors[0];
    // Put returns false because nothing reached a file, yet the value is kept and the next Get
    // returns it.
    EXPECT_FALSE(store.Put("a", 1));
    EXPECT_EQ(std::get<int>(*store.Get("a")), 1);
  }
  // These checks come after all four cases, so they cover both the opening and the Put on each
  // path.
  EXPECT_EQ(Mode(file), 0644);
  EXPECT_EQ(Read(file), "a file, not a folder");
  EXPECT_EQ(Mode(fifo), 0644);
  EXPECT_EQ(Mode(target), 0644);
  EXPECT_EQ(Read(target), "someone else's file");
  EXPECT_TRUE(fs::is_symlink(linked + "/prefs.sqlite3"));
  EXPECT_TRUE(fs::is_empty(dirInPlace + "/prefs.sqlite3"));
}
TEST_F(SqlitePrefs, OnlyAFileThatIsNoDatabaseIsMovedAside) {
  // A real database whose table is not ours, to be written as bytes below.
  std::string foreign;
  {
    // The foreign database is built in a folder of its own, so it leaves no files beside the store
    // under test.
    TempFolder other;
    sqlite3* db = nullptr;
    std::string path = other / "x.sqlite3";
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    foreign = Read(path);
  }
  // The 16 bytes include the NUL that ends SQLite's magic text. With 84 filler bytes that makes
  // 100, the length of a database header with no page content after it.
  std::string sqliteHeaderOnly = std::string("SQLite format 3\0", 16) + std::string(84, '\xff');
  struct Case {
    const char* name;
    std::string bytes;
    bool movedAside;
    const char* line;
  } cases[] = {
      {"text", std::string(600, 'w'), true, "file is not a database"},
      {"truncated header", sqliteHeaderOnly, true, "too short for a database"},
      {"one byte", "x", true, "only 1 byte long"},
      {"zeros", std::string(4096, '\0') + "x", true, "could not be read"},
      // Not damaged, only empty: nothing to move, but the player is told.
      {"empty", "", false, "is empty (0 bytes)"},
      // A sound database of another shape: SQLite finds nothing wrong, so it stays as it is.
      {"foreign table", foreign, false, "cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder, so MovedAside() finds only what this case produced.
    for (const auto& f : fs::directory_iterator(folder.path())) fs::remove(f.path());
    errors.clear();
    Write(DbPath(), c.bytes);

    auto& store = Open();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], c.line)) << errors[0];
    auto moved = MovedAside();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    if (c.movedAside) {
      ASSERT_EQ(moved.size(), 1u);
      EXPECT_EQ(store.MovedAsidePath(), moved[0]);
      EXPECT_TRUE(Read(moved[0]) == c.bytes);  // kept as it was, for a person to look at
      EXPECT_TRUE(Contains(errors[0], "moved to " + moved[0])) << errors[0];
    } else {
      EXPECT_TRUE(moved.empty());
    }
    // The write must work after each kind of bad file. For the foreign table it stays in memory,
    // which is why the key is gone after the reopen below.
    PlayerPrefs::SetInt("a", 7);
    auto& again = Open();
    if (std::string(c.name) == "foreign table") {
      EXPECT_TRUE(Read(DbPath()) == c.bytes);  // untouched, whatever the game did
      EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    } else {
      EXPECT_TRUE(again.IsOnDisk());
      EXPECT_EQ(PlayerPrefs::GetInt("a"), 7);
    }
    // The count stays at 1 for the damaged files and at 0 for the other two.
    EXPECT_EQ(MovedAside().size(), moved.size());  // a later launch moves nothing more
  }
}

TEST_F(SqlitePrefs, AWriteThatFailsWaitsInMemoryAndIsStoredOnceWritingWorks) {
  Trace::OpenMemory();
  auto& store = Open();
  PlayerPrefs::SetInt("kept", 1);
  // Another process holds the database: writes cannot get in.
  sqlite3* other = nullptr;
  // SQLite's locks work between connections, so a second connection in this same process blocks
  // the store as another process would.
  ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Drops the trace of the first write, which did succeed, so that the stores counted below belong
  // to the time after the lock.
  Trace::ClearLines();

  PlayerPrefs::SetInt("kept", 2);
  {
    // The batch ends at the closing brace while the lock is still held, so its two values have to
    // wait as well.
    PlayerPrefs::Batch batch;
    PlayerPrefs::SetString("pair", "one");
    PlayerPrefs::SetString("pair_check", "two");
  }
  PlayerPrefs::SetInt("kept", 3);
  ASSERT_EQ(errors.size(), 1u);  // one line while it lasts, not one a write
  EXPECT_TRUE(Contains(errors[0], "Could not store the preference kept")) << errors[0];
  EXPECT_TRUE(Contains(errors[0], "until it can store them")) << errors[0];
  // Reads the trace anew on each call; it is used once under the lock and once after it.
  auto stores = [] {
    std::vector<std::string> out;
    for (const auto& l : Trace::Lines())
      if (Contains(l, "\"ev\":\"store\"")) out.push_back(l);
    return out;
  };
  EXPECT_TRUE(stores().empty()) << "a write that failed is not traced as stored";
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 3);
  EXPECT_EQ(PlayerPrefs::GetString("pair"), "one");
  // Counts keys, not writes: kept was written twice under the lock but waits once, beside pair and
  // pair_check.
  EXPECT_EQ(store.UnsavedCount(), 3u);

  // Ending the transaction frees the lock, but nothing is stored until the next write.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  PlayerPrefs::SetInt("later", 4);  // the next write takes everything that waited
  EXPECT_TRUE(store.IsOnDisk());
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_TRUE(Contains(infos[0], "takes writes again")) << infos[0];
  auto lines = stores();
  // Three waiting keys and the new one. The waiting ones go out in the order of their last write,
  // so kept comes after the pair although it failed first, and only its final value 3 is stored.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(Contains(lines[0], "\"key\":\"pair\"")) << lines[0];
  EXPECT_TRUE(Contains(lines[2], "\"key\":\"kept\",\"type\":\"int\"")) << lines[2];
  EXPECT_TRUE(Contains(lines[3], "\"key\":\"later\"")) << lines[3];
  Trace::Close();

  Open();
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 3);
  EXPECT_EQ(PlayerPrefs::GetString("pair"), "one");
  EXPECT_EQ(PlayerPrefs::GetString("pair_check"), "two");
  EXPECT_EQ(PlayerPrefs::GetInt("later"), 4);
}

TEST_F(SqlitePrefs, WhatCannotBeStoredByTheEndIsToldAsLost) {
  Open();
  PlayerPrefs::SetInt("kept", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  PlayerPrefs::SetInt("kept", 2);
  // Dropping the store while the lock is held leaves it no later chance to save the 2.
  PlayerPrefs::SetBackend(nullptr);
  // The first line is for the failed write, the second for the loss at the end.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(Contains(errors[1], "could not take the last 1 change of this launch")) << errors[1];
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}
TEST_F(SqlitePrefs, ABatchReachesTheDiskWhole) {
  Open();
  {
    PlayerPrefs::Batch outer;
    PlayerPrefs::SetInt("v", 1);
    {
      // The end of the inner batch must not break the outer one, which goes on with a delete after
      // it.
      PlayerPrefs::Batch inner;
      PlayerPrefs::SetString("v_check", "c");
    }
    // Deleting a key that was never stored must not spoil the rest of the group.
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
  // The temporary stream is closed at the end of this statement, so the file is there before the
  // store is built. A plain file cannot have a subfolder, so the path below can never be made.
  std::ofstream(blocker) << "x";
  SqlitePrefsBackend store(blocker + "/sub");
  EXPECT_FALSE(store.IsOnDisk());
  EXPECT_FALSE(errors.empty());
  EXPECT_FALSE(store.Put("a", 1));
  // std::get throws if the variant holds another type, so this checks the type as well as the
  // value.
  EXPECT_EQ(std::get<int>(*store.Get("a")), 1);
}
