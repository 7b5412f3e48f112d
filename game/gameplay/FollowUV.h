#pragma once
// A star layer of the play scene: its texture drifts down at a speed the play manager raises
// with the level, and shifts sideways with the ship for a parallax effect. The layer named
// "StarsFront" is the front layer; any other name makes a back layer.
#include "engine/math/Math.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Ref.h"

class FollowUV : public engine::Behaviour {
 public:
  float parralax = 2.0f;
  float speedFrontStars = 0.01f;
  float speedBackStars = 0.01f;

  // The layer's texture offset; the renderer draws the layer's material with it.
  engine::Vector2 textureOffset{0.0f};

  void SetupUfo(engine::GameObject* ufo);
  engine::GameObject* followed() const { return ufo.get(); }
  void Update() override;

 private:
  engine::Ref<engine::GameObject> ufo;
};
