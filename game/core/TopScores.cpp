/*
 * Converts the best results to and from stored JSON through one field list. Reading starts from a
 * zeroed record, so text holding just Score leaves Meteors and Level at 0.
 */
#include "game/core/TopScores.h"

#include "game/core/RecordJson.h"

namespace {
// The stored members, in their stored order.
constexpr auto kFields = [](auto& t, auto&& field) {
  field("Score", t.Score);
  field("Meteors", t.Meteors);
  field("Level", t.Level);
};
}  // namespace

std::string ToJson(const TopScores& t) { return RecordJson::Write(t, kFields); }

std::optional<TopScores> TopScores::FromJson(std::string_view text) {
  TopScores t;
  if (!RecordJson::ReadInto(text, t, kFields)) return std::nullopt;
  return t;
}
