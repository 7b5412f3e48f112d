#pragma once
// A coloured (or textured) panel with a horizontal fill amount from 0 to 1.
#include <algorithm>

#include "engine/math/Color.h"
#include "engine/runtime/Component.h"

namespace engine {

class Image final : public Component {
 public:
  Color color = Color::White();
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) { fillAmount_ = std::clamp(v, 0.0f, 1.0f); }

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
