/*
 * Runs one set of checks on typed reads, deletes and write traces against both a memory store and
 * a SQLite store, through the static PlayerPrefs calls. The installed backend is shared by the
 * whole process, so a test has to put one in place first and drop it at the end. A separate test
 * opens the default store twice on one folder to show that values survive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "tests/engine/prefs/TempFolder.h"

using namespace engine;

// The same behaviour from both backends.
class PlayerPrefsBackends : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    // GetParam() is a const char*, so it is wrapped in a std::string to compare the text and not
    // the pointers.
    if (std::string(GetParam()) == "sqlite") {
      PlayerPrefs::SetBackend(std::make_unique<SqlitePrefsBackend>(folder.path()));
    } else {
      PlayerPrefs::SetBackend(std::make_unique<MemoryPrefsBackend>());
    }
  }
  // Runs before the fixture's members are destroyed, so the backend is replaced while its folder
  // still exists.
  void TearDown() override { PlayerPrefs::SetBackend(nullptr); }
  TempFolder folder;
};

TEST_P(PlayerPrefsBackends, EachTypeReadsBackAndOtherTypesGiveTheDefault) {
  PlayerPrefs::SetInt("i", -42);
  PlayerPrefs::SetFloat("f", 0.1f);
  PlayerPrefs::SetString("s", "text");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
  } cases[] = {
      {"i", -42, 7.5f, "dflt"},
      {"f", 9, 0.1f, "dflt"},
      {"s", 9, 7.5f, "text"},
      {"absent", 9, 7.5f, "dflt"},
  };
  // Each key is read as all three types. Nothing is converted: "f" holds 0.1f, yet GetInt gives
  // the default 9 and not 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, 9), c.asInt);
    EXPECT_EQ(PlayerPrefs::GetFloat(c.key, 7.5f), c.asFloat);
    EXPECT_EQ(PlayerPrefs::GetString(c.key, "dflt"), c.asString);
  }
  EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("absent"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetString("absent"), "");
}

TEST_P(PlayerPrefsBackends, AKeyHoldsTheTypeWrittenLast) {
  PlayerPrefs::SetInt("k", 5);
  PlayerPrefs::SetString("k", "five");
  // The default -1 shows that the old 5 went away when the text was written.
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("k"), "five");
  PlayerPrefs::SetFloat("k", 5.5f);
  EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetFloat("k"), 5.5f);
}

TEST_P(PlayerPrefsBackends, HasKeyDeleteKeyAndDeleteAll) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetString("b", "");
  EXPECT_TRUE(PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(PlayerPrefs::HasKey("b"));  // an empty text is still a value
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
  PlayerPrefs::DeleteKey("a");
  PlayerPrefs::DeleteKey("never-there");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(PlayerPrefs::HasKey("b"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_P(PlayerPrefsBackends, EveryWriteIsTracedWithKeyAndType) {
  Trace::OpenMemory();
  PlayerPrefs::SetInt("n", 1);
  PlayerPrefs::SetFloat("x", 1.0f);
  PlayerPrefs::SetString("s\"q", "v");
  auto lines = Trace::Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("\"ev\":\"store\",\"key\":\"n\",\"type\":\"int\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"key\":\"x\",\"type\":\"float\""), std::string::npos) << lines[1];
  // The quote in the key s"q must come out escaped, or the trace line would not be valid JSON.
  EXPECT_NE(lines[2].find("\"key\":\"s\\\"q\",\"type\":\"string\""), std::string::npos) << lines[2];
  Trace::Close();
}

// With the empty prefix the test names end in /0 for memory and /1 for sqlite.
INSTANTIATE_TEST_SUITE_P(, PlayerPrefsBackends, ::testing::Values("memory", "sqlite"));

TEST(PlayerPrefs, OpenDefaultInstallsTheStoreInTheGivenFolder) {
  Log::SetStderr(false);
  TempFolder folder;
  // Neither folder level exists yet, so opening has to make both.
  std::string dir = folder / "nested/data";
  ASSERT_TRUE(PlayerPrefs::OpenDefault(dir));
  PlayerPrefs::SetInt("prefs_weeners", 12);
  PlayerPrefs::SetBackend(nullptr);
  EXPECT_FALSE(PlayerPrefs::HasKey("prefs_weeners"));  // back in memory
  ASSERT_TRUE(PlayerPrefs::OpenDefault(dir));
  EXPECT_EQ(PlayerPrefs::GetInt("prefs_weeners"), 12);
  // The cast gives null if OpenDefault fell back to another kind of backend.
  auto* sqlite = dynamic_cast<SqlitePrefsBackend*>(&PlayerPrefs::Backend());
  ASSERT_NE(sqlite, nullptr);
  EXPECT_EQ(sqlite->FilePath(), dir + "/prefs.sqlite3");
  PlayerPrefs::SetBackend(nullptr);
}
