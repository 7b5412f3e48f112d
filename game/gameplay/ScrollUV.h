#pragma once
// A star layer that drifts at fixed speeds and follows nothing (the menu scenes' backdrop). It
// moves the texture offset of the layer's own material (its MeshRenderer), never the mesh.
#include "engine/math/Math.h"
#include "engine/runtime/Behaviour.h"

class ScrollUV : public engine::Behaviour {
 public:
  // The offset it last set: the material's, or its own on a layer without a renderer.
  engine::Vector2 textureOffset() const;
  void Update() override;

 private:
  engine::Vector2 ownOffset_{0.0f};
  bool warned_ = false;
};
