#include "game/core/Buyable.h"

#include "game/core/RecordJson.h"

using namespace RecordJson;

std::string ToJson(const Buyable& buyable) {
  Json j = Json::object();
  j["buyableId"] = Enum(buyable.buyableId);
  j["BuyableType"] = Enum(buyable.BuyableType);
  j["ProductType"] = Enum(buyable.ProductType);
  j["holding"] = Enum(buyable.holding);
  j["price"] = Float(buyable.price);
  j["description"] = buyable.description;
  j["ThumbnailPath"] = buyable.ThumbnailPath;
  j["name"] = buyable.name;
  return Dump(j);
}

std::optional<Buyable> Buyable::FromJson(std::string_view text) { return FromJson(text, Buyable{}); }

std::optional<Buyable> Buyable::FromJson(std::string_view text, const Buyable& missing) {
  auto j = ParseObject(text);
  if (!j) return std::nullopt;
  Buyable b = missing;
  b.ufo = nullptr;
  Read(*j, "buyableId", b.buyableId);
  Read(*j, "BuyableType", b.BuyableType);
  Read(*j, "ProductType", b.ProductType);
  Read(*j, "holding", b.holding);
  Read(*j, "price", b.price);
  Read(*j, "description", b.description);
  Read(*j, "ThumbnailPath", b.ThumbnailPath);
  Read(*j, "name", b.name);
  return b;
}
