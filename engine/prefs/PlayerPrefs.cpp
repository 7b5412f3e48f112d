#include "engine/prefs/PlayerPrefs.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/SqlitePrefsBackend.h"

namespace engine {
namespace {
std::unique_ptr<PrefsBackend>& Slot() {
  static std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefsBackend>();
  return backend;
}

int& BatchDepth() {
  static int depth = 0;
  return depth;
}

std::string Reason() {
  std::string why = Slot()->LastError();
  return why.empty() ? std::string() : " (" + why + ")";
}

void Write(const std::string& key, const PrefValue& value, const char* type) {
  TraceEvent("store").Str("key", key).Str("type", type).Send();
  if (!Slot()->Put(key, value)) {
    Log::Error("Could not store the preference " + key + Reason() + "; the game goes on with the value in memory");
  }
}
}  // namespace

void PlayerPrefs::SetBackend(std::unique_ptr<PrefsBackend> backend) {
  Slot() = backend ? std::move(backend) : std::make_unique<MemoryPrefsBackend>();
  BatchDepth() = 0;
}

PrefsBackend& PlayerPrefs::Backend() { return *Slot(); }

std::string PlayerPrefs::PlatformDataDir() {
  char* path = SDL_GetPrefPath("", "ufocat");
  if (!path) return {};
  std::string dir(path);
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
  return true;
}

void PlayerPrefs::SetInt(const std::string& key, int value) { Write(key, value, "int"); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Write(key, value, "float"); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Write(key, value, "string"); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  auto v = Slot()->Get(key);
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

bool PlayerPrefs::HasKey(const std::string& key) { return Slot()->Get(key).has_value(); }
void PlayerPrefs::DeleteKey(const std::string& key) { Slot()->Delete(key); }
void PlayerPrefs::DeleteAll() { Slot()->DeleteAll(); }
void PlayerPrefs::Save() { Slot()->Save(); }

PlayerPrefs::Batch::Batch() {
  if (BatchDepth()++ == 0) Slot()->BeginBatch();
}

PlayerPrefs::Batch::~Batch() {
  if (BatchDepth() == 0) return;  // the backend was replaced meanwhile
  if (--BatchDepth() == 0 && !Slot()->EndBatch()) {
    Log::Error("Could not store a group of preferences" + Reason() + "; the game goes on with the values in memory");
  }
}

}  // namespace engine
