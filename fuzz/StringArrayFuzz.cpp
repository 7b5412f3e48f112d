// GetStringArray over arbitrary stored text, with the protection on and off; and arbitrary
// arrays stored and read back. An array that reads back whole must store and read back again.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "fuzz/FuzzStore.h"
#include "game/core/EncryptedPrefs.h"
#include "game/core/ReleaseManager.h"

using engine::PlayerPrefs;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStoreInit();
  return 0;
}

namespace {
void RoundTrip(const std::vector<std::string>& array) {
  FUZZ_CHECK(EncryptedPrefs::SetStringArray("again", array));
  FUZZ_CHECK(EncryptedPrefs::GetStringArray("again") == array);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  PlayerPrefs::DeleteAll();
  ReleaseManager::UseEncryptedPrefs = in.ConsumeBool();

  std::string stored = in.ConsumeRandomLengthString(2048);
  if (ReleaseManager::UseEncryptedPrefs) {
    EncryptedPrefs::SetString("k", stored);
  } else {
    PlayerPrefs::SetString("k", stored);
  }
  try {
    auto read = EncryptedPrefs::GetStringArray("k");
    if (!read.empty()) RoundTrip(read);
  } catch (const EncryptedPrefsError&) {
  }

  std::vector<std::string> array;
  while (in.remaining_bytes() > 0 && array.size() < 64) {
    array.push_back(in.ConsumeRandomLengthString(300));
  }
  bool stored2 = EncryptedPrefs::SetStringArray("arr", array);
  auto back = EncryptedPrefs::GetStringArray("arr");
  if (stored2) {
    FUZZ_CHECK(back.size() == array.size());
    RoundTrip(back);  // broken UTF-8 comes back mended, and then stays as it is
  } else {
    FUZZ_CHECK(back.empty());
  }
  return 0;
}
