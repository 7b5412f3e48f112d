// A guarded step that fails costs one error line; whatever runs it goes on.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Guarded.h"

using engine::Log;

TEST(Guarded, AFailedStepIsOneErrorLineAndTheCallerGoesOn) {
  Log::SetStderr(false);
  std::vector<std::string> errors;
  int id = Log::AddListener([&](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error) errors.push_back(line);
  });
  struct Case {
    std::function<void()> step;
    std::vector<std::string> named;    // the lines of Guarded("The purchase", step)
    std::vector<std::string> unnamed;  // the lines of Guarded(step)
  };
  const Case cases[] = {
      {[] {}, {}, {}},
      {[] { throw std::runtime_error("disk full"); }, {"The purchase stopped: disk full"}, {"disk full"}},
      {[] { throw 7; }, {"The purchase stopped: an unknown error"}, {"An unknown error ended a step of the frame"}},
  };
  for (const Case& c : cases) {
    errors.clear();
    engine::Guarded("The purchase", c.step);
    EXPECT_EQ(errors, c.named);
    errors.clear();
    engine::Guarded(c.step);
    EXPECT_EQ(errors, c.unnamed);
  }
  Log::RemoveListener(id);
}
