#pragma once
// Describes one kind of falling object: what to create, how heavy it falls and what it leaves
// behind (the explosion at the ship for a meteor, the burst where a weener is caught).
#include <string>

#include "engine/runtime/Behaviour.h"
#include "game/gameplay/SpawnableId.h"

namespace engine {
class Template;
}

class Spawnable : public engine::Behaviour {
 public:
  SpawnableId id = SpawnableId::Meteor;
  std::string name;  // for the designer only
  const engine::Template* spawnebalTemplate = nullptr;
  float gravity = 1.0f;
  const engine::Template* expolsion = nullptr;
};
