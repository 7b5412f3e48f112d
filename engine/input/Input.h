#pragma once
// Pointer, touches, mouse buttons and keys as the platform saw them at the start of the frame.
// Screen pixels have their origin at the bottom left, y up.
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, Space, Return, Left, Right, Up, Down, Count };

class Input {
 public:
  static int touchCount() { return static_cast<int>(touches_.size()); }
  static Touch GetTouch(int index) { return touches_.at(static_cast<size_t>(index)); }
  static const std::vector<Touch>& touches() { return touches_; }
  // Button 0 is the primary button.
  static bool GetMouseButton(int button) { return button >= 0 && button < 3 && held_[button]; }
  static bool GetMouseButtonDown(int button) { return button >= 0 && button < 3 && down_[button]; }
  static bool GetMouseButtonUp(int button) { return button >= 0 && button < 3 && up_[button]; }
  static Vector3 mousePosition() { return Vector3(mouse_, 0.0f); }
  static bool GetKeyDown(Key key) { return keyDown_[static_cast<int>(key)]; }

  // Platform side: edges last one frame.
  static void BeginFrame();
  static void SetMousePosition(float x, float y) { mouse_ = Vector2(x, y); }
  static void SetMouseButton(int button, bool held);
  static void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  static void PressKey(Key key) { keyDown_[static_cast<int>(key)] = true; }
  static void Reset();

 private:
  static inline std::vector<Touch> touches_;
  static inline Vector2 mouse_{0.0f};
  static inline bool held_[3] = {false, false, false};
  static inline bool down_[3] = {false, false, false};
  static inline bool up_[3] = {false, false, false};
  static inline bool keyDown_[static_cast<int>(Key::Count)] = {};
};

}  // namespace engine
