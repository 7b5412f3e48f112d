#pragma once
// The cat's body: a grey cat with big eyes and two arms, made in code and posed by CatPose from
// its animator's states. The cat faces the camera (-z); its head is about 0.9 units across.
namespace engine {
class GameObject;
}

class CatVisuals {
 public:
  // Builds the cat's parts under `cat` and adds its CatPose. When the cat's animator holds
  // none of the twelve gesture states, they are added with the lengths of their gestures.
  static void Add(engine::GameObject& cat);
};
