#pragma once
// The play scene's object templates: the three ships, the meteor, the weener, their effects and
// the reward text; and the catalogue entries of the three ships for the game manager.
#include <vector>

#include "engine/runtime/Template.h"
#include "game/core/Buyable.h"

namespace GameTemplates {
const engine::Template& OrangeShip();
const engine::Template& WatermelonShip();
const engine::Template& BananaShip();
const engine::Template& Meteor();
const engine::Template& Weener();
const engine::Template& Explosion();
const engine::Template& WeenerBurst();
const engine::Template& RewardTextTemplate();

// The shop's catalogue: the orange ship owned from the start, the other two for sale.
std::vector<Buyable> ShipCatalogue();
}  // namespace GameTemplates
