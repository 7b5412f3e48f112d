#pragma once
// The world's meshes as a camera sees them: star-field backdrops first, then the opaque meshes
// with depth, then the transparent ones far to near. The shop's models in their screen rects go
// through the same drawing with a camera of their own.
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Camera;
class GameObject;
struct RenderContext;
struct ScreenRect;

namespace WorldPass {

// Whether the world has anything to draw at all (meshes or particles), the screen roots' meshes
// left out.
bool HasAnything(const std::vector<const GameObject*>& screenRoots);

// Meshes under the screen roots are left to the screen elements. True when anything was drawn
// that wrote depth (the particles then test against it).
bool Draw(RenderContext& context, const Camera& camera, const std::vector<const GameObject*>& screenRoots);
// The meshes under root in the rect, framed by a camera `radius` around it, looking down by the
// pitch.
void DrawModel(RenderContext& context, const GameObject& root, const ScreenRect& rect, float radius,
               float pitchDegrees);

}  // namespace WorldPass
}  // namespace engine
