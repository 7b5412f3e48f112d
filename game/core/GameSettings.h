#pragma once
// The chosen UFO. A new record sets nothing; Defaults() is what a first launch stores.
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "game/core/BuyableId.h"

struct GameSettings {
  BuyableId ChoosenUfo{};
  engine::Color UfoColor{};

  static GameSettings Defaults();
  // Nothing for empty or unparseable text. A missing member reads as in Defaults().
  static std::optional<GameSettings> FromJson(std::string_view text);
};

std::string ToJson(const GameSettings& settings);
