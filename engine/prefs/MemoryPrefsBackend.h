#pragma once
// The preference store kept in memory only: tests and runs without a data folder.
#include <map>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

class MemoryPrefsBackend final : public PrefsBackend {
 public:
  std::optional<PrefValue> Get(const std::string& key) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  bool Put(const std::string& key, const PrefValue& value) override {
    values_[key] = value;
    Stored(key, value);
    return true;
  }
  void Delete(const std::string& key) override { values_.erase(key); }
  void DeleteAll() override { values_.clear(); }
  void Save() override {}

 private:
  std::map<std::string, PrefValue> values_;
};

}  // namespace engine
