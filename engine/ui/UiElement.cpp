/*
 * Awake discards the returned reference; the call matters because it adds a missing RectTransform.
 */
#include "engine/ui/UiElement.h"

#include "engine/runtime/GameObject.h"

namespace engine {

RectTransform& UiElement::rectTransform() const { return RectTransform::Of(gameObject()); }

void UiElement::Awake() { rectTransform(); }

}  // namespace engine
