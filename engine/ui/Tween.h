#pragma once
// One property of one object moving from a value to another over a stretch of a state's time.
#include <optional>
#include <string>

#include "engine/math/Math.h"

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, SmoothStep, OutBack };

// The eased fraction for a linear one (t clamped to 0..1).
float ApplyEase(Ease ease, float t);

enum class TweenProperty {
  Position,  // screen elements: anchoredPosition (x, y); other objects: the local position
  Scale,     // screen elements: the RectTransform's scale (x, y); other objects: the local scale
  Alpha,     // the object's CanvasGroup alpha (x), added when it has none
};

struct Tween {
  TweenProperty property = TweenProperty::Position;
  // The moved object: a child path from the animator's object ("Panel/Title"), empty for itself.
  std::string target;
  // Without a start value the tween starts from wherever the property stands when the state
  // plays. With relative, `to` is added to the start value.
  std::optional<Vector3> from;
  Vector3 to{0.0f};
  bool relative = false;
  float delay = 0.0f;  // seconds into the state
  float duration = 0.0f;
  Ease ease = Ease::Linear;

  float end() const { return delay + duration; }

  static Tween Move(Vector2 fromValue, Vector2 toValue, float seconds, Ease e = Ease::Linear) {
    return {TweenProperty::Position, "", Vector3(fromValue, 0.0f), Vector3(toValue, 0.0f), false, 0.0f, seconds, e};
  }
  static Tween MoveBy(Vector3 by, float seconds, Ease e = Ease::Linear) {
    return {TweenProperty::Position, "", std::nullopt, by, true, 0.0f, seconds, e};
  }
  static Tween ScaleTo(Vector2 fromValue, Vector2 toValue, float seconds, Ease e = Ease::Linear) {
    return {TweenProperty::Scale, "", Vector3(fromValue, 1.0f), Vector3(toValue, 1.0f), false, 0.0f, seconds, e};
  }
  static Tween Fade(float fromAlpha, float toAlpha, float seconds, Ease e = Ease::Linear) {
    return {TweenProperty::Alpha, "", Vector3(fromAlpha, 0.0f, 0.0f), Vector3(toAlpha, 0.0f, 0.0f), false, 0.0f,
            seconds, e};
  }
  Tween& On(std::string path) {
    target = std::move(path);
    return *this;
  }
  Tween& After(float seconds) {
    delay = seconds;
    return *this;
  }
};

}  // namespace engine
