// The store under the faults of a disk and a file system: nothing stored is lost to a fault that
// leaves the file intact, and a damaged file costs only what is damaged.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "tests/engine/prefs/SqlitePrefsFixture.h"
#include "tests/engine/prefs/StoreFaults.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
std::string Key(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "key-%03d", i);
  return buf;
}

// `n` keys with values long enough to fill several pages.
void WriteKeys(int n) {
  PlayerPrefs::Batch batch;
  for (int i = 0; i < n; ++i) PlayerPrefs::SetString(Key(i), std::string(90, static_cast<char>('a' + i % 26)));
}

int PageSize(const std::string& bytes) {
  return (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
}

// The root page of the index on the key, from the schema.
int IndexRootPage(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'prefs'", -1, &s,
                     nullptr);
  int page = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
  sqlite3_finalize(s);
  sqlite3_close(db);
  return page;
}

// The table leaf page (type 13) that holds `text`, counted from 1.
int TableLeafWith(const std::string& bytes, const std::string& text) {
  int size = PageSize(bytes);
  for (size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1)) {
    size_t page = at / size;
    size_t header = page == 0 ? 100 : 0;
    if (bytes[page * size + header] == 13) return static_cast<int>(page) + 1;
  }
  return 0;
}
}  // namespace

TEST_F(SqlitePrefs, ADamagedIndexCostsNothingAndADamagedPageOnlyItsRows) {
  struct Case {
    const char* name;
    std::function<int(const std::string&)> page;  // which page to damage
    bool everyRow;
  } cases[] = {
      {"index page", [&](const std::string&) { return IndexRootPage(DbPath()); }, true},
      {"table page", [](const std::string& bytes) { return TableLeafWith(bytes, Key(150)); }, false},
  };
  const int kKeys = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& f : fs::directory_iterator(folder.path())) fs::remove(f.path());
    errors.clear();
    Open();
    WriteKeys(kKeys);
    PlayerPrefs::SetBackend(nullptr);  // closed: everything is in the file itself
    ASSERT_FALSE(fs::exists(DbPath() + "-wal"));

    std::string bytes = Read(DbPath());
    int page = c.page(bytes);
    ASSERT_GT(page, 1);
    int size = PageSize(bytes);
    bytes.replace(static_cast<size_t>(page - 1) * size, size, std::string(size, '\x5a'));
    Write(DbPath(), bytes);

    auto& store = Open();
    auto moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(Read(moved[0]) == bytes) << "the damaged copy is kept beside the fresh store";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], "saved from it into a fresh store")) << errors[0];
    EXPECT_TRUE(store.IsOnDisk());
    size_t found = 0;
    for (int i = 0; i < kKeys; ++i) found += PlayerPrefs::HasKey(Key(i));
    EXPECT_EQ(store.SalvagedCount(), found);
    if (c.everyRow) {
      EXPECT_EQ(found, static_cast<size_t>(kKeys));
    } else {
      EXPECT_FALSE(PlayerPrefs::HasKey(Key(150)));
      EXPECT_TRUE(PlayerPrefs::HasKey(Key(0)));
      EXPECT_TRUE(PlayerPrefs::HasKey(Key(kKeys - 1)));
      EXPECT_GT(found, static_cast<size_t>(kKeys * 3 / 4)) << "only the rows of the damaged page are gone";
    }
    EXPECT_EQ(PlayerPrefs::GetString(Key(0)), std::string(90, 'a'));

    // The fresh store is whole and stays so.
    errors.clear();
    Open();
    EXPECT_TRUE(errors.empty()) << errors.front();
    size_t again = 0;
    for (int i = 0; i < kKeys; ++i) again += PlayerPrefs::HasKey(Key(i));
    EXPECT_EQ(again, found);
    EXPECT_EQ(MovedAside().size(), 1u);
  }
}

