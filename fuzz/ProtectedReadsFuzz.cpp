// Protected reads over arbitrary stored entries: the value (of any type), its check text and its
// key index. Nothing may crash; a read whose check entries are missing gives the default.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "fuzz/FuzzStore.h"
#include "game/core/EncryptedPrefs.h"
#include "game/core/ReleaseManager.h"

using engine::PlayerPrefs;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStoreInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string key = "k";
  PlayerPrefs::DeleteAll();
  ReleaseManager::UseEncryptedPrefs = in.ConsumeIntegralInRange<int>(0, 7) != 0;

  // The stored value.
  std::string valueText;
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: {
      int v = in.ConsumeIntegral<int>();
      PlayerPrefs::SetInt(key, v);
      valueText = std::to_string(v);
      if (in.ConsumeBool()) EncryptedPrefs::SaveEncryption(key, "int", valueText);
      break;
    }
    case 1: {
      float v = in.ConsumeFloatingPoint<float>();
      PlayerPrefs::SetFloat(key, v);
      if (in.ConsumeBool()) EncryptedPrefs::SaveEncryption(key, "float", EncryptedPrefs::FloatCheckText(v));
      break;
    }
    case 2: {
      std::string v = in.ConsumeRandomLengthString(512);
      PlayerPrefs::SetString(key, v);
      // A check that passes sends arbitrary text on to the cipher.
      if (in.ConsumeBool()) EncryptedPrefs::SaveEncryption(key, "string", v);
      break;
    }
    default:
      break;
  }
  // The check entries, as found or as anyone might have left them.
  if (in.ConsumeBool()) PlayerPrefs::SetString(key + "_encryption_check", in.ConsumeRandomLengthString(64));
  if (in.ConsumeBool()) PlayerPrefs::SetInt(key + "_used_key", in.ConsumeIntegral<int>());
  if (in.ConsumeBool()) PlayerPrefs::DeleteKey(key + "_encryption_check");

  const bool checkMissing = !PlayerPrefs::HasKey(key + "_encryption_check");
  int i = EncryptedPrefs::GetInt(key, -12345);
  float f = EncryptedPrefs::GetFloat(key, -0.5f);
  if (ReleaseManager::UseEncryptedPrefs && checkMissing) {
    FUZZ_CHECK(i == -12345);
    FUZZ_CHECK(f == -0.5f);
  }
  try {
    std::string s = EncryptedPrefs::GetString(key, "dflt");
    if (ReleaseManager::UseEncryptedPrefs && checkMissing) FUZZ_CHECK(s == "dflt");
  } catch (const EncryptedPrefsError&) {
  }
  try {
    EncryptedPrefs::GetStringArray(key);
  } catch (const EncryptedPrefsError&) {
  }
  return 0;
}
