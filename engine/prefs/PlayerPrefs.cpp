/*
 * Routes typed reads and writes to one process-wide backend, held in Slot together with a count of
 * open batches. Reads check the stored type and never convert. Replacing the backend closes the
 * old one, attaches tracing to the new one and resets the count, so those steps belong together.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/SqlitePrefsBackend.h"

namespace engine {
namespace {
int& BatchDepth() {
  static int depth = 0;
  return depth;
}

const char* TypeName(const PrefValue& value) {
  if (std::holds_alternative<int>(value)) return "int";
  if (std::holds_alternative<float>(value)) return "float";
  return "string";
}

// A value is traced once it is in the store: a failed write is not, and a value that waited in
// memory is traced when it is written at last.
void TraceStored(const std::string& key, const PrefValue& value) {
  TraceEvent("store").Str("key", key).Str("type", TypeName(value)).Send();
}

// Built on first use, so preferences work before any backend is installed; the listener is
// attached here because this first store does not pass through SetBackend.
std::unique_ptr<PrefsBackend>& Slot() {
  static std::unique_ptr<PrefsBackend> backend = [] {
    auto memory = std::make_unique<MemoryPrefsBackend>();
    memory->SetStoredListener(TraceStored);
    return memory;
  }();
  return backend;
}
}  // namespace

void PlayerPrefs::SetBackend(std::unique_ptr<PrefsBackend> backend) {
  // Closed while its listener is still attached, so values written at the last moment are traced
  // too. Nothing is copied from the old store to the new one.
  if (Slot()) Slot()->Close();
  Slot() = backend ? std::move(backend) : std::make_unique<MemoryPrefsBackend>();
  Slot()->SetStoredListener(TraceStored);
  // The new backend has had no BeginBatch, so groups opened on the old one do not count here.
  BatchDepth() = 0;
}

PrefsBackend& PlayerPrefs::Backend() { return *Slot(); }

std::string PlayerPrefs::PlatformDataDir() {
  char* path = SDL_GetPrefPath("", "ufocat");
  if (!path) return {};
  std::string dir(path);
  // SDL allocated the path, so SDL frees it once it is copied.
  SDL_free(path);
  return dir;
}

bool PlayerPrefs::OpenDefault(const std::string& dataDir) {
  std::string dir = dataDir.empty() ? PlatformDataDir() : dataDir;
  if (dir.empty()) {
    Log::Error("No folder for the preference store; the game keeps its preferences in memory only");
    return false;
  }
  SetBackend(std::make_unique<SqlitePrefsBackend>(dir));
  // True means a folder was at hand; the SQLite backend may still have fallen back to memory,
  // which it logs itself.
  return true;
}

// A write that fails is told by the backend, in one line, and the value stays in memory.
void PlayerPrefs::SetInt(const std::string& key, int value) { Slot()->Put(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Slot()->Put(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Slot()->Put(key, value); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  auto v = Slot()->Get(key);
  // After SetFloat("a", 1.0f), GetInt("a", 5) gives 5, not 1.
  if (v && std::holds_alternative<int>(*v)) return std::get<int>(*v);
  return defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  auto v = Slot()->Get(key);
  if (v && std::holds_alternative<float>(*v)) return std::get<float>(*v);
  return defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  auto v = Slot()->Get(key);
  if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
  return defaultValue;
}

// True for a value of any type, so a typed getter may still give its default for this key.
bool PlayerPrefs::HasKey(const std::string& key) { return Slot()->Get(key).has_value(); }
void PlayerPrefs::DeleteKey(const std::string& key) { Slot()->Delete(key); }
void PlayerPrefs::DeleteAll() { Slot()->DeleteAll(); }
void PlayerPrefs::Save() { Slot()->Save(); }

PlayerPrefs::Batch::Batch() {
  // The old count is tested: the outermost group sees 0 and begins the batch, a nested one sees 1
  // or more and only counts.
  if (BatchDepth()++ == 0) Slot()->BeginBatch();
}

PlayerPrefs::Batch::~Batch() {
  if (BatchDepth() == 0) return;  // the backend was replaced meanwhile
  // With two nested groups the count goes from 2 to 1, which writes nothing, then to 0, which ends
  // the batch.
  if (--BatchDepth() == 0) Slot()->EndBatch();
}

}  // namespace engine
