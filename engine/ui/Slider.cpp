/*
 * Maps between a value, its normalised position and a screen x, and keeps the fill and handle in
 * step. Pointer events turn x into a value with ValueAtScreenX and go through SetValue, which
 * constrains, stores, refreshes and then notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Constrain(float v) const {
  // A range set the wrong way round still clamps (std::clamp would not be defined).
  float lo = std::min(minValue, maxValue);
  float hi = std::max(minValue, maxValue);
  // std::clamp would let NaN through, and as NaN never equals itself SetValue would notify on each
  // call.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  v = Constrain(v);
  if (v == value_) return;
  value_ = v;
  Refresh();
  // A copy, so a listener may add or clear listeners while the loop runs. value_ is already set,
  // so they read the new value.
  auto listeners = listeners_;
  for (auto& l : listeners) l(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Constrain(v);
  Refresh();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  // Also works for a reversed range: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Refresh() {
  float t = normalizedValue();
  if (Image* image = fill.get()) image->SetFillAmount(t);
  if (RectTransform* rt = handle.get()) {
    rt->anchorMin.x = t;
    rt->anchorMax.x = t;
  }
}

bool Slider::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

Rect Slider::TravelRect() const {
  // A handle in an area of its own travels that area (inset so it never overhangs the ends):
  // the pointer then gives the value under the handle's centre.
  if (const RectTransform* h = handle.get()) {
    const Transform* area = h->transform().parent();
    if (area && &area->gameObject() != &gameObject()) {
      if (const RectTransform* rt = area->gameObject().GetComponent<RectTransform>()) return rt->screenRect();
    }
  }
  return rectTransform().screenRect();
}

float Slider::ValueAtScreenX(float x) const {
  Rect r = TravelRect();
  // With the area starting at 100 and 200 wide, x = 150 gives 0.25, so a range of 0 to 10 yields
  // 2.5. An area without width gives minValue.
  float t = r.width > 0.0f ? std::clamp((x - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
  return minValue + (maxValue - minValue) * t;
}

Vector2 Slider::ScreenPointForValue(float v) const {
  Rect r = TravelRect();
  // The inverse of ValueAtScreenX before any rounding; an empty range gives the left end.
  float t = maxValue == minValue ? 0.0f : std::clamp((v - minValue) / (maxValue - minValue), 0.0f, 1.0f);
  return {r.x + r.width * t, r.y + r.height * 0.5f};
}

void Slider::OnPointerDown(const PointerEventData& e) {
  if (isActiveAndEnabled() && IsInteractable()) SetValue(ValueAtScreenX(e.position.x));
}

void Slider::OnDrag(const PointerEventData& e) {
  if (isActiveAndEnabled() && IsInteractable()) SetValue(ValueAtScreenX(e.position.x));
}

}  // namespace engine
