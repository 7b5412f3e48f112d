#pragma once
// The player's preferences. A new record sets nothing; Defaults() is what a first launch stores.
#include <optional>
#include <string>
#include <string_view>

struct GamePreferences {
  float SFXVolume = 0.0f;
  float SoundVolume = 0.0f;
  int Vsync = 0;
  int Quality = 0;
  int Resolution = 0;
  bool FullScreen = false;
  int Language = 0;
  int Region = 0;
  bool withAds = false;

  // `vsync` is the platform's vertical-sync count at the moment the defaults are made.
  static GamePreferences Defaults(int vsync);
  // Nothing for empty or unparseable text. A member that is missing (or not of its type) keeps
  // its value of `missing`; FromJson(text) takes the defaults, with the platform's vsync now.
  static std::optional<GamePreferences> FromJson(std::string_view text, const GamePreferences& missing);
  static std::optional<GamePreferences> FromJson(std::string_view text);
};

std::string ToJson(const GamePreferences& preferences);
