/*
 * Builds the list of ships from scratch on each call, so a caller that edits its copy leaves the
 * next caller's untouched.
 */
#include "game/shop/ShopCatalogue.h"

namespace ShopCatalogue {
namespace {
// Fixes the type to a non-consumable ship, so entries can differ only in the five values passed.
Buyable Entry(BuyableId id, Holding holding, float price, const char* name, const char* description) {
  Buyable b;
  b.buyableId = id;
  b.BuyableType = BuyableType::Ship;
  b.ProductType = ProductType::NonConsumable;
  b.holding = holding;
  b.price = price;
  b.name = name;
  b.description = description;
  return b;
}
}  // namespace

std::vector<Buyable> Entries() {
  return {
      Entry(BuyableId::orange_ship, Holding::Own, 0.0f, "Orange Ship", "The cat's first saucer."),
      Entry(BuyableId::watermelon_ship, Holding::No, 500.0f, "Watermelon Ship", "Green, striped and fast."),
      Entry(BuyableId::banana_ship, Holding::No, 1000.0f, "Banana Ship", "A long yellow cruiser."),
  };
}

}  // namespace ShopCatalogue
