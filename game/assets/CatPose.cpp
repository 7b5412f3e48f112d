/*
 * Each frame LateUpdate lets Detect compare the animator's state with the last frame's, and a
 * newly started gesture goes into the eye or the arm slot with its clock at zero. The clocks then
 * advance, finished gestures are cleared, and EyesAt and ArmsAt turn name and time into a pose
 * that is written to the parts' transforms. Those two are pure functions that give the rest pose
 * for an empty or unknown name. Breathing, blinking and head sway run on a separate idle clock
 * that gestures don't reset.
 */
#include "game/assets/CatPose.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Transform.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Animator.h"

using namespace engine;

namespace {
constexpr float kTau = 6.2831853f;

// Eases from 0 at a to 1 at b, flat at both ends; halfway it gives 0.5. Equal edges would divide
// by zero, so they make a plain step instead.
float Smooth(float a, float b, float x) {
  if (a == b) return x < a ? 0.0f : 1.0f;
  float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
// Fades a gesture in over its first quarter second and out over its last.
float Envelope(float t, float length) { return Smooth(0.0f, 0.25f, t) * (1.0f - Smooth(length - 0.3f, length, t)); }
Vector2 Blend(const Vector2& rest, const Vector2& pose, float e) { return rest + (pose - rest) * e; }
}  // namespace

// A gesture listed in IsEyeGesture or IsArmGesture needs a length here too: with 0 it would be
// cleared in the same frame it starts.
float CatPose::GestureLength(const std::string& s) {
  if (s == "CatEyesLeftToRight" || s == "CatEyeStare") return 2.0f;
  if (s == "CatWiredEyes1") return 1.8f;
  if (s == "CatEyesToTopRight" || s == "CatEyesToTopLeft" || s == "CatRollEyes" || s == "CatSquintEyes") return 1.6f;
  if (s == "CatScratchBothArms" || s == "CatWave") return 2.2f;
  if (s == "CatHandsTogether" || s == "CatScratch" || s == "CatPresentingHand") return 2.0f;
  return 0.0f;
}

bool CatPose::IsEyeGesture(const std::string& s) {
  return s == "CatEyesLeftToRight" || s == "CatEyesToTopRight" || s == "CatEyesToTopLeft" || s == "CatWiredEyes1" ||
         s == "CatRollEyes" || s == "CatSquintEyes" || s == "CatEyeStare";
}

bool CatPose::IsArmGesture(const std::string& s) {
  return s == "CatHandsTogether" || s == "CatScratch" || s == "CatScratchBothArms" || s == "CatWave" ||
         s == "CatPresentingHand";
}

CatPose::EyePose CatPose::EyesAt(const std::string& g, float t) {
  EyePose p;
  const float length = GestureLength(g);
  if (length <= 0.0f || t >= length) return p;
  // For a 2 second gesture this climbs to 1 by 0.25 s, holds, and falls back to 0 from 1.7 s on.
  const float e = Envelope(t, length);
  if (g == "CatEyesLeftToRight") {
    // One full sine: at length 2 the pupils are at -0.9 after 0.5 s, centred at 1 s and at +0.9
    // after 1.5 s. It ends at zero by itself, so just the start is eased.
    float x = -std::sin(kTau * t / length) * 0.9f;
    p.lookLeft = p.lookRight = Vector2(x, 0.0f) * Smooth(0.0f, 0.15f, t);
  } else if (g == "CatEyesToTopRight") {
    p.lookLeft = p.lookRight = Vector2(0.8f, 0.75f) * e;
  } else if (g == "CatEyesToTopLeft") {
    p.lookLeft = p.lookRight = Vector2(-0.8f, 0.75f) * e;
  } else if (g == "CatWiredEyes1") {
    // The pupils turn inwards towards each other and bob in opposite directions, one eye wide open
    // and the other half shut.
    float wobble = std::sin(t * 9.0f) * 0.45f;
    p.lookLeft = Vector2(0.9f, wobble) * e;
    p.lookRight = Vector2(-0.9f, -wobble) * e;
    p.openLeft = 1.0f + 0.3f * e;
    p.openRight = 1.0f - 0.4f * e;
  } else if (g == "CatRollEyes") {
    // Starts at minus a quarter turn, looking straight down, and makes one full circle by way of
    // +x, up and -x. Halfway, at 0.75 s, the angle is a quarter turn and the pupils look up.
    float a = -kTau * 0.25f + kTau * Smooth(0.1f, length - 0.2f, t);
    p.lookLeft = p.lookRight = Vector2(std::cos(a), std::sin(a)) * 0.85f * e;
  } else if (g == "CatSquintEyes") {
    p.openLeft = p.openRight = 1.0f - 0.75f * e;
  } else if (g == "CatEyeStare") {
    p.size = 1.0f + 0.3f * e;
    p.pupil = 1.0f - 0.45f * e;
  }
  return p;
}

CatPose::ArmPose CatPose::ArmsAt(const std::string& g, float t) {
  ArmPose rest;
  const float length = GestureLength(g);
  if (length <= 0.0f || t >= length) return rest;
  const float e = Envelope(t, length);
  ArmPose p = rest;
  if (g == "CatHandsTogether") {
    float clap = std::sin(t * 14.0f) * 7.0f;
    // Inwards is +z for the left arm and -z for the right one.
    p.left = Vector2(70.0f, 28.0f - clap);
    p.right = Vector2(70.0f, -28.0f + clap);
  } else if (g == "CatScratch") {
    // About four strokes a second, the forward angle going between 6 and 34 degrees while 158
    // degrees about z holds the arm almost upright.
    p.right = Vector2(20.0f + 14.0f * std::sin(t * 25.0f), 158.0f);
  } else if (g == "CatScratchBothArms") {
    p.left = Vector2(20.0f + 14.0f * std::sin(t * 25.0f), -158.0f);
    // The sine has the opposite sign here, so the two arms stroke in turn.
    p.right = Vector2(20.0f - 14.0f * std::sin(t * 25.0f), 158.0f);
  } else if (g == "CatWave") {
    p.right = Vector2(10.0f, 140.0f + 24.0f * std::sin(t * 10.0f));
  } else if (g == "CatPresentingHand") {
    p.left = Vector2(65.0f, -48.0f);
  }
  // Blending from the rest angles lets a gesture start and end without a jump. An arm the gesture
  // leaves alone still equals rest, so it doesn't move.
  p.left = Blend(rest.left, p.left, e);
  p.right = Blend(rest.right, p.right, e);
  return p;
}

void CatPose::Detect() {
  Animator* a = animator.get();
  if (!a) return;
  const std::string& state = a->currentState();
  const float time = a->stateTime();
  const bool playing = a->playing();
  // A new Play: another state, the same one from its start again, or playing after a stop.
  bool started = !state.empty() && playing &&
                 (state != lastState_ || time + 1e-4f < lastStateTime_ || !lastPlaying_);
  // A state that is neither kind of gesture leaves running ones to finish, and starting one kind
  // doesn't stop the other. A restart shows as time going back, say from 1.5 to 0.02; the small
  // margin ignores rounding.
  if (started) {
    if (IsEyeGesture(state)) {
      eyeGesture_ = state;
      eyeTime_ = 0.0f;
    } else if (IsArmGesture(state)) {
      armGesture_ = state;
      armTime_ = 0.0f;
    }
  }
  lastState_ = state;
  lastStateTime_ = time;
  lastPlaying_ = playing;
}

void CatPose::LateUpdate() {
  const float dt = Time::deltaTime();
  // Comes before the clocks advance, so a new gesture already gets this frame's step.
  Detect();
  idleTime_ += dt;
  if (!eyeGesture_.empty()) {
    eyeTime_ += dt;
    if (eyeTime_ >= GestureLength(eyeGesture_)) eyeGesture_.clear();
  }
  if (!armGesture_.empty()) {
    armTime_ += dt;
    if (armTime_ >= GestureLength(armGesture_)) armGesture_.clear();
  }
  EyePose eyes = EyesAt(eyeGesture_, eyeTime_);
  ArmPose arms = ArmsAt(armGesture_, armTime_);

  // A blink now and then while no eye gesture plays.
  float blinkPhase = std::fmod(idleTime_, 3.7f);
  // The idle clock wraps every 3.7 s, and the lids close to 0.12 for the last 0.15 s of each
  // round.
  float blink = eyeGesture_.empty() && blinkPhase > 3.55f ? 0.12f : 1.0f;
  auto eye = [&](const Ref<GameObject>& white, const Ref<GameObject>& pupil, const Vector2& look, float open) {
    if (GameObject* w = white.get()) {
      w->transform().SetLocalScale(Vector3(eyes.size, eyes.size * open * blink, eyes.size));
    }
    if (GameObject* p = pupil.get()) {
      // Only x and y follow the look; z is kept because it holds the pupil in front of the white.
      Vector3 at = p->transform().localPosition();
      p->transform().SetLocalPosition(Vector3(look.x * 0.05f, look.y * 0.055f, at.z));
      p->transform().SetLocalScale(Vector3(eyes.pupil));
    }
  };
  eye(eyeLeft, pupilLeft, eyes.lookLeft, eyes.openLeft);
  eye(eyeRight, pupilRight, eyes.lookRight, eyes.openRight);
  if (GameObject* l = armLeft.get()) l->transform().SetLocalRotation(Euler(arms.left.x, 0.0f, arms.left.y));
  if (GameObject* r = armRight.get()) r->transform().SetLocalRotation(Euler(arms.right.x, 0.0f, arms.right.y));
  if (GameObject* b = body.get()) {
    b->transform().SetLocalScale(Vector3(1.0f, 1.0f + 0.025f * std::sin(idleTime_ * 2.2f), 1.0f));
  }
  if (GameObject* h = head.get()) {
    float tilt = 4.0f * std::sin(idleTime_ * 1.3f);
    // Leans the head towards +x, the side of the right arm, so the sway of 4 degrees either way
    // runs from -12 to -4.
    if (armGesture_ == "CatScratch" || armGesture_ == "CatScratchBothArms") tilt -= 8.0f;
    h->transform().SetLocalRotation(Euler(0.0f, 0.0f, tilt));
  }
}
