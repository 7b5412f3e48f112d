/*
 * Polls Input once per UI-events step and turns the state of each pointer into handler calls on
 * scene objects. Process feeds the touches, keyed by finger id, and then the mouse, keyed by -1,
 * into Press, Move and Release, which share one Pointer record per id. Press picks the targets
 * through Raycast, Move decides when a drag starts, and Release ends both and blanks the record.
 * Targets are kept as Ref and read again after handlers have run, since a handler may destroy
 * them.
 */
#include "engine/ui/EventSystem.h"

#include <set>
#include <vector>

#include "engine/input/Input.h"
#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {
// Shared with the hook that Install adds: a replaced system lives on in its own hook but no longer
// matches this pointer.
std::shared_ptr<EventSystem> current;

// Disabled components don't count, so FindHandler climbs past an object whose handlers are all
// switched off.
template <class I>
bool HasHandler(const GameObject& go) {
  for (auto& c : go.components()) {
    if (c->enabled() && ComponentAs<I>(c.get())) return true;
  }
  return false;
}

// A handler is enough by itself, while an Image or Text needs raycastTarget, so plain decoration
// lets a press reach what lies under it.
bool TakesPointer(const GameObject& go) {
  if (HasHandler<IPointerHandler>(go) || HasHandler<IDragHandler>(go)) return true;
  if (const Image* image = go.GetComponent<Image>(); image && image->enabled() && image->raycastTarget) return true;
  if (const Text* text = go.GetComponent<Text>(); text && text->enabled() && text->raycastTarget) return true;
  return false;
}

// The hit object or its nearest active ancestor with a handler of this kind.
template <class I>
GameObject* FindHandler(GameObject* from) {
  for (GameObject* at = from; at;) {
    if (at->activeInHierarchy() && HasHandler<I>(*at)) return at;
    Transform* parent = at->transform().parent();
    at = parent ? &parent->gameObject() : nullptr;
  }
  return nullptr;
}

// Calls every enabled handler of the object; a handler may destroy or switch off the others.
template <class I, class F>
void Send(GameObject* target, F call) {
  if (!target) return;
  // Collected before the first call, so a handler that adds or removes components can't upset the
  // walk over components(). Each Ref is checked again just before its own call.
  std::vector<Ref<Component>> handlers;
  for (auto& c : target->components()) {
    if (ComponentAs<I>(c.get())) handlers.emplace_back(c.get());
  }
  for (auto& ref : handlers) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    call(*dynamic_cast<I*>(c));
  }
}
}  // namespace

EventSystem& EventSystem::Install(Engine& engine) {
  auto system = std::make_shared<EventSystem>();
  current = system;
  // Installed again (a second engine, or twice on one): only the newest one works.
  engine.AddUiEventsHook([system] {
    if (current == system) system->Process();
  });
  return *system;
}

EventSystem* EventSystem::Current() { return current.get(); }

GameObject* EventSystem::Raycast(const Vector2& screenPoint) {
  GameObject* hit = nullptr;
  for (Canvas* canvas : Canvas::All()) {
    WalkCanvas(*canvas, [&](const UiNode& node) {
      // Each match overwrites the one before: a button walked after the panel it overlaps is the
      // one returned.
      if (!node.blocksRaycasts || !TakesPointer(*node.object)) return;
      if (node.layout.ScreenRect().Contains(screenPoint)) hit = node.object;  // later draws on top
    });
  }
  return hit;
}

PointerEventData EventSystem::Data(int id, const Pointer& p, const Vector2& delta) const {
  PointerEventData e;
  e.pressPosition = p.pressPosition;
  e.position = p.position;
  e.delta = delta;
  e.pointerId = id;
  return e;
}

