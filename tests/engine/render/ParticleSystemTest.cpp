/*
 * Steps a particle system through simulated frames and checks its bursts, its end, its looping,
 * its pause and its cap. Each test gets an effect from Make, adjusts it before the first Frame,
 * then reads counts and positions between steps. Sixty frames make one second.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/runtime/Transform.h"
#include "engine/runtime/Time.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

class ParticleSystemTest : public EngineFixture {
 protected:
  ParticleSystem& Make(const Vector3& at) {
    GameObject* go = GameObject::Create("effect");
    ParticleSystem* ps = go->AddComponent<ParticleSystem>();
    // Placed after it was made, as a spawner does.
    go->transform().SetPosition(at);
    ps->main.duration = 1.0f;
    // Equal minimum and maximum leave no spread, so counts can be exact.
    ps->main.startLifetimeMin = ps->main.startLifetimeMax = 0.5f;
    ps->main.startSpeedMin = ps->main.startSpeedMax = 0.0f;
    // With no radius and no speed, particles stay exactly where the effect stands.
    ps->shapeRadius = 0.0f;
    ps->bursts = {{0.0f, 10}, {0.6f, 5}};
    return *ps;
  }
};

TEST_F(ParticleSystemTest, BurstsComeAtTheirTimesWhereTheEffectStands) {
  ParticleSystem& ps = Make({3.0f, 4.0f, 25.0f});
  EXPECT_EQ(ps.particleCount(), 0);  // nothing before the first late step
  Frame();
  ASSERT_EQ(ps.particleCount(), 10);
  EXPECT_EQ(ps.particles()[0].position, Vector3(3.0f, 4.0f, 25.0f));
  Frame(30);  // 0.5 s: the first ten have lived their half second
  EXPECT_EQ(ps.particleCount(), 0);
  Frame(6);  // past 0.6 s
  // 37 frames are about 0.62 s: the second burst is out and the 1 s duration still runs.
  EXPECT_EQ(ps.particleCount(), 5);
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, AOneShotEndsWithItsDurationAndItsLastParticles) {
  ParticleSystem& ps = Make({0.0f, 0.0f, 0.0f});
  // Steady emission leaves young particles alive when the duration ends.
  ps.rateOverTime = 60.0f;
  Frame(61);  // just past the 1 s duration
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.IsAlive());
  int left = ps.particleCount();
  // 40 frames are 0.67 s, longer than the 0.5 s lifetime.
  Frame(40);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());
  EXPECT_GT(left, 0);
}

TEST_F(ParticleSystemTest, ALoopRepeatsItsBurstsEveryCycle) {
  ParticleSystem& ps = Make({0.0f, 0.0f, 0.0f});
  ps.main.loop = true;
  // Outlasts the 3 s run, so the count is everything emitted.
  ps.main.startLifetimeMin = ps.main.startLifetimeMax = 10.0f;
  Frame(60 * 3 + 1);
  // Three cycles began (0, 1, 2 s) plus the one starting now, each of 10 + 5 except the last.
  EXPECT_GE(ps.particleCount(), 3 * 15);
  EXPECT_LE(ps.particleCount(), 3 * 15 + 10);
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, APausedGameFreezesTheParticlesAndTheCapHolds) {
  ParticleSystem& ps = Make({0.0f, 0.0f, 0.0f});
  // Below the first burst of 10, which is therefore cut to 7.
  ps.main.maxParticles = 7;
  ps.main.startSpeedMin = ps.main.startSpeedMax = 2.0f;
  ps.main.gravity = 9.81f;
  Frame();
  ASSERT_EQ(ps.particleCount(), 7);
  Time::SetTimeScale(0.0f);
  Vector3 before = ps.particles()[0].position;
  Frame(120);
  EXPECT_EQ(ps.particleCount(), 7);
  EXPECT_EQ(ps.particles()[0].position, before);
  Time::SetTimeScale(1.0f);
  Frame(2);
  EXPECT_NE(ps.particles()[0].position, before);
  ps.Stop();
  // Live particles alone keep IsAlive true, so stopping is not enough.
  ps.Clear();
  EXPECT_FALSE(ps.IsAlive());
}

}  // namespace
