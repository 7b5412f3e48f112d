#pragma once
// Turns the pointer (mouse button 0 or touches) into clicks and drags on screen elements, at the
// UI-events step of every frame.
//
// A press hits the topmost element under the pointer: the last one in draw order among active
// objects that take the pointer (buttons, sliders, components with a pointer or drag handler,
// and images or texts with raycastTarget). The press goes to the nearest object, from the one hit
// upwards, that has a button or a pointer handler; the drag goes to the nearest that has a drag
// handler. A release on the pressed object clicks it. Once the pointer has moved dragThreshold
// pixels from the press, the drag begins (OnBeginDrag, then OnDrag on every move, OnEndDrag at
// the release); a drag taken by another object than the pressed one cancels the click.
// While any touch is down, the mouse is ignored (platforms echo touches as mouse events).
// After an application pause, a press begun before it is cancelled, and a pointer still held
// is ignored until it is let go: what happened over the pause was not the game's.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Math.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Engine;
class GameObject;
class Component;

class EventSystem {
 public:
  // A new event system on the engine's UI-events step; it becomes Current() and the one that
  // works (an earlier one, on this engine or another, stops).
  static EventSystem& Install(Engine& engine);
  static EventSystem* Current();

  float dragThreshold = 10.0f;  // screen pixels

  // One UI-events step: reads Input and sends the events.
  void Process();
  // True while a pointer is down on some element (or dragging one).
  bool IsPointerOverElement() const;

  // The topmost element that takes the pointer at this screen point, or null.
  static GameObject* Raycast(const Vector2& screenPoint);

  // Helpers for the headless driver: the centre in screen pixels of the active element with
  // this name under a canvas, or nothing when there is none or its centre is off the screen.
  // Pressing and releasing there is a real click, through Input and Process.
  static std::optional<Vector2> ScreenPointOf(const std::string& objectName);
  // Sets the slider's value through SetValue, so its listeners run. False (with an error line)
  // when there is no active slider of that name; a slider that is not interactable logs an
  // error line and keeps its value, as a pointer could not move it either.
  static bool SetSliderValue(const std::string& objectName, float value);

 private:
  struct Pointer {
    bool down = false;
    Vector2 pressPosition{0.0f};
    Vector2 position{0.0f};
    Ref<GameObject> pressTarget;
    Ref<GameObject> dragTarget;
    bool dragging = false;
    bool eligibleForClick = false;
    bool seen = false;
  };
  void Press(int id, Pointer& p, const Vector2& at);
  void Move(int id, Pointer& p, const Vector2& at);
  void Release(int id, Pointer& p, const Vector2& at, bool canceled);
  PointerEventData Data(int id, const Pointer& p, const Vector2& delta) const;

  std::map<int, Pointer> pointers_;
  unsigned seenPauses_ = 0;
  bool heldOverPause_ = false;
};

}  // namespace engine
