/*
 * Makes the first-launch preferences and converts a record to and from JSON through one field
 * list. Reading starts from a complete record and overlays what the text holds.
 */
#include "game/core/GamePreferences.h"

#include "engine/base/Screen.h"
#include "game/core/RecordJson.h"

namespace {
// The stored members, in their stored order.
constexpr auto kFields = [](auto& p, auto&& field) {
  // These names are the stored ones; renaming one makes older records fall back to `missing` for
  // that member.
  field("SFXVolume", p.SFXVolume);
  field("SoundVolume", p.SoundVolume);
  field("Vsync", p.Vsync);
  field("Quality", p.Quality);
  field("Resolution", p.Resolution);
  field("FullScreen", p.FullScreen);
  field("Language", p.Language);
  field("Region", p.Region);
  field("withAds", p.withAds);
};
}  // namespace

GamePreferences GamePreferences::Defaults(int vsync) {
  GamePreferences p;
  // Volumes are in decibels, so 0 is full level, not silence.
  p.SFXVolume = 0.0f;
  p.SoundVolume = 0.0f;
  p.Vsync = vsync;
  p.Quality = 1;
  p.Resolution = -1;
  p.FullScreen = true;
  p.Language = -1;
  p.Region = 0;
  p.withAds = true;
  return p;
}

std::string ToJson(const GamePreferences& p) { return RecordJson::Write(p, kFields); }

std::optional<GamePreferences> GamePreferences::FromJson(std::string_view text) {
  return FromJson(text, Defaults(engine::Screen::vSyncCount()));
}

std::optional<GamePreferences> GamePreferences::FromJson(std::string_view text, const GamePreferences& missing) {
  // Works on a copy, so unparseable text leaves the caller's record untouched.
  GamePreferences p = missing;
  if (!RecordJson::ReadInto(text, p, kFields)) return std::nullopt;
  return p;
}
