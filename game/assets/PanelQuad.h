#pragma once
// Keeps a flat panel's quad the size of its rectangle (world units), so a panel fitted to the
// camera shows at the size it was given. The texture keeps square texels.
#include "engine/math/Math.h"
#include "engine/runtime/Behaviour.h"

class PanelQuad : public engine::Behaviour {
 public:
  // Texture repeats across the panel's width.
  float repeatsAcross = 1.5f;

  void Start() override { Refresh(); }
  void LateUpdate() override { Refresh(); }

 private:
  void Refresh();
  engine::Vector2 built_{-1.0f};
};
