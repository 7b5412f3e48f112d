#include "engine/ui/Button.h"

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Button::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) pressed_ = false;
  TraceEvent("button").Str("object", gameObject().name()).Bool("interactable", on).Send();
}

bool Button::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

void Button::Click() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  // A listener may replace the listeners (the shop does): run the ones of this click.
  auto listeners = listeners_;
  for (auto& l : listeners) {
    try {
      l();
    } catch (const std::exception& e) {
      // The click's work stops there; the game goes on.
      Log::Error(e.what());
      return;
    }
  }
}

Color Button::CurrentColor() const {
  if (!IsInteractable()) return colors.disabledColor;
  return pressed_ ? colors.pressedColor : colors.normalColor;
}

void Button::OnPointerDown(const PointerEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) pressed_ = true;
}

}  // namespace engine
