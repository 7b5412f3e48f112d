#pragma once
// Which UFO model a catalogue entry is. Its member name is also the entry's storage key.
#include <string>

enum class BuyableId : int { none = 0, orange_ship = 1, watermelon_ship = 2, banana_ship = 3 };

// The member name ("orange_ship"); a value with no member gives its number as text.
std::string ToString(BuyableId id);