// The disk fills up while the game plays, and later has room again: the file stays as it was,
// the changes wait in memory, and all of them are stored by the first write that gets through.
TEST_F(SqlitePrefs, AFullDiskLeavesTheFileAndStoresEverythingOnceThereIsRoom) {
  struct Case {
    const char* name;
    bool realDisk;  // a small tmpfs that fills up, or a file-size limit
  } cases[] = {{"file-size limit", false}, {"full tmpfs", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dir = folder / c.name;
    fs::create_directory(dir);
    std::optional<faults::Mount> disk;
    if (c.realDisk) {
      disk.emplace(faults::Mount::Tmpfs(dir, 256 * 1024));
      if (!disk->ok()) {
        std::printf("skipped the full tmpfs: %s\n", disk->why().c_str());
        continue;
      }
    }
    errors.clear();
    infos.clear();
    Open(dir);
    PlayerPrefs::SetInt("prefs_weeners", 10);
    PlayerPrefs::SetString("top_scores", "{\"Score\":5}");
    PlayerPrefs::SetBackend(nullptr);
    const std::string before = Read(dir + "/prefs.sqlite3");

    // A later launch on the full disk.
    std::string filler = dir + "/filler";
    std::optional<faults::FileSizeLimit> limit;
    if (c.realDisk) {
      Write(filler, std::string(256 * 1024, 'f'));  // as much as fits
    } else {
      limit.emplace(0);
    }
    auto& store = Open(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("prefs_weeners"), 10);
    for (int i = 11; i <= 40; ++i) PlayerPrefs::SetInt("prefs_weeners", i);
    PlayerPrefs::SetString("big", std::string(64 * 1024, 'b'));
    EXPECT_FALSE(store.IsOnDisk());
    EXPECT_EQ(PlayerPrefs::GetInt("prefs_weeners"), 40);
    ASSERT_EQ(errors.size(), 1u) << "one line for the whole time the disk is full";
    EXPECT_TRUE(Contains(errors[0], "until it can store them")) << errors[0];
    EXPECT_TRUE(Read(dir + "/prefs.sqlite3") == before);
    EXPECT_TRUE(MovedAside().empty());

    // Room again: the next write stores what waited.
    if (c.realDisk) {
      fs::remove(filler);
    } else {
      limit->Undo();
    }
    PlayerPrefs::SetInt("prefs_weeners", 41);
    EXPECT_TRUE(store.IsOnDisk());
    PlayerPrefs::SetBackend(nullptr);
    Open(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("prefs_weeners"), 41);
    EXPECT_EQ(PlayerPrefs::GetString("top_scores"), "{\"Score\":5}");
    EXPECT_EQ(PlayerPrefs::GetString("big").size(), 64u * 1024);
    EXPECT_EQ(errors.size(), 1u);
    PlayerPrefs::SetBackend(nullptr);
  }
}

TEST_F(SqlitePrefs, AFullDiskAtTheFirstLaunchMovesNothingAside) {
  faults::FileSizeLimit limit(0);
  for (int launch = 0; launch < 3; ++launch) {
    auto& store = Open();
    PlayerPrefs::SetInt("prefs_weeners", launch);
    EXPECT_EQ(PlayerPrefs::GetInt("prefs_weeners"), launch);
    EXPECT_FALSE(store.IsOnDisk());
  }
  EXPECT_TRUE(MovedAside().empty());
  EXPECT_EQ(fs::file_size(DbPath()), 0u);
}

// A journal that cannot be used (a folder in its place), a read-only mount and an immutable
// folder: the values are read, nothing is moved or lost, the game says once that it cannot save,
// and writes get through again once the fault is gone.
TEST_F(SqlitePrefs, AStoreThatCannotBeWrittenIsReadAndWrittenAgainLater) {
  struct Fault {
    std::function<void()> undo;
    std::string why;  // set when the machine refuses the fault
  };
  struct Case {
    const char* name;
    std::function<Fault(const std::string& dir)> make;
  } cases[] = {
      {"folder for a journal",
       [](const std::string& dir) {
         fs::create_directory(dir + "/prefs.sqlite3-wal");
         return Fault{[dir] { fs::remove(dir + "/prefs.sqlite3-wal"); }, ""};
       }},
      {"read-only mount",
       [](const std::string& dir) {
         auto m = std::make_shared<faults::Mount>(faults::Mount::ReadOnly(dir));
         return Fault{[m] { m->Undo(); }, m->why()};
       }},
      {"immutable folder",
       [](const std::string& dir) {
         auto i = std::make_shared<faults::Immutable>(dir);
         return Fault{[i] { i->Undo(); }, i->why()};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dir = folder / c.name;
    fs::create_directory(dir);
    Open(dir);
    PlayerPrefs::SetInt("prefs_weeners", 66);
    PlayerPrefs::SetString("top_scores", "{\"Score\":9}");
    PlayerPrefs::SetBackend(nullptr);
    const std::string before = Read(dir + "/prefs.sqlite3");

    Fault fault = c.make(dir);
    if (!fault.why.empty()) {
      fault.undo();
      std::printf("skipped the %s: %s\n", c.name, fault.why.c_str());
      continue;
    }
    errors.clear();
    infos.clear();
    auto& store = Open(dir);
    EXPECT_TRUE(store.ReadFromFile());
    EXPECT_EQ(PlayerPrefs::GetInt("prefs_weeners"), 66);
    EXPECT_EQ(PlayerPrefs::GetString("top_scores"), "{\"Score\":9}");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], "cannot be written")) << errors[0];
    EXPECT_TRUE(Contains(errors[0], "goes on with the 2 values read from it")) << errors[0];
    PlayerPrefs::SetInt("prefs_weeners", 67);
    PlayerPrefs::SetInt("prefs_weeners", 68);
    EXPECT_EQ(PlayerPrefs::GetInt("prefs_weeners"), 68);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Read(dir + "/prefs.sqlite3") == before) << "the file stays as it was";
    EXPECT_TRUE(MovedAside().empty());

    fault.undo();
    PlayerPrefs::SetInt("prefs_weeners", 69);
    EXPECT_TRUE(store.IsOnDisk());
    Open(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("prefs_weeners"), 69);
    EXPECT_EQ(PlayerPrefs::GetString("top_scores"), "{\"Score\":9}");
    PlayerPrefs::SetBackend(nullptr);
  }
}

