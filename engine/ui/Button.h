#pragma once
// A clickable element. Its interactable state is traced as "button" {object, interactable} at
// every set. The event system clicks it when a press and its release both land on it; its look
// (normal, pressed, disabled) is a colour the renderer multiplies into the object's image.
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiElement.h"

namespace engine {

struct ColorBlock {
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button final : public UiElement, public IPointerHandler {
 public:
  using Listener = std::function<void()>;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable, and no canvas group above switches interaction off.
  bool IsInteractable() const;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // A click: runs the listeners in the order added, when the button is interactable and active.
  void Click();

  ColorBlock colors;
  // Held down by a pointer that pressed on it.
  bool pressed() const { return pressed_; }
  // The look for right now: disabled, pressed or normal.
  Color CurrentColor() const;

  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override { pressed_ = false; }
  void OnPointerClick(const PointerEventData&) override { Click(); }
  void OnDisable() override { pressed_ = false; }

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  std::vector<Listener> listeners_;
};

}  // namespace engine
