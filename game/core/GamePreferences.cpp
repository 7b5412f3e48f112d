#include "game/core/GamePreferences.h"

#include "engine/platform/Screen.h"
#include "game/core/RecordJson.h"

using namespace RecordJson;

GamePreferences GamePreferences::Defaults(int vsync) {
  GamePreferences p;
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

std::string ToJson(const GamePreferences& p) {
  Json j = Json::object();
  j["SFXVolume"] = Float(p.SFXVolume);
  j["SoundVolume"] = Float(p.SoundVolume);
  j["Vsync"] = p.Vsync;
  j["Quality"] = p.Quality;
  j["Resolution"] = p.Resolution;
  j["FullScreen"] = p.FullScreen;
  j["Language"] = p.Language;
  j["Region"] = p.Region;
  j["withAds"] = p.withAds;
  return Dump(j);
}

std::optional<GamePreferences> GamePreferences::FromJson(std::string_view text) {
  return FromJson(text, Defaults(engine::Screen::vSyncCount()));
}

std::optional<GamePreferences> GamePreferences::FromJson(std::string_view text, const GamePreferences& missing) {
  auto j = ParseObject(text);
  if (!j) return std::nullopt;
  GamePreferences p = missing;
  Read(*j, "SFXVolume", p.SFXVolume);
  Read(*j, "SoundVolume", p.SoundVolume);
  Read(*j, "Vsync", p.Vsync);
  Read(*j, "Quality", p.Quality);
  Read(*j, "Resolution", p.Resolution);
  Read(*j, "FullScreen", p.FullScreen);
  Read(*j, "Language", p.Language);
  Read(*j, "Region", p.Region);
  Read(*j, "withAds", p.withAds);
  return p;
}
