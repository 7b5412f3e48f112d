/*
 * Tests the JSON lines that Trace writes: the escaping of logged text, the handling of a failing
 * output and the text form of floats. Apart from the write-error test, which opens a device that
 * is always full, events go to a trace in memory and are read back as lines. The float tests send
 * one value at a time through FloatText, first for chosen values and then for a spread over the
 * whole finite range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

using namespace engine;

TEST(Trace, LogLinesReachTheTraceEscaped) {
  Trace::OpenMemory();
  Log::SetStderr(false);
  // The quotes and the newline must come out as escape sequences, otherwise the event would break
  // the JSON or spill over into a second line.
  Log::Error("bad \"quote\"\n");
  auto lines = Trace::Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"ev\":\"log\",\"level\":\"error\",\"line\":\"bad \\\"quote\\\"\\n\""), std::string::npos)
      << lines[0];
}

TEST(Trace, AWriteErrorIsKeptAndEndsTheTrace) {
  // Opening this Linux device succeeds; only writing to it fails, so there is no failure to report
  // yet.
  ASSERT_TRUE(Trace::Open("/dev/full"));  // every write: no space left on the device
  EXPECT_EQ(Trace::Failure(), "");
  // The error may turn up while these are sent or only at the Flush, so sending after a failed
  // write must do no harm.
  for (int i = 0; i < 200; ++i) TraceEvent("text").Str("object", "o").Str("text", std::string(40, 'x')).Send();
  Trace::Flush();
  EXPECT_EQ(Trace::Failure(), "No space left on device");
  Trace::Close();
  EXPECT_EQ(Trace::Failure(), "No space left on device") << "still known after the trace closes";
  // Opening a new trace clears the failure of the last one.
  Trace::OpenMemory();
  EXPECT_EQ(Trace::Failure(), "");
  Trace::Close();
}

namespace {
// The text a float field is written as in its trace line.
std::string FloatText(float value) {
  // Each call opens and closes a trace of its own, so exactly one line is expected. If something
  // else comes back, the bracketed text shows up in the failed comparison.
  Trace::OpenMemory();
  TraceEvent("probe").Float("v", value).Send();
  std::vector<std::string> lines = Trace::Lines();
  Trace::Close();
  if (lines.size() != 1) return "(no line)";
  const std::string& line = lines[0];
  size_t at = line.find("\"v\":");
  if (at == std::string::npos || line.back() != '}') return "(no field)";
  // The field is the last one, so its value runs from behind the four characters of "v": up to the
  // closing brace.
  return line.substr(at + 4, line.size() - 1 - (at + 4));
}

}  // namespace

// Printed as a double, 1.8f would read 1.7999999523162842. The table also holds the edges:
// negative zero keeps its sign, and the largest and the smallest float take the scientific form.
TEST(Trace, AFloatIsWrittenAsItReadsNotAsItsWideningToDouble) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {1.8f, "1.8"},  {0.1f, "0.1"},         {-80.0f, "-80"},   {100.0f, "100"},
      {0.0f, "0"},    {-0.0f, "-0"},         {0.3333333f, "0.3333333"},
      {16777216.0f, "16777216"},             {1.0e-7f, "1e-07"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {nan, "null"},  {inf, "null"},         {-inf, "null"},  // JSON has no such numbers
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FloatText(c.value), c.text);
  }
}

TEST(Trace, EveryFloatIsWrittenInTheShortestTextThatReadsBackAsIt) {
  // A spread of finite floats of both signs, from the smallest subnormal to the largest.
  for (uint32_t bits = 1; bits < 0x7f800000u; bits += 400009u) {
    // The bits stay below the pattern of infinity, so both signs give finite values only, about
    // 10,700 in all.
    for (uint32_t sign : {0u, 0x80000000u}) {
      float value;
      uint32_t pattern = bits | sign;
      // Copying the bytes turns the bit pattern into a float without breaking the aliasing rules.
      std::memcpy(&value, &pattern, sizeof value);
      std::string text = FloatText(value);
      SCOPED_TRACE(text);
      float back = std::strtof(text.c_str(), nullptr);
      ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << "reads back as " << back;
      // No shorter text in a usual form reads back as the float. (With more than 13
      // decimals a fixed form is longer than any scientific one.)
      std::string shortest;
      // Keeps the shortest candidate that still reads back as the same float.
      auto consider = [&](const char* format, int precision) {
        char buf[64];
        std::snprintf(buf, sizeof buf, format, precision, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value && (shortest.empty() || std::strlen(buf) < shortest.size())) {
          shortest = buf;
        }
      };
      // Nine significant digits are enough for any float, so a candidate is always found. In %e
      // the precision counts only the digits behind the point, hence one less.
      for (int digits = 1; digits <= 9; ++digits) {
        consider("%.*g", digits);
        consider("%.*e", digits - 1);
      }
      for (int decimals = 0; decimals <= 13; ++decimals) consider("%.*f", decimals);
      ASSERT_FALSE(shortest.empty());
      ASSERT_LE(text.size(), shortest.size()) << shortest << " is shorter";
    }
  }
}
