#include "game/scenes/ScreenPanel.h"

#include <optional>

#include "engine/runtime/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
// A tween that starts from wherever its property stands, so a panel closed halfway through its
// opening goes back from there.
Tween From(TweenProperty property, const std::string& target, Vector3 to, float seconds, Ease ease) {
  return {property, target, std::nullopt, to, false, 0.0f, seconds, ease};
}
}  // namespace

CanvasGroup& ScreenPanel::Group() {
  CanvasGroup* g = GetComponent<CanvasGroup>();
  return g ? *g : *gameObject().AddComponent<CanvasGroup>();
}

void ScreenPanel::Setup(const std::string& openState, const std::string& closeState) {
  openState_ = openState;
  closeState_ = closeState;
  updateMode = AnimatorUpdateMode::UnscaledTime;

  AnimatorState& open = AddState(openState, kOpenSeconds);
  open.Add(Tween::Move(Vector2(0.0f), Vector2(0.0f), 0.0f));  // back on the screen at once
  open.Add(From(TweenProperty::Alpha, "", Vector3(1.0f, 0.0f, 0.0f), kOpenSeconds * 0.7f, Ease::OutQuad));
  open.Add(From(TweenProperty::Position, kBody, Vector3(0.0f), kOpenSeconds, Ease::OutBack));

  AnimatorState& close = AddState(closeState, kCloseSeconds);
  close.Add(From(TweenProperty::Alpha, "", Vector3(0.0f), kCloseSeconds, Ease::InQuad));
  close.Add(From(TweenProperty::Position, kBody, Vector3(0.0f, -kSlide, 0.0f), kCloseSeconds, Ease::InQuad));
  close.Add(From(TweenProperty::Position, "", Vector3(0.0f, kParked, 0.0f), 0.0f, Ease::Linear).After(kCloseSeconds));

  // Closed until the game opens it.
  CanvasGroup& group = Group();
  group.alpha = 0.0f;
  group.interactable = false;
  group.blocksRaycasts = false;
  RectTransform::Of(gameObject()).anchoredPosition = Vector2(0.0f, kParked);
  if (Transform* body = transform().Find(kBody)) RectTransform::Of(body->gameObject()).anchoredPosition = Vector2(0.0f, -kSlide);
  open_ = false;
}

void ScreenPanel::Play(const std::string& state) {
  // Clicks follow the state at once, not the fade: a closing panel is never clicked again.
  if (state == openState_ || state == closeState_) {
    open_ = state == openState_;
    CanvasGroup& group = Group();
    group.interactable = open_;
    group.blocksRaycasts = open_;
  }
  Animator::Play(state);
}
