#pragma once
// Draws a star field over a flat quad, as a texture with that offset and tiling would look:
// the glow lattice over the part of the quad on screen, then the lights of every tile copy that
// shows, in one instanced draw.
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

class StarField;
struct RenderContext;

namespace StarFieldPass {

struct Placement {
  Matrix4 matrix{1.0f};  // the quad's space to clip space
  Vector3 corner{0.0f};  // where picture point (0, 0) lies (before offset and tiling)
  Vector3 edgeU{1.0f, 0.0f, 0.0f};
  Vector3 edgeV{0.0f, 1.0f, 0.0f};
  Vector2 offset{0.0f};
  Vector2 scale{1.0f};
  Color color = Color::White();
  // The colour the field lands on, where it is the first thing drawn on the cleared frame: the
  // glow is then drawn without blending.
  bool overClearColour = false;
  Color clearColour;
};

// Expects blending on and depth off; leaves the programs changed.
void Draw(RenderContext& context, StarField& field, const Placement& place);
// Frees the lattice buffers; call while the context lives.
void Release();

}  // namespace StarFieldPass
}  // namespace engine
