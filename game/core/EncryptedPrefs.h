#pragma once
// The protected preference store: every value goes to the platform store with a check digest
// and the index of the check key beside it, strings enciphered. A read whose check fails gives
// the caller's default. ReleaseManager::UseEncryptedPrefs switches the protection as a whole.
// Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "game/core/EncryptedPrefsError.h"

class EncryptedPrefs {
 public:
  // Type tags of the string-array header; the store uses String only.
  enum class ArrayType { Float = 0, Int32 = 1, Bool = 2, String = 3, Vector2 = 4, Vector3 = 5, Quaternion = 6, Color = 7 };

  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  // Throws EncryptedPrefsError when the cipher fails; nothing is written then.
  static void SetString(const std::string& key, const std::string& value);
  // An absent element (nullopt) or one of 256 text units or more logs an error and stores nothing.
  static bool SetStringArray(const std::string& key, const std::vector<std::optional<std::string>>& stringArray);
  static bool SetStringArray(const std::string& key, const std::vector<std::string>& stringArray);

  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  // Throws EncryptedPrefsError when a value passes its check but cannot be deciphered.
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  // Never absent; empty on any fault. Throws EncryptedPrefsError when the header is not Base64.
  static std::vector<std::string> GetStringArray(const std::string& key);

  // The platform store holds `key`; its check entries are not consulted.
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void Initialize();

  // The inner steps, open so tests and fuzzing can reach them.
  static void SetKeys();
  static std::string Md5(const std::string& strToEncrypt);
  static void SaveEncryption(const std::string& key, const std::string& type, const std::string& value);
  static bool CheckEncryption(const std::string& key, const std::string& type, const std::string& value);
  static std::string Encrypt(const std::string& _s);
  static std::string Decrypt(const std::string& _s);
  // The value text of a float in its check text: floor(value x 1000) as a float's shortest text.
  static std::string FloatCheckText(float value);

  static inline const std::string kCheckSuffix = "_encryption_check";
  static inline const std::string kKeyIndexSuffix = "_used_key";

 private:
  static std::string CheckText(const std::string& type, int keyIndex, const std::string& value);

  static std::string privateKey;
  static std::vector<std::string> keys;
  static int idx;
};
