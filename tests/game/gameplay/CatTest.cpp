/*
 * Drives a cat through simulated frames and checks when its eye and arm gestures start, how far
 * apart they come, and what pausing, disabling and destroying do to them. Each test adds a
 * recording animator beside the cat, so gestures are judged by the states asked for and the times
 * noted with them. Two clocks matter: the start delay runs in real time, the waits between
 * gestures in game time. The random generator is seeded before each test, which makes the drawn
 * gestures and waits repeatable.
 */
#include "game/gameplay/Cat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

const std::set<std::string> kEyeStates = {"CatEyesLeftToRight", "CatEyesToTopRight", "CatEyesToTopLeft",
                                          "CatWiredEyes1",      "CatRollEyes",       "CatSquintEyes",
                                          "CatEyeStare"};
const std::set<std::string> kArmStates = {"CatHandsTogether", "CatScratch", "CatScratchBothArms", "CatWave"};

// An animator that notes every state it is told to play, with the game and real time.
class RecordingAnimator : public Animator {
 public:
  struct Played {
    std::string state;
    double gameTime;
    double realTime;
  };
  // The base call is still needed: without it currentState() and playing() would know nothing of
  // the gesture.
  void Play(const std::string& state) override {
    played.push_back({state, Time::timeAsDouble(), Time::realtimeAsDouble()});
    Animator::Play(state);
  }
  // Keeps the order of the record, so neighbours in the result are successive gestures of one kind
  // even though eye and arm gestures interleave.
  std::vector<Played> Of(const std::set<std::string>& kinds) const {
    std::vector<Played> out;
    for (const Played& p : played) {
      if (kinds.count(p.state)) out.push_back(p);
    }
    return out;
  }
  std::vector<Played> played;
};

class CatTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Random::InitState(1234);
  }
  // The animator is assigned before the caller runs a frame. The returned reference is good only
  // while the object lives.
  Cat& MakeCat() {
    GameObject* go = GameObject::Create("cat");
    anim = go->AddComponent<RecordingAnimator>();
    Cat* cat = go->AddComponent<Cat>();
    cat->animator = anim;
    return *cat;
  }
  // Rounds to the nearest whole frame, since plain truncation could lose one when the quotient
  // comes out as 173.99. At 60 frames a second, 2.9 s is 174 frames.
  void RunSeconds(double s) { Frame(static_cast<int>(std::lround(s / step))); }
  bool Logged(const std::string& line) const { return std::count(infos.begin(), infos.end(), line) > 0; }

  RecordingAnimator* anim = nullptr;
};

TEST_F(CatTest, LoopsAreSilentForThreeSecondsButDirectCallsPlayAtOnce) {
  Cat& cat = MakeCat();
  RunSeconds(2.9);
  EXPECT_TRUE(anim->played.empty());
  EXPECT_FALSE(cat.eyeGuesterRoutine);
  EXPECT_FALSE(cat.armGuesterRoutine);
  cat.CatWave();
  ASSERT_EQ(anim->played.size(), 1u);
  EXPECT_EQ(anim->played[0].state, "CatWave");
  EXPECT_EQ(anim->currentState(), "CatWave");
  cat.CatPresentingHand();
  EXPECT_EQ(anim->currentState(), "CatPresentingHand");
  // Brings the total to 3.1 s, just past the delay that 2.9 s had not reached.
  RunSeconds(0.2);
  EXPECT_TRUE(cat.eyeGuesterRoutine);
  EXPECT_TRUE(cat.armGuesterRoutine);
}

TEST_F(CatTest, GesturesComeAfterWholeSecondWaitsWithTheirOwnKeysOnly) {
  MakeCat();
  // Even if each wait were the longest, 7 s, the 397 s after the delay would hold about 56
  // gestures of each kind, well above the 40 asked for below.
  RunSeconds(400.0);
  auto eyes = anim->Of(kEyeStates);
  auto arms = anim->Of(kArmStates);
  ASSERT_GT(eyes.size(), 40u);
  ASSERT_GT(arms.size(), 40u);
  // Every played state is an eye or an arm gesture; the presenting hand never comes from a loop.
  EXPECT_EQ(eyes.size() + arms.size(), anim->played.size());
  // First gestures: 3 s of real time, then 4..7 (eyes) or 6..7 (arms) seconds.
  const double frame = step + 1e-6;
  EXPECT_GE(eyes[0].gameTime, 3.0 + 4.0 - frame);
  EXPECT_LE(eyes[0].gameTime, 3.0 + 7.0 + 2 * frame);
  EXPECT_GE(arms[0].gameTime, 3.0 + 6.0 - frame);
  EXPECT_LE(arms[0].gameTime, 3.0 + 7.0 + 2 * frame);
  // Collects the gaps between successive gestures, rounded to seconds. A gap of 5.017 s counts as
  // 5, being within two frames of it; one of 5.4 s fails.
  auto waits = [&](const std::vector<RecordingAnimator::Played>& list) {
    std::set<int> seen;
    for (size_t i = 1; i < list.size(); ++i) {
      double gap = list[i].gameTime - list[i - 1].gameTime;
      int whole = static_cast<int>(std::lround(gap));
      EXPECT_NEAR(gap, whole, 2 * frame) << "not a whole number of seconds: " << gap;
      seen.insert(whole);
    }
    return seen;
  };
  // Equality asks for two things: no wait outside the range, and each length inside it drawn at
  // least once.
  EXPECT_EQ(waits(eyes), (std::set<int>{4, 5, 6, 7}));
  EXPECT_EQ(waits(arms), (std::set<int>{6, 7}));
  std::set<std::string> eyeNames, armNames;
  for (auto& p : eyes) eyeNames.insert(p.state);
  for (auto& p : arms) armNames.insert(p.state);
  EXPECT_EQ(eyeNames, kEyeStates);  // all seven keys come up, none beyond
  EXPECT_EQ(armNames, kArmStates);
}

