#pragma once
// What the event system tells the elements under the pointer. A component takes part by also
// deriving from one of these interfaces; the event system finds it on the element that was hit or
// on its nearest ancestor that has one.
#include "engine/math/Math.h"

namespace engine {

struct PointerEventData {
  Vector2 pressPosition{0.0f};  // screen pixels where the press began
  Vector2 position{0.0f};       // screen pixels where the pointer is now
  Vector2 delta{0.0f};          // movement since the last event of this pointer
  int pointerId = -1;           // -1 the mouse, otherwise the touch's finger id
};

// Press, release and click (press and release on the same element).
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
};

// A drag begins once the pointer has moved the event system's drag threshold from the press;
// every later move is a drag, and the release ends it.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace engine
