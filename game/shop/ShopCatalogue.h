#pragma once
// The UFO models the game ships with, as the game manager's catalogue starts: the orange ship
// owned (it flies until another is chosen), the other two for sale. Object templates are not
// set here: the scene configuration adds each model's template to its entry.
#include <vector>

#include "game/core/Buyable.h"

namespace ShopCatalogue {
std::vector<Buyable> Entries();
}
