#pragma once
// A lumpy rock that glows hot at its edges, rolls as it falls and leaves a short fiery trail.
// Radius about 0.75 at scale 1 (a sphere collider of 0.7), centred on the object.
namespace engine {
class GameObject;
}

class MeteorVisuals {
 public:
  // Adds "MeteorModel" (one of a few rock shapes, in turn) and the trail under the meteor.
  static void Add(engine::GameObject& meteor);
};
