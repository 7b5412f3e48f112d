/*
 * Splits settings text into words and parses their numbers strictly. The parsers must consume the
 * whole text and write their output only on success, so callers can pass a live setting directly.
 */
#include "services/settings/SettingsText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace services {

std::vector<SettingWord> SplitSettings(std::string_view text) {
  std::vector<SettingWord> words;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The newline is left for the blank test below. A '#' also ends a word, so "fill=1#x" yields
    // "fill=1".
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    if (std::isspace(c)) {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '#') ++i;
    SettingWord word;
    word.text = std::string(text.substr(start, i - start));
    size_t eq = word.text.find('=');
    // Only the first '=' splits: "a=b=c" gives name "a" and value "b=c". "=5" has no name and
    // stays malformed, but is still returned with its text.
    if (eq != std::string::npos && eq > 0) {
      word.name = word.text.substr(0, eq);
      word.value = word.text.substr(eq + 1);
      word.wellFormed = true;
    }
    words.push_back(std::move(word));
  }
  return words;
}

bool ParseMilliseconds(std::string_view text, double* seconds) {
  long long ms = 0;
  const char* end = text.data() + text.size();
  auto res = std::from_chars(text.data(), end, ms);
  // Trailing characters, as in "12x", and numbers too large for long long are refused.
  if (text.empty() || res.ec != std::errc() || res.ptr != end || ms < 0) return false;
  *seconds = static_cast<double>(ms) / 1000.0;
  return true;
}

bool ParseShare(std::string_view text, double* share) {
  // strtod rather than from_chars: the browser's library has no floating-point from_chars.
  std::string copy(text);
  // strtod would skip leading blanks, so they are refused here.
  if (copy.empty() || std::isspace(static_cast<unsigned char>(copy[0]))) return false;
  char* end = nullptr;
  double v = std::strtod(copy.c_str(), &end);
  // The finite test is needed for NaN, which passes both range comparisons.
  if (end != copy.c_str() + copy.size() || !std::isfinite(v) || v < 0.0 || v > 1.0) return false;
  *share = v;
  return true;
}

}  // namespace services
