/*
 * Info and Error both go through Write, which copies the shared state under one mutex and then
 * prints, traces and calls the listeners with the mutex released.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/base/Trace.h"

namespace engine {
namespace {
struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Listener>> listeners;
  int nextId = 1;
  bool toStderr = true;
};
// Built on the first call, so logging works even from another file's static initialisers.
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
  // Listeners run from this copy: one that logs or adds or removes a listener would otherwise
  // deadlock on the mutex. A listener removed meanwhile by another thread can still get this line.
  std::vector<std::pair<int, Listener>> listeners;
  bool toStderr;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    listeners = State().listeners;
    toStderr = State().toStderr;
  }
  // A string_view need not end in a null, which %s needs.
  std::string text(line);
  if (toStderr) {
    std::fprintf(stderr, "%s %s\n", level == LogLevel::Error ? "[error]" : "[info]", text.c_str());
  }
  TraceEvent("log").Str("level", level == LogLevel::Error ? "error" : "info").Str("line", text).Send();
  for (auto& [id, listener] : listeners) listener(level, text);
}

int Log::AddListener(Listener listener) {
  std::lock_guard<std::mutex> lock(State().mutex);
  // Ids count up and are not reused, so removing one twice does nothing.
  int id = State().nextId++;
  State().listeners.emplace_back(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  std::lock_guard<std::mutex> lock(State().mutex);
  auto& l = State().listeners;
  for (auto it = l.begin(); it != l.end(); ++it) {
    if (it->first == id) {
      l.erase(it);
      return;
    }
  }
}

void Log::SetStderr(bool on) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().toStderr = on;
}

}  // namespace engine
