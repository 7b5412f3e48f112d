/*
 * Stores and restores a catalogue entry as JSON through one shared field list, so writing and
 * reading use the same member names.
 */
#include "game/core/Buyable.h"

#include "game/core/RecordJson.h"

namespace {
// The stored members, in their stored order. The template is not among them.
constexpr auto kFields = [](auto& b, auto&& field) {
  field("buyableId", b.buyableId);
  field("BuyableType", b.BuyableType);
  field("ProductType", b.ProductType);
  field("holding", b.holding);
  field("price", b.price);
  field("description", b.description);
  field("ThumbnailPath", b.ThumbnailPath);
  field("name", b.name);
};
}  // namespace

std::string ToJson(const Buyable& buyable) { return RecordJson::Write(buyable, kFields); }

std::optional<Buyable> Buyable::FromJson(std::string_view text) { return FromJson(text, Buyable{}); }

std::optional<Buyable> Buyable::FromJson(std::string_view text, const Buyable& missing) {
  Buyable b = missing;
  // The copy of `missing` carries the catalogue's template; it is cleared here, and
  // GameRecords::LoadBuyable puts it back.
  b.ufo = nullptr;
  if (!RecordJson::ReadInto(text, b, kFields)) return std::nullopt;
  return b;
}
