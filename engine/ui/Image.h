#pragma once
// A coloured (or textured) panel with a horizontal fill amount from 0 to 1, filled from the left.
#include <algorithm>
#include <string>

#include "engine/math/Color.h"
#include "engine/ui/UiElement.h"

namespace engine {

class Image final : public UiElement {
 public:
  Color color = Color::White();
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) { fillAmount_ = std::clamp(v, 0.0f, 1.0f); }

  // The texture or sprite the renderer resolves by name; empty draws the plain colour.
  std::string sprite;
  // True makes the image catch the pointer, so what lies under it takes no clicks (a modal panel).
  bool raycastTarget = false;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
