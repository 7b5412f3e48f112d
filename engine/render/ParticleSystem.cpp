/*
 * Throws particles in timed bursts and at a steady rate, and moves them until their lifetime ends.
 * Play rewinds the clock; each late step then runs Simulate, which moves the living and drops the
 * expired before it emits what has come due. New particles therefore start at age 0 and first move
 * on the next step.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Transform.h"
#include "engine/runtime/Time.h"

namespace engine {

void ParticleSystem::Awake() {
  if (main.playOnAwake) Play();
}

void ParticleSystem::Play() {
  // Seeded once, so a second Play goes on with the random sequence instead of repeating the first
  // throw.
  if (!seeded_) {
    rng_.seed(seed ? seed : 1);
    seeded_ = true;
  }
  playing_ = true;
  time_ = 0.0f;
  rateCarry_ = 0.0f;
  nextBurst_ = 0;
  // Simulate walks the bursts with one index and stops at the first not yet due, so they must be
  // in time order.
  std::stable_sort(bursts.begin(), bursts.end(),
                   [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  // Nothing is thrown yet: the first late step does it, once the effect stands where its
  // maker put it.
}

void ParticleSystem::Stop() { playing_ = false; }

float ParticleSystem::Uniform(float a, float b) {
  std::uniform_real_distribution<float> d(std::min(a, b), std::max(a, b));
  return a == b ? a : d(rng_);
}

void ParticleSystem::Emit(int count) {
  const Vector3 here = transform().position();
  EmitAlong(count, here, here);
}

void ParticleSystem::EmitAlong(int count, const Vector3& from, const Vector3& to) {
  if (!seeded_) {
    rng_.seed(seed ? seed : 1);
    seeded_ = true;
  }
  // Past maxParticles the rest of the count is dropped, not put off.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < main.maxParticles; ++i) {
    // Five particles start at 0, 0.25, 0.5, 0.75 and 1 of the way; a lone one takes the end, which
    // also avoids dividing by zero.
    const Vector3 origin = count > 1 ? from + (to - from) * (static_cast<float>(i) / (count - 1)) : to;
    // A direction uniform over the sphere.
    float z = Uniform(-1.0f, 1.0f);
    float a = Uniform(0.0f, 6.2831853f);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    Vector3 dir(r * std::cos(a), r * std::sin(a), z);
    Particle p;
    p.position = origin + dir * Uniform(0.0f, shapeRadius);
    p.velocity = dir * Uniform(main.startSpeedMin, main.startSpeedMax);
    float t = Uniform(0.0f, 1.0f);
    const Color& ca = main.startColorA;
    const Color& cb = main.startColorB;
    p.color = {ca.r + (cb.r - ca.r) * t, ca.g + (cb.g - ca.g) * t, ca.b + (cb.b - ca.b) * t, ca.a + (cb.a - ca.a) * t};
    p.size = Uniform(main.startSizeMin, main.startSizeMax);
    p.lifetime = std::max(0.01f, Uniform(main.startLifetimeMin, main.startLifetimeMax));
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt > 0.0f) {
    // Floored at 0 so that a long step stops a particle rather than reversing it; drag 2 over 0.1
    // s keeps 0.8.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
      p.age += dt;
      p.velocity.y -= main.gravity * dt;
      p.velocity *= keep;
      p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
  }
  const Vector3 here = transform().position();
  const Vector3 was = havePosition_ ? lastPosition_ : here;
  // Recorded even when stopped, so a later Play does not trail from where the object once stood.
  lastPosition_ = here;
  havePosition_ = true;
  if (!playing_) return;
  const float before = time_;
  time_ += dt;
  // A burst at 0 comes out at the first step even when that step has no time (a paused game).
  while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) {
    Emit(bursts[nextBurst_].count);
    ++nextBurst_;
  }
  if (rateOverTime > 0.0f) {
    float until = std::min(time_, main.duration);
    // Whole particles come out and the fraction waits: 0.05 s at 30 a second gives 1.5, so one now
    // and 0.5 carried.
    rateCarry_ += std::max(0.0f, until - before) * rateOverTime;
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    EmitAlong(n, was, here);
  }
  if (time_ >= main.duration) {
    // With a duration of 0 the wrapping loop below would never end, so such a system stops even
    // when set to loop.
    if (main.loop && main.duration > 0.0f) {
      // A new cycle: its bursts that fall within the time already past come out now.
      while (time_ >= main.duration) {
        time_ -= main.duration;
        nextBurst_ = 0;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) {
          Emit(bursts[nextBurst_].count);
          ++nextBurst_;
        }
      }
    } else {
      playing_ = false;
    }
  }
}

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime()); }

}  // namespace engine
