/*
 * Converts the chosen UFO record to and from its stored JSON text. One field list serves both
 * directions, and reading starts from the defaults, so text lacking UfoColor gives white with the
 * stored ship.
 */
#include "game/core/GameSettings.h"

#include "game/core/RecordJson.h"

namespace {
// The stored members, in their stored order.
constexpr auto kFields = [](auto& s, auto&& field) {
  field("ChoosenUfo", s.ChoosenUfo);
  field("UfoColor", s.UfoColor);
};
}  // namespace

GameSettings GameSettings::Defaults() {
  GameSettings s;
  s.ChoosenUfo = BuyableId::orange_ship;
  s.UfoColor = engine::Color::White();
  return s;
}

std::string ToJson(const GameSettings& settings) { return RecordJson::Write(settings, kFields); }

std::optional<GameSettings> GameSettings::FromJson(std::string_view text) {
  GameSettings s = Defaults();
  if (!RecordJson::ReadInto(text, s, kFields)) return std::nullopt;
  return s;
}
