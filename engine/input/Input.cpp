/*
 * Turns the platform's held states into edges that last one frame. BeginFrame wipes the previous
 * edges, so it has to run before the new frame's input is fed in, or that input would be lost.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::BeginFrame() {
  for (int i = 0; i < 3; ++i) down_[i] = up_[i] = false;
  for (auto& k : keyDown_) k = false;
  // Ended touches are reported for one frame only.
  std::vector<Touch> kept;
  for (auto t : touches_) {
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.phase = TouchPhase::Stationary;
    kept.push_back(t);
  }
  touches_.swap(kept);
}

void Input::SetMouseButton(int button, bool held) {
  if (button < 0 || button >= 3) return;
  // Repeating a state makes no edge; a press and release within one frame leaves both down_ and
  // up_ set.
  if (held && !held_[button]) down_[button] = true;
  if (!held && held_[button]) up_[button] = true;
  held_[button] = held;
}

void Input::Reset() {
  touches_.clear();
  mouse_ = Vector2(0.0f);
  for (int i = 0; i < 3; ++i) held_[i] = down_[i] = up_[i] = false;
  for (auto& k : keyDown_) k = false;
}

}  // namespace engine
