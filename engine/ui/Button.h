#pragma once
// A clickable element. Its interactable state is traced as "button" {object, interactable} at
// every set.
#include <functional>
#include <vector>

#include "engine/runtime/Component.h"

namespace engine {

class Button final : public Component {
 public:
  using Listener = std::function<void()>;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // A click: runs the listeners in the order added, when the button is interactable.
  void Click();

 private:
  bool interactable_ = true;
  std::vector<Listener> listeners_;
};

}  // namespace engine
