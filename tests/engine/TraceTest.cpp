/*
 * Checks that a line logged through Log::Error arrives in the in-memory trace as a single
 * JSON-escaped event, with stderr output switched off.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"

using namespace engine;

TEST(Trace, LogLinesReachTheTraceEscaped) {
  Trace::OpenMemory();
  Log::SetStderr(false);
  Log::Error("bad \"quote\"\n");
  auto lines = Trace::Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"ev\":\"log\",\"level\":\"error\",\"line\":\"bad \\\"quote\\\"\\n\""), std::string::npos)
      << lines[0];
}
