#pragma once
// A star layer of the play scene: its texture drifts down at a speed the play manager raises
// with the level, and shifts sideways with the ship for a parallax effect. The layer named
// "StarsFront" is the front layer; any other name makes a back layer. It moves the texture
// offset of the layer's own material (its MeshRenderer), never the mesh.
#include "engine/math/Math.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Ref.h"

class FollowUV : public engine::Behaviour {
 public:
  float parralax = 2.0f;
  float speedFrontStars = 0.01f;
  float speedBackStars = 0.01f;

  void SetupUfo(engine::GameObject* ufo);
  engine::GameObject* followed() const { return ufo.get(); }
  // The offset it last set: the material's, or its own on a layer without a renderer.
  engine::Vector2 textureOffset() const;
  void Update() override;

 private:
  engine::Ref<engine::GameObject> ufo;
  // A layer without a MeshRenderer keeps its offset here, so the rules still run.
  engine::Vector2 ownOffset_{0.0f};
  bool warned_ = false;
};
