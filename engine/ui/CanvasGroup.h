#pragma once
// Alpha and input switches for a whole panel: they apply to the object and all below it.
#include "engine/runtime/Component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;    // false: buttons and sliders below take no clicks or drags
  bool blocksRaycasts = true;  // false: the pointer passes through everything below

  // Products and conjunctions of the groups on the object and its ancestors.
  static float EffectiveAlpha(const GameObject& go);
  static bool AllowsInteraction(const GameObject& go);
  static bool BlocksRaycasts(const GameObject& go);
};

}  // namespace engine
