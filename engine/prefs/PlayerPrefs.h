#pragma once
// The platform preference store: ints, floats and strings by key. A read of an absent key, or of
// a key that holds another type, gives the default. Every value is traced as "store" {key, type}
// once it is in the store.
#include <memory>
#include <string>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

class PlayerPrefs {
 public:
  // The store starts in memory; the platform installs the lasting backend at launch. The backend
  // replaced is closed first (it tells what it could not write); nullptr installs memory again.
  static void SetBackend(std::unique_ptr<PrefsBackend> backend);
  static PrefsBackend& Backend();

  // Installs the SQLite store in `dataDir`, or in the platform's folder for the game when
  // `dataDir` is empty. Returns false, with an error line, when no folder is at hand; the store
  // then stays in memory.
  static bool OpenDefault(const std::string& dataDir = "");
  // The platform's own folder for the game's files (with a trailing slash), or empty.
  static std::string PlatformDataDir();

  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();

  // While one lives, writes and deletes are kept as one group: on disk all of them or none.
  // Groups may nest; the outermost one decides.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };
};

}  // namespace engine
