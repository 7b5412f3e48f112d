#pragma once
// The trace: one JSON object a line for every event that tools outside the game watch.
// Each line carries "t" (game seconds), "rt" (real seconds since launch), "f" (frame) and "ev".
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Trace {
 public:
  // "-" writes to stdout; any other text is a file path. Returns false when the file cannot open.
  static bool Open(const std::string& target);
  // Keeps the lines in memory (tests read them with Lines()).
  static void OpenMemory();
  static void Close();
  static bool IsOpen();
  static void Flush();
  // The first error writing the trace (a full disk, a closed pipe), or empty. Nothing more is
  // written after one.
  static std::string Failure();
  static std::vector<std::string> Lines();
  static void ClearLines();

  static void WriteLine(const std::string& line);
};

// Builds one trace line: TraceEvent("text").Str("object", name).Str("text", text).Send();
class TraceEvent {
 public:
  explicit TraceEvent(std::string_view ev);
  TraceEvent& Str(std::string_view key, std::string_view value);
  TraceEvent& Num(std::string_view key, double value);
  // A float as it was written (1.8, not the 1.7999999523 of its widening to double).
  TraceEvent& Float(std::string_view key, float value);
  TraceEvent& Int(std::string_view key, long long value);
  TraceEvent& Bool(std::string_view key, bool value);
  void Send();

  static std::string Escape(std::string_view text);

 private:
  std::string line_;
  bool active_;
};

}  // namespace engine
