#pragma once
// A 3D model shown inside a screen element's rectangle (the shop's ships): the renderer draws the
// meshes under `root` at the element's place in the screen elements' order, seen by a camera of
// its own that frames a sphere of `radius` around the root. Meshes under a canvas are never drawn
// with the world.
#include "engine/runtime/Component.h"
#include "engine/runtime/Ref.h"

namespace engine {

class GameObject;

class UiModel final : public Component {
 public:
  Ref<GameObject> root;
  float radius = 2.0f;         // world units that fit the rect's shorter side
  float pitchDegrees = 18.0f;  // the camera looks down on the model by this much
};

}  // namespace engine
