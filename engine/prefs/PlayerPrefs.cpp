#include "engine/prefs/PlayerPrefs.h"

#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"
#include "engine/prefs/MemoryPrefsBackend.h"

namespace engine {
namespace {
std::unique_ptr<PrefsBackend>& Slot() {
  static std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefsBackend>();
  return backend;
}

void Write(const std::string& key, const PrefValue& value, const char* type) {
  TraceEvent("store").Str("key", key).Str("type", type).Send();
  if (!Slot()->Put(key, value)) {
    Log::Error("Could not store the preference " + key + "; the game goes on with the value in memory");
  }
}
}  // namespace

void PlayerPrefs::SetBackend(std::unique_ptr<PrefsBackend> backend) {
  Slot() = backend ? std::move(backend) : std::make_unique<MemoryPrefsBackend>();
}

PrefsBackend& PlayerPrefs::Backend() { return *Slot(); }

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

}  // namespace engine
