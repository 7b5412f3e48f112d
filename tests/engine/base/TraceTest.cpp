#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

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

TEST(Trace, AWriteErrorIsKeptAndEndsTheTrace) {
  ASSERT_TRUE(Trace::Open("/dev/full"));  // every write: no space left on the device
  EXPECT_EQ(Trace::Failure(), "");
  for (int i = 0; i < 200; ++i) TraceEvent("text").Str("object", "o").Str("text", std::string(40, 'x')).Send();
  Trace::Flush();
  EXPECT_EQ(Trace::Failure(), "No space left on device");
  Trace::Close();
  EXPECT_EQ(Trace::Failure(), "No space left on device") << "still known after the trace closes";
  Trace::OpenMemory();
  EXPECT_EQ(Trace::Failure(), "");
  Trace::Close();
}
