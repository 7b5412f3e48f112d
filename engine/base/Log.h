#pragma once
// The platform log: ordinary and error lines, to stderr and to the trace.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Error };

class Log {
 public:
  using Listener = std::function<void(LogLevel, const std::string&)>;

  static void Info(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  // Listeners see every line (tests use one to collect them); returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  // Lines still reach listeners and the trace when stderr is off.
  static void SetStderr(bool on);
};

}  // namespace engine
