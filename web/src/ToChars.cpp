// Shortest round-trip number text for the browser build's libc++, which lacks it (ToChars.h).
#include "web/shim/ToChars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Parses in T's own precision. Read as a double, "1e-01" would not equal 0.1f, and floats would
// get needless extra digits.
template <class T>
bool ReadsBack(const char* text, T value) {
  if constexpr (sizeof(T) == sizeof(float)) {
    return std::strtof(text, nullptr) == value;
  } else {
    return std::strtod(text, nullptr) == value;
  }
}

template <class T>
std::string Shortest(T value, int maxDigits) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // The fewest significant digits that read back, rounded correctly by printf.
  char sci[64];
  for (int digits = 1; digits <= maxDigits; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    if (ReadsBack(sci, value)) break;
  }
  const char* p = sci;
  bool negative = *p == '-';
  if (negative) ++p;
  std::string mantissa;
  for (; *p && *p != 'e'; ++p) {
    if (*p != '.') mantissa += *p;
  }
  // 1234.5 prints as "1.2345e+03", leaving mantissa "12345", exponent 3 and n = 5.
  int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  const int n = static_cast<int>(mantissa.size());

  std::string scientific = mantissa.substr(0, 1);
  if (n > 1) scientific += "." + mantissa.substr(1);
  char exp[16];
  // The exponent has a sign and at least two digits, so 100000 gives "1e+05", which beats the
  // six-character fixed form.
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += exp;

  std::string fixed;
  if (exponent >= n - 1) {
    // A whole number is written with all its digits, as it is exactly.
    char whole[400];
    // The buffer holds the largest double's 309 digits; fabs drops the sign, which is put back at
    // the end.
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
    fixed = whole;
  } else if (exponent < 0) {
    // For 0.00025, mantissa "25" and exponent -4 give three zeros after the point. "0.00025" ties
    // with "2.5e-04" at seven characters, so fixed wins.
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
  } else {
    fixed = mantissa.substr(0, static_cast<size_t>(exponent) + 1) + "." + mantissa.substr(static_cast<size_t>(exponent) + 1);
  }
  // The shorter form; fixed on a tie.
  std::string text = fixed.size() <= scientific.size() ? fixed : scientific;
  return negative ? "-" + text : text;
}

// Writes no terminating null; callers must use the returned end pointer. If the text doesn't fit,
// nothing is written and ptr is last.
std::to_chars_result Put(char* first, char* last, const std::string& text) {
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

}  // namespace

namespace std {
// Nine significant digits identify any float and 17 any double, so the search in Shortest ends on
// text that reads back.
to_chars_result to_chars(char* first, char* last, float value) { return Put(first, last, Shortest(value, 9)); }
to_chars_result to_chars(char* first, char* last, double value) { return Put(first, last, Shortest(value, 17)); }
}  // namespace std