TEST_F(CatTest, TablesHoldTheDocumentedKeys) {
  Cat& cat = MakeCat();
  Frame();
  ASSERT_EQ(cat.eyeFunctions.size(), 7u);
  ASSERT_EQ(cat.armFunctions.size(), 4u);
  // The index in this array is the table key, so the order counts here, unlike in kEyeStates.
  const char* eyes[] = {"CatEyesLeftToRight", "CatEyesToTopRight", "CatEyesToTopLeft", "CatWiredEyes1",
                        "CatRollEyes",        "CatSquintEyes",     "CatEyeStare"};
  for (int k = 0; k < 7; ++k) {
    cat.eyeFunctions.at(k)();
    EXPECT_EQ(anim->currentState(), eyes[k]) << "eye key " << k;
  }
  const char* arms[] = {"CatHandsTogether", "CatScratch", "CatScratchBothArms", "CatWave"};
  for (int k = 0; k < 4; ++k) {
    cat.armFunctions.at(k)();
    EXPECT_EQ(anim->currentState(), arms[k]) << "arm key " << k;
  }
}

TEST_F(CatTest, PausedGameHoldsTheLoopsButNotTheStartDelay) {
  Cat& cat = MakeCat();
  // Set before the first frame, so the game clock stands still throughout the delay as well.
  Time::SetTimeScale(0.0f);
  RunSeconds(30.0);
  EXPECT_TRUE(cat.eyeGuesterRoutine);  // the real-time delay ran out
  EXPECT_TRUE(cat.armGuesterRoutine);
  EXPECT_TRUE(anim->played.empty());  // but no game second passed
  Time::SetTimeScale(1.0f);
  // Longer than the longest first wait of 7 s, so both loops must have played by then.
  RunSeconds(8.0);
  EXPECT_FALSE(anim->Of(kEyeStates).empty());
  EXPECT_FALSE(anim->Of(kArmStates).empty());
}

TEST_F(CatTest, DisablingStopsTheLoopsAndLogsForTheArmLoop) {
  Cat& cat = MakeCat();
  // Both loops exist by now, but the earliest first gesture is due at 7 s. The record is still
  // empty and has to stay so for the 30 s after disabling.
  RunSeconds(3.5);
  // Copied before disabling, to show afterwards that the fields were neither cleared nor replaced.
  RoutineHandle eyes = cat.eyeGuesterRoutine, arms = cat.armGuesterRoutine;
  ASSERT_TRUE(eyes);
  cat.SetEnabled(false);
  EXPECT_TRUE(Logged("ArmGueterRoutne is not null Stop Coroutine"));
  EXPECT_FALSE(anim->playing());
  // The fields keep their handles.
  EXPECT_EQ(cat.eyeGuesterRoutine, eyes);
  EXPECT_EQ(cat.armGuesterRoutine, arms);
  size_t before = anim->played.size();
  RunSeconds(30.0);
  EXPECT_EQ(anim->played.size(), before);
}

TEST_F(CatTest, DisablingBeforeTheDelayEndsLogsNothingAndTheLoopsStillStart) {
  Cat& cat = MakeCat();
  RunSeconds(1.0);
  cat.SetEnabled(false);
  EXPECT_FALSE(Logged("ArmGueterRoutne is not null Stop Coroutine"));
  RunSeconds(2.5);
  // The pending delay was not cancelled: its loops were made, stored and started.
  EXPECT_TRUE(cat.eyeGuesterRoutine);
  EXPECT_TRUE(cat.armGuesterRoutine);
  RunSeconds(10.0);
  EXPECT_FALSE(anim->Of(kEyeStates).empty());
}

TEST_F(CatTest, EnableDisableEnableMakesTwoPairsAndALaterDisableStopsOnlyTheLast) {
  Cat& cat = MakeCat();
  RunSeconds(1.0);
  cat.SetEnabled(false);
  RunSeconds(1.0);
  cat.SetEnabled(true);
  // The first delay ends at 3 s and the second, begun at 2 s, at 5 s; the clock now shows 7 s.
  RunSeconds(5.0);  // both delays have ended: two pairs of loops run
  cat.SetEnabled(false);
  EXPECT_TRUE(Logged("ArmGueterRoutne is not null Stop Coroutine"));
  size_t before = anim->played.size();
  RunSeconds(20.0);
  // The first pair was never stored and still plays.
  EXPECT_GT(anim->played.size(), before);
}

TEST_F(CatTest, DestroyedCatLeavesItsDelaysHarmless) {
  Cat& cat = MakeCat();
  // Taken while the cat is alive, because the reference must not be used after Destroy.
  GameObject* go = &cat.gameObject();
  RunSeconds(1.0);
  Destroy(go);
  // Runs to 6 s, past the moment at which the pending delay would have started its loops.
  RunSeconds(5.0);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
