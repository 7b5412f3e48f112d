#pragma once
// A slider between a minimum and a maximum. Listeners hear every change of value.
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/runtime/Component.h"

namespace engine {

class Slider final : public Component {
 public:
  using Listener = std::function<void(float)>;
  float minValue = 0.0f;
  float maxValue = 1.0f;

  float value() const { return value_; }
  // Clamped to the range; listeners run when the value changes.
  void SetValue(float v) {
    v = std::clamp(v, minValue, maxValue);
    if (v == value_) return;
    value_ = v;
    auto listeners = listeners_;
    for (auto& l : listeners) l(value_);
  }
  void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
  void RemoveAllListeners() { listeners_.clear(); }

 private:
  float value_ = 0.0f;
  std::vector<Listener> listeners_;
};

}  // namespace engine
