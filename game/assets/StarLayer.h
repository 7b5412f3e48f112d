#pragma once
// The two tiling star fields behind the play: a back layer of many faint stars over soft
// nebulae, and a front layer of fewer, bigger, brighter stars. Both are one quad whose material
// shows a tiling star field where a texture would be: it wraps, so the scrolling of the
// material's texture offset never runs out, and it is drawn as soft lights, not sampled.
#include <memory>

namespace engine {
class GameObject;
class StarField;
}  // namespace engine

class StarLayer {
 public:
  // Gives the layer its quad (1 x 1, scaled by the object) and its own material. A layer still
  // at the origin with scale 1 is also placed: the back layer at z 60, the front at z 45, each
  // big enough to fill a portrait view from a camera at the origin.
  static void Add(engine::GameObject& layer, bool front);
  // The same look on a panel sized by its rectangle (with FitPanelToCamera: a backdrop that
  // covers the view at its distance); the quad follows the rectangle's size.
  static void AddPanel(engine::GameObject& panel, bool front);
  static std::shared_ptr<engine::StarField> Field(bool front);
};