void EventSystem::Process() {
  if (!World::Exists()) return;
  // Comparing a count, not a paused flag, also notices a pause that began and ended between two
  // steps.
  if (Application::pauseCount() != seenPauses_) {
    seenPauses_ = Application::pauseCount();
    for (auto& [id, p] : pointers_) {
      // Canceled: the targets still hear OnPointerUp and OnEndDrag, but no click follows.
      if (p.down) Release(id, p, p.position, true);
    }
    heldOverPause_ = true;
  }
  if (heldOverPause_) {
    if (Input::GetMouseButton(0) || Input::touchCount() > 0) return;
    heldOverPause_ = false;
  }
  // Touches, each a pointer of its own.
  std::set<int> present;
  for (const Touch& t : Input::touches()) {
    present.insert(t.fingerId);
    Pointer& p = pointers_[t.fingerId];
    switch (t.phase) {
      case TouchPhase::Began:
        // A second Began without an end between them: the old press is closed first, so its
        // targets aren't left waiting for their up event.
        if (p.down) Release(t.fingerId, p, p.position, true);
        Press(t.fingerId, p, t.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        // A finger whose Began was never seen starts its press where it is now.
        if (!p.down) {
          Press(t.fingerId, p, t.position);
        } else {
          Move(t.fingerId, p, t.position);
        }
        break;
      case TouchPhase::Ended:
        if (!p.down) Press(t.fingerId, p, t.position);  // a tap within one frame
        Release(t.fingerId, p, t.position, false);
        break;
      case TouchPhase::Canceled:
        if (p.down) Release(t.fingerId, p, t.position, true);
        break;
    }
  }
  bool touchDown = false;
  for (auto& [id, p] : pointers_) {
    if (id < 0 || !p.down) continue;
    if (!present.count(id)) {
      // Release blanks the record but leaves it in the map, so the loop may go on.
      Release(id, p, p.position, true);  // lost without an end
    } else {
      touchDown = true;
    }
  }
  // touchCount also covers the step in which the last finger ended: its record is already blank,
  // but the mouse echo must still be ignored.
  if (touchDown || Input::touchCount() > 0) return;

  // The mouse, button 0.
  Pointer& m = pointers_[-1];
  Vector3 mouse = Input::mousePosition();
  Vector2 at(mouse.x, mouse.y);
  bool held = Input::GetMouseButton(0);
  if (!m.down && (held || Input::GetMouseButtonDown(0))) {
    Press(-1, m, at);
  } else if (m.down) {
    Move(-1, m, at);
  }
  if (m.down && !held) Release(-1, m, at, false);  // also a press and release within one frame
}

void EventSystem::Press(int id, Pointer& p, const Vector2& at) {
  // A blank record keeps targets and flags of an earlier press from leaking into this one.
  p = Pointer{};
  p.down = true;
  p.pressPosition = p.position = at;
  p.eligibleForClick = true;
  if (GameObject* hit = Raycast(at)) {
    // The two searches are independent: a button inside a draggable strip yields the button here
    // and the strip as dragTarget. With no hit both stay null, yet the pointer counts as down.
    p.pressTarget = FindHandler<IPointerHandler>(hit);
    p.dragTarget = FindHandler<IDragHandler>(hit);
  }
  PointerEventData e = Data(id, p, Vector2(0.0f));
  Send<IPointerHandler>(p.pressTarget.get(), [&](IPointerHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Move(int id, Pointer& p, const Vector2& at) {
  Vector2 delta = at - p.position;
  p.position = at;
  GameObject* drag = p.dragTarget.get();
  if (drag && !drag->activeInHierarchy()) {
    // A hidden element hears no more of this drag.
    p.dragTarget.reset();
    // With this cleared, Release sends no OnEndDrag either.
    p.dragging = false;
    drag = nullptr;
  }
  if (!drag) return;
  bool began = false;
  // Measured from the press, not from the last position, so slow movement adds up: with a
  // threshold of 10 and steps of 4 pixels in a line, the drag begins at the third step (12). Its
  // first events carry that step's delta of 4.
  if (!p.dragging && glm::length(at - p.pressPosition) >= dragThreshold) {
    p.dragging = began = true;
    PointerEventData e = Data(id, p, delta);
    Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnBeginDrag(e); });
    GameObject* press = p.pressTarget.get();
    if (press != drag) {
      // The drag belongs to something else (a strip under a button): no click at the release.
      Send<IPointerHandler>(press, [&](IPointerHandler& h) { h.OnPointerUp(e); });
      p.pressTarget.reset();
      p.eligibleForClick = false;
    }
  }
  // A pointer held still sends no OnDrag. The began test matters with a threshold of 0, where a
  // drag can start without movement.
  if (p.dragging && (began || delta != Vector2(0.0f))) {
    PointerEventData e = Data(id, p, delta);
    Send<IDragHandler>(p.dragTarget.get(), [&](IDragHandler& h) { h.OnDrag(e); });
  }
}

void EventSystem::Release(int id, Pointer& p, const Vector2& at, bool canceled) {
  // The last stretch counts as a move, so a drag can still begin here, and take the click away,
  // before the up event.
  if (at != p.position) Move(id, p, at);
  PointerEventData e = Data(id, p, Vector2(0.0f));
  GameObject* press = p.pressTarget.get();
  Send<IPointerHandler>(press, [&](IPointerHandler& h) { h.OnPointerUp(e); });
  press = p.pressTarget.get();  // the up handler may have destroyed it
  if (!canceled && press && p.eligibleForClick) {
    // The search is repeated at the release point: sliding off a button gives no click, but ending
    // on another child of the same button does.
    GameObject* hit = Raycast(at);
    if (hit && FindHandler<IPointerHandler>(hit) == press) {
      Send<IPointerHandler>(press, [&](IPointerHandler& h) { h.OnPointerClick(e); });
    }
  }
  if (p.dragging) Send<IDragHandler>(p.dragTarget.get(), [&](IDragHandler& h) { h.OnEndDrag(e); });
  p = Pointer{};
}

// Looks only at pressed pointers, so hovering doesn't count, nor does a press that found no
// handler on the hit object or above it.
bool EventSystem::IsPointerOverElement() const {
  for (auto& [id, p] : pointers_) {
    if (p.down && (p.pressTarget || p.dragTarget)) return true;
  }
  return false;
}

namespace {
// Active objects of that name under an active canvas, in creation order.
std::vector<GameObject*> ElementsNamed(const std::string& name) {
  std::vector<GameObject*> out;
  for (GameObject* go : World::Current().objects()) {
    if (!go || !go->activeInHierarchy() || go->name() != name) continue;
    Canvas* canvas = Canvas::Of(*go);
    if (canvas && canvas->isActiveAndEnabled()) out.push_back(go);
  }
  return out;
}
}  // namespace

// Names may repeat: the first match whose centre is on the screen wins, and matches off the screen
// are passed over.
std::optional<Vector2> EventSystem::ScreenPointOf(const std::string& objectName) {
  Rect screen{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  for (GameObject* go : ElementsNamed(objectName)) {
    Vector2 centre = UiLayout::Of(*go).ScreenRect().center();
    if (screen.Contains(centre)) return centre;
  }
  return std::nullopt;
}

// The first active object of that name with an enabled Slider decides. True means it was found,
// not that its value changed.
bool EventSystem::SetSliderValue(const std::string& objectName, float value) {
  for (GameObject* go : World::Current().objects()) {
    if (!go || !go->activeInHierarchy() || go->name() != objectName) continue;
    Slider* slider = go->GetComponent<Slider>();
    if (!slider || !slider->enabled()) continue;
    if (!slider->IsInteractable()) {
      Log::Error("The slider " + objectName + " is not interactable");
      return true;
    }
    slider->SetValue(value);
    return true;
  }
  Log::Error("No active slider named " + objectName);
  return false;
}

}  // namespace engine