// A damaged file in a folder where it cannot be moved: it stays, and nothing deletes it.
TEST_F(SqlitePrefs, ADamagedFileThatCannotBeMovedAsideIsNeverDeleted) {
  const std::string bytes(600, 'w');
  Write(DbPath(), bytes);
  faults::Immutable frozen(folder.path());
  if (!frozen.ok()) GTEST_SKIP() << frozen.why();
  auto& store = Open();
  EXPECT_FALSE(store.ReadFromFile());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(Contains(errors[0], "cannot be moved aside")) << errors[0];
  PlayerPrefs::SetInt("a", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  PlayerPrefs::SetBackend(nullptr);
  frozen.Undo();
  EXPECT_TRUE(Read(DbPath()) == bytes);
}

// Reads that fail on a sound file, and a path SQLite cannot take: the file is left as it is and
// the launch keeps to memory, so values made up in this launch never overwrite the stored ones.
TEST_F(SqlitePrefs, AStoreThatCannotBeReadIsLeftAsItIs) {
  Open();
  PlayerPrefs::SetInt("prefs_weeners", 500);
  PlayerPrefs::SetBackend(nullptr);
  const std::string before = Read(DbPath());
  {
    faults::FailingReadsVfs vfs;
    vfs.failReads = true;
    auto& store = Open();
    EXPECT_FALSE(store.ReadFromFile());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], "cannot be read")) << errors[0];
    EXPECT_TRUE(Contains(errors[0], "leaves it as it is")) << errors[0];
    EXPECT_FALSE(PlayerPrefs::HasKey("prefs_weeners"));
    vfs.failReads = false;  // even once it reads again, this launch's values stay out of it
    PlayerPrefs::SetInt("prefs_weeners", 1);
    PlayerPrefs::SetBackend(nullptr);
  }
  EXPECT_TRUE(Read(DbPath()) == before);
  EXPECT_TRUE(MovedAside().empty());
  Open();
  EXPECT_EQ(PlayerPrefs::GetInt("prefs_weeners"), 500);

  errors.clear();
  std::string deep = folder.path();
  while (deep.size() < 600) deep += "/a-folder-name-of-some-length";
  auto& far = Open(deep);
  EXPECT_FALSE(far.ReadFromFile());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(Contains(errors[0], "too long for SQLite")) << errors[0];
  EXPECT_FALSE(fs::exists(deep + "/prefs.sqlite3"));
}
