#pragma once
// One entry of the UFO catalogue. The object template is a reference into this launch only: it
// is never stored, and a stored entry that replaces a catalogue entry keeps the catalogue's one.
#include <optional>
#include <string>
#include <string_view>

#include "game/core/BuyableId.h"

namespace engine {
class Template;
}

enum class BuyableType : int { Ship = 0 };
enum class ProductType : int { Consumable = 0, NonConsumable = 1, Subscription = 2 };
enum class Holding : int { No = 0, Own = 1, Leasing = 2 };

struct Buyable {
  BuyableId buyableId{};
  ::BuyableType BuyableType{};
  ::ProductType ProductType{};
  Holding holding{};
  float price = 0.0f;
  std::string description;
  std::string ThumbnailPath;
  std::string name;
  const engine::Template* ufo = nullptr;

  // Nothing for empty or unparseable text. A member that is missing (or not of its type) keeps
  // its value of `missing` (the catalogue's entry when one is read over it), else its zero.
  // The template stays empty.
  static std::optional<Buyable> FromJson(std::string_view text, const Buyable& missing);
  static std::optional<Buyable> FromJson(std::string_view text);
};

std::string ToJson(const Buyable& buyable);
