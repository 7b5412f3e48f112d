/*
 * Maps a catalogue id to its storage key; a value outside the enum, say 7, gives "7".
 */
#include "game/core/BuyableId.h"

std::string ToString(BuyableId id) {
  switch (id) {
    case BuyableId::none:
      return "none";
    case BuyableId::orange_ship:
      return "orange_ship";
    case BuyableId::watermelon_ship:
      return "watermelon_ship";
    case BuyableId::banana_ship:
      return "banana_ship";
  }
  return std::to_string(static_cast<int>(id));
}
