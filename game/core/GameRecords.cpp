/*
 * Loads the game's records from the protected store at start-up and saves them again, each as JSON
 * under its own key, apart from the weener count, which is a plain integer. ReadStored is the
 * common read path: it turns an absent or unreadable record into nothing, and the caller then
 * falls back to defaults or to the catalogue's entry. The fallback is saved straight away, so the
 * next launch finds a record.
 */
#include "game/core/GameRecords.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/platform/Log.h"
#include "game/core/C.h"
#include "game/core/EncryptedPrefs.h"

using engine::Log;

namespace {
// The protected text under `key`, parsed; nothing when it is absent or cannot be read, the
// latter with an error line.
template <class Record, class Parse>
std::optional<Record> ReadStored(const std::string& key, Parse parse) {
  if (!EncryptedPrefs::HasKey(key)) return std::nullopt;
  std::string text;
  try {
    text = EncryptedPrefs::GetString(key);
  } catch (const EncryptedPrefsError& e) {
    Log::Error("The stored record " + key + " cannot be deciphered (" + e.what() + "); using the first launch's values");
    return std::nullopt;
  }
  // A failed check arrives here as empty text rather than an exception; the parser is expected to
  // return nothing for it, which leads to the error line below.
  std::optional<Record> record = parse(text);
  if (!record) {
    Log::Error("The stored record " + key + " cannot be read; using the first launch's values");
  }
  return record;
}
}  // namespace

GameRecords::LoadedPreferences GameRecords::LoadMyPreferences(int vsync) {
  // A member the stored record lacks reads as nothing stored would.
  GamePreferences made = GamePreferences::Defaults(vsync);
  auto stored = ReadStored<GamePreferences>(
      C::PREFKEY_GAME_PREFERENCES, [&made](std::string_view text) { return GamePreferences::FromJson(text, made); });
  if (stored) {
    // The volumes go to the mixer as they are read; one outside silence (-80) to full level (0),
    // from a store the settings screen did not write, is read as the nearer end.
    for (auto [volume, name] : {std::pair{&stored->SFXVolume, "SFXVolume"}, {&stored->SoundVolume, "SoundVolume"}}) {
      // NaN is handled first because std::clamp would pass it through; it becomes 0. A stored -100
      // becomes -80 and 6 becomes 0.
      float within = std::isnan(*volume) ? 0.0f : std::clamp(*volume, -80.0f, 0.0f);
      if (within == *volume) continue;
      Log::Error("The stored " + std::string(name) + " of " + std::to_string(*volume) +
                 " dB is outside -80 to 0; it is read as " + std::to_string(within));
      *volume = within;
    }
    return {*stored, true};
  }
  // Reached when nothing readable was stored; the false below tells the caller that these are
  // fresh defaults.
  SaveGamePreferences(made);
  return {made, false};
}

GameSettings GameRecords::SetupGameSettings() {
  auto stored = ReadStored<GameSettings>(C::PREFKEY_GAME_SETTINGS,
                                         [](std::string_view text) { return GameSettings::FromJson(text); });
  GameSettings settings = stored ? *stored : GameSettings::Defaults();
  // Saved even after a successful read, unlike the preferences, so the stored text is rewritten at
  // each call.
  SaveGameSettings(settings);
  return settings;
}

TopScores GameRecords::SetupTopScores() {
  auto stored = ReadStored<TopScores>(C::PREFKEY_TOP_SOCRES, [](std::string_view text) { return TopScores::FromJson(text); });
  TopScores best = stored ? *stored : TopScores{};
  SaveTopScores(best);
  return best;
}

int GameRecords::SetupWeeners() { return EncryptedPrefs::GetInt(C::PREFKEY_WEENERS, 0); }

void GameRecords::SaveGamePreferences(const GamePreferences& preferences) {
  EncryptedPrefs::SetString(C::PREFKEY_GAME_PREFERENCES, ToJson(preferences));
}

void GameRecords::SaveGameSettings(const GameSettings& settings) {
  EncryptedPrefs::SetString(C::PREFKEY_GAME_SETTINGS, ToJson(settings));
}

void GameRecords::SaveTopScores(const TopScores& topScores) {
  EncryptedPrefs::SetString(C::PREFKEY_TOP_SOCRES, ToJson(topScores));
}

void GameRecords::SaveWeeners(int weeners) { EncryptedPrefs::SetInt(C::PREFKEY_WEENERS, weeners); }

// Takes the maximum of each member separately, so the result may mix games: a best of 3, 500, 10
// merged with 2, 700, 10 gives 3, 700, 10.
TopScores GameRecords::MergeTopScores(TopScores best, int level, int score, int meteors) {
  if (best.Level < level) best.Level = level;
  if (best.Score < score) best.Score = score;
  if (best.Meteors < meteors) best.Meteors = meteors;
  return best;
}

void GameRecords::SaveNewTopScores(TopScores& best, int level, int score, int meteors) {
  best = MergeTopScores(best, level, score, meteors);
  SaveTopScores(best);
}

// Stored members win over the catalogue's, so a price changed in the catalogue does not replace
// one already stored.
Buyable GameRecords::LoadBuyable(const Buyable& catalogueEntry) {
  const std::string key = ToString(catalogueEntry.buyableId);
  auto stored = ReadStored<Buyable>(
      key, [&catalogueEntry](std::string_view text) { return Buyable::FromJson(text, catalogueEntry); });
  if (stored) {
    // FromJson leaves the template empty, so it is taken from this launch's catalogue entry.
    stored->ufo = catalogueEntry.ufo;
    return *stored;
  }
  SaveBuyable(catalogueEntry);
  return catalogueEntry;
}

void GameRecords::SaveBuyable(const Buyable& buyable) { EncryptedPrefs::SetString(ToString(buyable.buyableId), ToJson(buyable)); }
