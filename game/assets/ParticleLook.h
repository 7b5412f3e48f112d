#pragma once
// How one of the game's particle effects looks and moves (the meteor's trail, the weener's glint,
// the explosion's fire and smoke, the pickup's sparks and flash): every value it sets on its
// particle system, in one place, so the effects differ in their values and nowhere else.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class GameObject;
}

struct ParticleLook {
  // A particle's start value lies between the two.
  struct Spread {
    float min;
    float max;
  };

  float duration;  // seconds of one cycle of emission
  bool loop;
  Spread lifetime;
  Spread speed;
  Spread size;
  engine::Color colorA;
  engine::Color colorB;
  float gravity;
  int maxParticles;
  std::vector<engine::ParticleBurst> bursts;
  float rateOverTime;
  float shapeRadius;
  float drag;
  float sizeAtEnd;
  float alphaAtEnd;
  bool additive;
  uint32_t seed;

  // A particle system on the object, set up with this look.
  engine::ParticleSystem& AddTo(engine::GameObject& object) const;
};
