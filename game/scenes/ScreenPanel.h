#pragma once
// An animated panel of the play screen (the game-over screen, the pause menu). Its opening
// state fades it in and slides its body up from below; its closing state fades it out, slides
// the body down and parks the whole panel below the screen. Both run in real time, so the pause
// menu moves while the game's time stands still.
//
// Closed, the panel is invisible, off the screen and takes no clicks; it takes clicks from the
// moment its opening state is played, and stops taking them the moment its closing state is.
#include <string>

#include "engine/ui/Animator.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

class ScreenPanel final : public engine::Animator {
 public:
  // The child that slides; everything else (the dimmed backdrop) only fades.
  static constexpr const char* kBody = "Panel";
  // Canvas units the body slides, and where a closed panel waits. The slide stays under half a
  // button's height, so a finger (or the driver) that presses a button's place the moment the
  // panel opens still lands on that button.
  static constexpr float kSlide = 70.0f;
  static constexpr float kParked = -4000.0f;
  static constexpr float kOpenSeconds = 0.35f;
  static constexpr float kCloseSeconds = 0.25f;

  // Makes the two states and puts the panel in its closed pose.
  void Setup(const std::string& openState, const std::string& closeState);
  void Play(const std::string& state) override;
  bool isOpen() const { return open_; }

 private:
  engine::CanvasGroup& Group();
  std::string openState_;
  std::string closeState_;
  bool open_ = false;
};
