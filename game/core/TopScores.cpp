#include "game/core/TopScores.h"

#include "game/core/RecordJson.h"

using namespace RecordJson;

std::string ToJson(const TopScores& t) {
  Json j = Json::object();
  j["Score"] = t.Score;
  j["Meteors"] = t.Meteors;
  j["Level"] = t.Level;
  return Dump(j);
}

std::optional<TopScores> TopScores::FromJson(std::string_view text) {
  auto j = ParseObject(text);
  if (!j) return std::nullopt;
  TopScores t;
  Read(*j, "Score", t.Score);
  Read(*j, "Meteors", t.Meteors);
  Read(*j, "Level", t.Level);
  return t;
}
