#include "game/core/GameSettings.h"

#include "game/core/RecordJson.h"

using namespace RecordJson;

GameSettings GameSettings::Defaults() {
  GameSettings s;
  s.ChoosenUfo = BuyableId::orange_ship;
  s.UfoColor = engine::Color::White();
  return s;
}

std::string ToJson(const GameSettings& settings) {
  Json j = Json::object();
  j["ChoosenUfo"] = Enum(settings.ChoosenUfo);
  j["UfoColor"] = ColorObject(settings.UfoColor);
  return Dump(j);
}

std::optional<GameSettings> GameSettings::FromJson(std::string_view text) {
  auto j = ParseObject(text);
  if (!j) return std::nullopt;
  GameSettings s = Defaults();
  Read(*j, "ChoosenUfo", s.ChoosenUfo);
  Read(*j, "UfoColor", s.UfoColor);
  return s;
}
