#pragma once
// The base of the screen elements (Text, Image, Button, Slider): each carries a RectTransform.
#include "engine/runtime/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class UiElement : public Component {
 public:
  // The object's RectTransform, added on first need.
  RectTransform& rectTransform() const;
  void Awake() override;

 protected:
  UiElement() = default;
};

}  // namespace engine
