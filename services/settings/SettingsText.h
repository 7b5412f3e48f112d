#pragma once
// The text form of the stand-ins' settings: NAME=VALUE words separated by blanks, on one line
// (the command line, the script's `ads` command) or on many (a settings file, where `#` starts
// a comment that runs to the end of its line).
#include <string>
#include <string_view>
#include <vector>

namespace services {

struct SettingWord {
  std::string text;   // as written
  std::string name;   // before the first '='
  std::string value;  // after it
  bool wellFormed = false;  // has a name and an '='
};

std::vector<SettingWord> SplitSettings(std::string_view text);

// Milliseconds as a whole number of 0 or more; false when the text is not one.
bool ParseMilliseconds(std::string_view text, double* seconds);
// A share from 0 to 1, both ends included; false when the text is not one.
bool ParseShare(std::string_view text, double* share);

}  // namespace services
