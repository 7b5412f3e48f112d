#pragma once
// A shiny golden weener that tumbles as it falls, with a glint now and then. About 1.2 units
// long at scale 1 (a 0.5 x 1.2 box collider), centred on the object.
namespace engine {
class GameObject;
}

class WeenerVisuals {
 public:
  static void Add(engine::GameObject& weener);
};
