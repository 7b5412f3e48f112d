#include "engine/ui/Button.h"

#include "engine/platform/Trace.h"
#include "engine/runtime/GameObject.h"

namespace engine {

void Button::SetInteractable(bool on) {
  interactable_ = on;
  TraceEvent("button").Str("object", gameObject().name()).Bool("interactable", on).Send();
}

void Button::Click() {
  if (!interactable_ || !isActiveAndEnabled()) return;
  // A listener may replace the listeners (the shop does): run the ones of this click.
  auto listeners = listeners_;
  for (auto& l : listeners) l();
}

}  // namespace engine
