#pragma once
// A slider between a minimum and a maximum, left to right along its rect. Listeners hear every
// change of value. A press on it sets the value under the pointer and a drag moves it; both go
// through SetValue, as a set from code does.
#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiElement.h"

namespace engine {

class Image;

class Slider final : public UiElement, public IPointerHandler, public IDragHandler {
 public:
  using Listener = std::function<void(float)>;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;  // values round to whole numbers

  // Optional parts it keeps in step: the fill image's amount and the handle's anchors follow
  // the normalised value.
  Ref<Image> fill;
  Ref<RectTransform> handle;

  float value() const { return value_; }
  // Clamped to the range (and rounded with wholeNumbers); listeners run when the value changes.
  void SetValue(float v);
  // The same without telling the listeners (a screen showing a stored value).
  void SetValueWithoutNotify(float v);
  // 0 at the minimum, 1 at the maximum.
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

  void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
  void RemoveAllListeners() { listeners_.clear(); }

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Interactable, and no canvas group above switches interaction off.
  bool IsInteractable() const;

  // The value a pointer at this screen x gives, and the screen point where a press gives v:
  // along the handle's own area when it has one under the slider, else along the slider's rect.
  float ValueAtScreenX(float x) const;
  Vector2 ScreenPointForValue(float v) const;

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

 private:
  float Constrain(float v) const;
  Rect TravelRect() const;
  void Refresh();
  float value_ = 0.0f;
  bool interactable_ = true;
  std::vector<Listener> listeners_;
};

}  // namespace engine
