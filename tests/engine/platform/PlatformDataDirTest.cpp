/*
 * Checks that the data folder follows XDG_DATA_HOME and ends in /ufocat/ with the trailing slash
 * kept.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/PlatformDataDir.h"
#include "tests/engine/prefs/TempFolder.h"

using namespace engine;

TEST(PlatformDataDir, IsTheGamesOwnFolderUnderTheUsersData) {
  TempFolder home;
  setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  EXPECT_EQ(PlatformDataDir(), home.path() + "/ufocat/");
}
