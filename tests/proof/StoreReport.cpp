// Reads a data folder's store the way the game does and prints what it holds as one JSON line:
// the weeners balance, the best results, the chosen ship, the owned ships, and every record that
// is there but does not read back. The soak and kill runs check their ledgers against it; the
// fault runs also set a balance with it first.
//   proof_store_report <data-dir> [--set-weeners N]
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/PlayerPrefs.h"
#include "game/core/Buyable.h"
#include "game/core/BuyableId.h"
#include "game/core/C.h"
#include "game/core/EncryptedPrefs.h"
#include "game/core/EncryptedPrefsError.h"
#include "game/core/GamePreferences.h"
#include "game/core/GameSettings.h"
#include "game/core/TopScores.h"

namespace {

// The stored text of a record, or nothing when absent; a text that fails its check or cipher
// goes into `bad`.
std::optional<std::string> ReadRecord(const std::string& key, std::vector<std::string>& bad) {
  if (!EncryptedPrefs::HasKey(key)) return std::nullopt;
  try {
    std::string text = EncryptedPrefs::GetString(key, "\x01");
    if (text == "\x01") {
      bad.push_back(key + ": check failed");
      return std::nullopt;
    }
    return text;
  } catch (const EncryptedPrefsError& e) {
    bad.push_back(key + ": " + e.what());
    return std::nullopt;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--set-weeners")) {
    std::fprintf(stderr, "usage: proof_store_report <data-dir> [--set-weeners N]\n");
    return 2;
  }
  if (!engine::PlayerPrefs::OpenDefault(argv[1])) return 1;
  if (argc == 4) EncryptedPrefs::SetInt(C::PREFKEY_WEENERS, static_cast<int>(std::strtol(argv[3], nullptr, 10)));
  nlohmann::json out;
  std::vector<std::string> bad;

  out["weeners_present"] = EncryptedPrefs::HasKey(C::PREFKEY_WEENERS);
  int weeners = EncryptedPrefs::GetInt(C::PREFKEY_WEENERS, INT_MIN);
  if (weeners == INT_MIN) {
    if (EncryptedPrefs::HasKey(C::PREFKEY_WEENERS)) bad.push_back(C::PREFKEY_WEENERS + ": check failed");
    out["weeners"] = nullptr;
  } else {
    out["weeners"] = weeners;
  }

  if (auto text = ReadRecord(C::PREFKEY_TOP_SOCRES, bad)) {
    if (auto top = TopScores::FromJson(*text)) {
      out["top_scores"] = {{"Score", top->Score}, {"Level", top->Level}, {"Meteors", top->Meteors}};
    } else {
      bad.push_back(C::PREFKEY_TOP_SOCRES + ": does not parse");
    }
  }
  if (auto text = ReadRecord(C::PREFKEY_GAME_SETTINGS, bad)) {
    if (auto settings = GameSettings::FromJson(*text)) {
      out["chosen"] = ToString(settings->ChoosenUfo);
    } else {
      bad.push_back(C::PREFKEY_GAME_SETTINGS + ": does not parse");
    }
  }
  if (auto text = ReadRecord(C::PREFKEY_GAME_PREFERENCES, bad)) {
    if (auto prefs = GamePreferences::FromJson(*text)) {
      out["sfx_volume"] = prefs->SFXVolume;
      out["sound_volume"] = prefs->SoundVolume;
    } else {
      bad.push_back(C::PREFKEY_GAME_PREFERENCES + ": does not parse");
    }
  }
  out["owned"] = nlohmann::json::array();
  for (const char* id : {"orange_ship", "watermelon_ship", "banana_ship"}) {
    if (auto text = ReadRecord(id, bad)) {
      if (auto entry = Buyable::FromJson(*text)) {
        if (entry->holding == Holding::Own) out["owned"].push_back(id);
      } else {
        bad.push_back(std::string(id) + ": does not parse");
      }
    }
  }
  out["bad"] = bad;
  std::printf("%s\n", out.dump().c_str());
  return 0;
}
