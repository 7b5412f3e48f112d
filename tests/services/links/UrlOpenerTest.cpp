/*
 * Runs a table of addresses through UrlOpener::OpenURL and checks three results that must agree
 * for each: the return value, the "url" events in the in-memory trace and the errors caught by a
 * log listener.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "services/links/UrlOpener.h"

using services::UrlOpener;

TEST(UrlOpener, OnlyWebAddressesAreOpened) {
  engine::Log::SetStderr(false);
  engine::Trace::OpenMemory();
  std::vector<std::string> errors;
  engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error) errors.push_back(line);
  });
  // A failed ASSERT ends the test here, before an address could reach a real browser.
  ASSERT_TRUE(UrlOpener::headless()) << "nothing opens a browser unless the program asks for it";
  const struct {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://ufocat.example.com/termsofuse/", true},
      {"http://ufocat.example.com/", true},
      {"HTTPS://Example.com", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://ufocat.example.com/", false},
      {"mailto:cat@example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--flag", false},
      {"", false},
      {" https://example.com/", false},
  };
  for (const auto& c : cases) {
    // Trace and errors are emptied per case, so the counts below belong to this address alone.
    engine::Trace::ClearLines();
    errors.clear();
    EXPECT_EQ(UrlOpener::OpenURL(c.url), c.opened) << c.url;
    auto lines = engine::Trace::Lines();
    int urls = 0;
    for (auto& l : lines) {
      auto j = nlohmann::json::parse(l);
      if (j["ev"] == "url") {
        ++urls;
        EXPECT_EQ(j["url"], c.url);
      }
    }
    EXPECT_EQ(urls, c.opened ? 1 : 0) << c.url;
    // A refusal must be reported exactly once, and an opened address must log no error.
    EXPECT_EQ(errors.size(), c.opened ? 0u : 1u) << c.url;
  }
}
