#pragma once
// libc++ 13 (the browser build's) has no floating-point std::to_chars. These give the same
// shortest text that reads back to the same value, fixed or scientific, whichever is shorter.
// Included ahead of every file of the browser build (web/CMakeLists.txt).
#include <charconv>

namespace std {
to_chars_result to_chars(char* first, char* last, float value);
to_chars_result to_chars(char* first, char* last, double value);
}  // namespace std
