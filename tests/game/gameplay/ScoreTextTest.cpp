/*
 * Pins down how a score becomes text: a fraction goes up to the next whole number, so 0.1 gives 1,
 * and even 1e15 is written without an exponent.
 */
#include <gtest/gtest.h>

#include "game/gameplay/PlayManager.h"

TEST(ScoreText, RoundedUpAndWrittenInFull) {
  struct Case {
    double score;
    const char* text;
  } cases[] = {{0.0, "0"},           {0.1, "1"},           {41.0, "41"},
               {41.5, "42"},         {9999999.0, "9999999"}, {12345678.0, "12345678"},
               {3.0e9, "3000000000"}, {1.0e15, "1000000000000000"}};
  for (const Case& c : cases) EXPECT_EQ(WholeNumberText(c.score), c.text) << c.score;
}
