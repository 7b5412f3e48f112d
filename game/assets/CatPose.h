#pragma once
// Turns the cat's animator states into visible gestures: the eye states move the pupils and lids,
// the arm states lift, wave and scratch with the arms. An eye gesture and an arm gesture can run
// together; each starts when its state begins to play. Between gestures the cat breathes and
// blinks. Poses advance in game time, so a paused game holds them.
#include <string>

#include "engine/math/Math.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Ref.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class CatPose : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> body, head, eyeLeft, eyeRight, pupilLeft, pupilRight, armLeft, armRight;

  // Seconds each gesture takes; the animator's states get these lengths.
  static float GestureLength(const std::string& state);
  static bool IsEyeGesture(const std::string& state);
  static bool IsArmGesture(const std::string& state);

  // The gesture playing now on each side, empty when none.
  const std::string& eyeGesture() const { return eyeGesture_; }
  const std::string& armGesture() const { return armGesture_; }

  // Where the pupils look (-1..1 each way), how open the eyes are, and the arms' angles in
  // degrees (x: forward about x; y: about z, where + swings the arm towards +x) at time t of a
  // gesture.
  struct EyePose {
    engine::Vector2 lookLeft{0.0f}, lookRight{0.0f};
    float openLeft = 1.0f, openRight = 1.0f;
    float size = 1.0f;
    float pupil = 1.0f;
  };
  struct ArmPose {
    engine::Vector2 left{15.0f, -12.0f}, right{15.0f, 12.0f};
  };
  static EyePose EyesAt(const std::string& gesture, float t);
  static ArmPose ArmsAt(const std::string& gesture, float t);

  void LateUpdate() override;

 private:
  void Detect();
  std::string lastState_;
  float lastStateTime_ = 0.0f;
  bool lastPlaying_ = false;
  std::string eyeGesture_, armGesture_;
  float eyeTime_ = 0.0f, armTime_ = 0.0f;
  float idleTime_ = 0.0f;
};
