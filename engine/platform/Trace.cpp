/*
 * Writes JSON lines to a file, to stdout or to memory. A TraceEvent stamps the times and frame
 * when constructed, its chained calls append fields to one string, and Send closes the object and
 * hands it to Trace::WriteLine. All of Trace's functions share one state behind a mutex, so whole
 * lines from different threads do not mix. Events built while no trace is open do nothing.
 */
#include "engine/platform/Trace.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/runtime/Time.h"

namespace engine {
namespace {
// At most one of file and memory is in use, since both ways of opening call Close first. ownsFile
// is false for stdout, which must stay open for the rest of the program. Close leaves lines and
// failure in place, so both can still be read afterwards.
struct TraceState {
  std::mutex mutex;
  FILE* file = nullptr;
  bool ownsFile = false;
  bool memory = false;
  std::vector<std::string> lines;
  std::string failure;  // the first write error; the file takes nothing after it
};
TraceState& State() {
  static TraceState state;
  return state;
}

// Keeps the first write error (the mutex held). A full disk or a closed pipe ends the trace:
// what follows would be lines with a hole before them.
void Check(bool ok) {
  // Later errors are ignored, so Failure() reports the first cause and not its consequences.
  if (ok || !State().failure.empty()) return;
  State().failure = errno ? std::strerror(errno) : "write error";
}

std::string FormatNumber(double v) {
  // JSON has no notation for NaN or infinity, so both become null.
  if (!std::isfinite(v)) return "null";
  char buf[64];
  // Shortest text that reads back to the same double.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}
}  // namespace

bool Trace::Open(const std::string& target) {
  // Close takes the same non-recursive mutex, so it has to run before the lock below; the other
  // order would deadlock.
  Close();
  std::lock_guard<std::mutex> lock(State().mutex);
  State().failure.clear();
  if (target == "-") {
    State().file = stdout;
    State().ownsFile = false;
    return true;
  }
  State().file = std::fopen(target.c_str(), "w");
  State().ownsFile = State().file != nullptr;
  return State().file != nullptr;
}

void Trace::OpenMemory() {
  Close();
  std::lock_guard<std::mutex> lock(State().mutex);
  State().failure.clear();
  State().memory = true;
  State().lines.clear();
}

void Trace::Close() {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (State().file) {
    Check(std::fflush(State().file) == 0);
    // Buffered text may fail to reach the disk only at this point, so the result counts as a write
    // error. The argument is evaluated before Check runs, so the file is closed even after an
    // earlier failure.
    if (State().ownsFile) Check(std::fclose(State().file) == 0);
  }
  State().file = nullptr;
  State().ownsFile = false;
  State().memory = false;
}

bool Trace::IsOpen() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().file != nullptr || State().memory;
}

void Trace::Flush() {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (State().file && State().failure.empty()) Check(std::fflush(State().file) == 0);
}

std::string Trace::Failure() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().failure;
}

std::vector<std::string> Trace::Lines() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().lines;
}

void Trace::ClearLines() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().lines.clear();
}

void Trace::WriteLine(const std::string& line) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (State().file && State().failure.empty()) {
    // The text and its newline go out under one lock, which keeps each line whole.
    Check(std::fwrite(line.data(), 1, line.size(), State().file) == line.size() &&
          std::fputc('\n', State().file) != EOF);
  }
  if (State().memory) State().lines.push_back(line);
}

// Whether a trace is open is asked once, here. If not, line_ stays empty and each later call
// returns at once.
TraceEvent::TraceEvent(std::string_view ev) : active_(Trace::IsOpen()) {
  if (!active_) return;
  line_.reserve(128);
  line_ += "{\"t\":";
  line_ += FormatNumber(Time::timeAsDouble());
  line_ += ",\"rt\":";
  line_ += FormatNumber(Time::realtimeAsDouble());
  line_ += ",\"f\":";
  line_ += std::to_string(Time::frameCount());
  line_ += ",\"ev\":\"";
  line_ += Escape(ev);
  line_ += '"';
}

TraceEvent& TraceEvent::Str(std::string_view key, std::string_view value) {
  if (!active_) return *this;
  line_ += ",\"";
  line_ += Escape(key);
  line_ += "\":\"";
  line_ += Escape(value);
  line_ += '"';
  return *this;
}

TraceEvent& TraceEvent::Num(std::string_view key, double value) {
  if (!active_) return *this;
  line_ += ",\"";
  line_ += Escape(key);
  line_ += "\":";
  line_ += FormatNumber(value);
  return *this;
}

TraceEvent& TraceEvent::Float(std::string_view key, float value) {
  if (!active_) return *this;
  line_ += ",\"";
  line_ += Escape(key);
  line_ += "\":";
  if (!std::isfinite(value)) {
    line_ += "null";
    return *this;
  }
  char buf[32];
  // The float overload gives the shortest text that reads back to the same float; going through
  // FormatNumber would widen the value first.
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  line_.append(buf, res.ptr);
  return *this;
}

TraceEvent& TraceEvent::Int(std::string_view key, long long value) {
  if (!active_) return *this;
  line_ += ",\"";
  line_ += Escape(key);
  line_ += "\":";
  line_ += std::to_string(value);
  return *this;
}

TraceEvent& TraceEvent::Bool(std::string_view key, bool value) {
  if (!active_) return *this;
  line_ += ",\"";
  line_ += Escape(key);
  line_ += "\":";
  line_ += value ? "true" : "false";
  return *this;
}

void TraceEvent::Send() {
  if (!active_) return;
  line_ += '}';
  Trace::WriteLine(line_);
  // A second Send on the same event writes nothing, and fields added after the first are ignored.
  active_ = false;
}

std::string TraceEvent::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

}  // namespace engine
