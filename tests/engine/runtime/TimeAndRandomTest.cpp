/*
 * Checks the bounds and repeatability of random numbers, and how a frame's length turns into game
 * time, unscaled time and fixed steps. The time tests set step, the seconds each following Frame()
 * advances.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

TEST(Random, RangesKeepTheirEndsAndRepeatUnderASeed) {
  Random::InitState(42);
  bool sawLow = false, sawHigh = false;
  // With five possible values, this many draws all but surely bring up both ends.
  for (int i = 0; i < 20000; ++i) {
    int v = Random::Range(1, 6);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 6) << "the upper bound of an int range is excluded";
    sawLow |= v == 1;
    sawHigh |= v == 5;
    float f = Random::Range(0.8f, 1.8f);
    ASSERT_GE(f, 0.8f);
    ASSERT_LE(f, 1.8f);
    float u = Random::Value01();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range gives its lower bound.
  EXPECT_EQ(Random::Range(3, 3), 3);
  Random::InitState(7);
  int a = Random::Range(0, 1000000);
  Random::InitState(7);
  EXPECT_EQ(Random::Range(0, 1000000), a);
}

class TimeTest : public EngineFixture {};

TEST_F(TimeTest, DeltaIsCappedAndScaled) {
  step = 1.0;  // a long stall
  Frame();
  // The stall of a full second counts as a third of one.
  EXPECT_NEAR(Time::deltaTime(), 1.0 / 3.0, 1e-6);
  step = 0.1;
  Time::SetTimeScale(0.5f);
  Frame();
  EXPECT_NEAR(Time::deltaTime(), 0.05, 1e-6);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1, 1e-6);
  Time::SetTimeScale(0.0f);
  float before = Time::time();
  Frame(3);
  EXPECT_EQ(Time::time(), before);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  // Even with the stall counted as a third: 0.33 + 0.1 + 3 x 0.1 is about 0.73.
  EXPECT_GT(Time::unscaledTime(), 0.6f);
}

namespace {
class FixedCounter : public Behaviour {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};
}  // namespace

TEST_F(TimeTest, FixedStepsFollowGameTimeAndStopAtScaleZero) {
  auto* c = GameObject::Create("c")->AddComponent<FixedCounter>();
  step = 0.02;
  Frame(51);  // the first frame only starts the component
  // The 50 frames after the first, at 0.02 s each, give one fixed step apiece.
  EXPECT_EQ(c->steps, 50);
  Time::SetTimeScale(0.0f);
  Frame(10);
  EXPECT_EQ(c->steps, 50);
}
