// Record parsing over arbitrary text. Whatever parses writes out and parses back to the same.
#include <string>
#include <string_view>

#include "fuzz/FuzzStore.h"
#include "game/core/Buyable.h"
#include "game/core/GamePreferences.h"
#include "game/core/GameSettings.h"
#include "game/core/TopScores.h"

namespace {
template <class Record>
void Check(std::string_view text) {
  auto record = Record::FromJson(text);
  if (!record) return;
  std::string once = ToJson(*record);
  auto again = Record::FromJson(once);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(ToJson(*again) == once);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Check<GameSettings>(text);
  Check<GamePreferences>(text);
  Check<TopScores>(text);
  Check<Buyable>(text);
  return 0;
}
