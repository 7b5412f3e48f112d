/*
 * Checks the cat's gestures at two levels. The first test samples the pose functions directly, as
 * pure functions of a state name and a time, and measures how far each pose is from a default-made
 * one. The second builds a whole cat, starts gestures through Cat, and after some frames reads
 * back the names CatPose reports and the arm's rotation.
 */
#include "game/assets/CatPose.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime/Transform.h"
#include "game/assets/CatVisuals.h"
#include "game/gameplay/Cat.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

// Sums absolute differences, so opposite changes in the two eyes cannot cancel: 0.2 on each
// openness gives 0.4. Zero means that the poses are equal.
float Differ(const CatPose::EyePose& a, const CatPose::EyePose& b) {
  return glm::length(a.lookLeft - b.lookLeft) + glm::length(a.lookRight - b.lookRight) +
         std::fabs(a.openLeft - b.openLeft) + std::fabs(a.openRight - b.openRight) + std::fabs(a.size - b.size) +
         std::fabs(a.pupil - b.pupil);
}
float Differ(const CatPose::ArmPose& a, const CatPose::ArmPose& b) {
  return glm::length(a.left - b.left) + glm::length(a.right - b.right);
}

TEST(CatPoseTest, EveryStateIsAGestureThatEndsAtRest) {
  const CatPose::EyePose restEyes;
  const CatPose::ArmPose restArms;
  for (const char* state : Cat::kStateNames) {
    float length = CatPose::GestureLength(state);
    ASSERT_GT(length, 0.5f) << state;
    bool eye = CatPose::IsEyeGesture(state), arm = CatPose::IsArmGesture(state);
    EXPECT_NE(eye, arm) << state;
    // Seen somewhere in its middle, and gone by its end.
    float seen = 0.0f;
    // Leaves out 0.3 s at each end. A gesture of 0.6 s or less would get no samples, leave seen at
    // 0 and fail below.
    for (float t = 0.3f; t < length - 0.3f; t += 0.1f) {
      seen = std::max(seen, eye ? Differ(CatPose::EyesAt(state, t), restEyes) : Differ(CatPose::ArmsAt(state, t), restArms));
    }
    EXPECT_GT(seen, eye ? 0.3f : 20.0f) << state;
    // Compared with exactly zero: the pose at the full length must be the rest pose itself, with
    // no remainder.
    EXPECT_EQ(eye ? Differ(CatPose::EyesAt(state, length), restEyes) : Differ(CatPose::ArmsAt(state, length), restArms),
              0.0f)
        << state;
  }
  EXPECT_EQ(CatPose::GestureLength("Idle"), 0.0f);
}

class CatLookTest : public EngineFixture {};

TEST_F(CatLookTest, AWaveRaisesTheArmAndAnEyeGestureRunsBesideIt) {
  GameObject* cat = GameObject::Create("cat");
  Animator* animator = cat->AddComponent<Animator>();
  Cat* c = cat->AddComponent<Cat>();
  c->animator = animator;
  CatVisuals::Add(*cat);
  // The animator had no states: it now holds the twelve with their gestures' lengths.
  for (const char* state : Cat::kStateNames) EXPECT_TRUE(animator->HasState(state)) << state;
  CatPose* pose = cat->GetComponent<CatPose>();
  ASSERT_NE(pose, nullptr);
  Transform* arm = cat->transform().Find("CatArmR");
  ASSERT_NE(arm, nullptr);
  Frame();
  // Taken after a frame has run, so it is the posed arm at rest.
  Quaternion rest = arm->localRotation();
  c->CatWave();
  Frame(30);
  EXPECT_EQ(pose->armGesture(), "CatWave");
  // The dot of two unit quaternions is the cosine of half the angle between them, so below 0.9
  // means over about 51 degrees. The absolute value is needed because q and -q are the same
  // rotation.
  EXPECT_LT(std::fabs(glm::dot(arm->localRotation(), rest)), 0.9f);  // well away from rest
  c->CatRollEyes();
  Frame();
  EXPECT_EQ(pose->eyeGesture(), "CatRollEyes");
  EXPECT_EQ(pose->armGesture(), "CatWave");
  Frame(150);
  EXPECT_TRUE(pose->armGesture().empty());
  EXPECT_TRUE(pose->eyeGesture().empty());
  EXPECT_GT(std::fabs(glm::dot(arm->localRotation(), rest)), 0.9999f);
  // The same gesture again starts over.
  c->CatWave();
  Frame();
  EXPECT_EQ(pose->armGesture(), "CatWave");
}

}  // namespace
