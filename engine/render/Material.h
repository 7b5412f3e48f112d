#pragma once
// How a surface looks: a colour, a glow, an optional texture with its offset and tiling, and how
// it blends. Each renderer owns its material by value, so moving one layer's texture offset
// never moves another's; textures are shared.
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

class StarField;
class Texture;

struct Material {
  Color color = Color::White();
  // Added on top of the lit colour; alpha unused.
  Color emissive{0.0f, 0.0f, 0.0f, 0.0f};
  // Sampled with repeat wrapping; uv' = uv * mainTextureScale + mainTextureOffset.
  std::shared_ptr<Texture> mainTexture;
  Vector2 mainTextureOffset{0.0f, 0.0f};
  Vector2 mainTextureScale{1.0f, 1.0f};
  // Drawn in place of the texture, with the same offset and tiling: a sky of soft lights over a
  // glow. A material with one is a backdrop: drawn behind the world's meshes, blended, without
  // depth, before anything else of the world.
  std::shared_ptr<StarField> starField;

  // Alpha blending; transparent surfaces draw after the opaque ones, far to near, without
  // writing depth.
  bool transparent = false;
  // Unlit surfaces show colour * texture + emissive, with no light or rim.
  bool unlit = false;
  // Unlit, in place of a texture: a round glow, full in the middle of the uv square and gone at
  // its edge (alpha x 0.9 (1 - r)^2). Worked out per pixel, a haze costs no texture reads.
  bool roundGlow = false;
  // Highlight strength and tightness of the directional light.
  float specular = 0.25f;
  float shininess = 24.0f;
  // Edge glow against the view direction (glass, glowing meteors).
  Color rim{0.0f, 0.0f, 0.0f, 0.0f};
  float rimPower = 3.0f;
  // Draw both faces (flat quads seen from behind).
  bool doubleSided = false;
};

}  // namespace engine
