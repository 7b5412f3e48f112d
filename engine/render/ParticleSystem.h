#pragma once
// Bursts of small coloured quads that fly out, fall, shrink and fade: explosions and pickup
// sparkles. Particles live in world space (they stay where they were thrown when the object
// moves) and advance in game time at the late step, so a paused game freezes them.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/runtime/Behaviour.h"

namespace engine {

struct ParticleMain {
  float duration = 1.0f;  // seconds of one cycle of emission
  bool loop = false;
  bool playOnAwake = true;
  float startLifetimeMin = 0.5f, startLifetimeMax = 1.0f;
  float startSpeedMin = 2.0f, startSpeedMax = 5.0f;
  float startSizeMin = 0.2f, startSizeMax = 0.4f;
  // Each particle gets a colour between these two.
  Color startColorA = Color::White();
  Color startColorB = Color::White();
  float gravity = 0.0f;  // world units per second squared, downwards
  int maxParticles = 500;
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int count = 30;
};

struct Particle {
  Vector3 position{0.0f};
  Vector3 velocity{0.0f};
  Color color;
  float size = 0.0f;
  float age = 0.0f;
  float lifetime = 1.0f;
};

class ParticleSystem final : public Behaviour {
 public:
  ParticleMain main;
  std::vector<ParticleBurst> bursts;
  float rateOverTime = 0.0f;  // particles a second besides the bursts
  float shapeRadius = 0.2f;   // particles start within this sphere around the object
  float drag = 0.0f;          // fraction of speed lost per second
  float sizeAtEnd = 0.0f;     // size multiplier at the end of a particle's life (1 keeps it)
  float alphaAtEnd = 0.0f;    // alpha multiplier at the end of its life
  bool additive = true;       // glows (adds light) rather than covers
  uint32_t seed = 1;

  void Awake() override;
  void LateUpdate() override;

  void Play();
  // Stops emitting; what was thrown finishes its life.
  void Stop();
  void Clear() { particles_.clear(); }
  bool isPlaying() const { return playing_; }
  // Emitting, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  void Emit(int count);
  // Advances by dt seconds (LateUpdate passes the frame's game time).
  void Simulate(float dt);

  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

 private:
  float Uniform(float a, float b);
  // Emits count particles spread along the way the object moved this step, so a fast one
  // leaves a trail rather than a row of puffs.
  void EmitAlong(int count, const Vector3& from, const Vector3& to);
  std::vector<Particle> particles_;
  std::minstd_rand rng_;
  float time_ = 0.0f;
  float rateCarry_ = 0.0f;
  size_t nextBurst_ = 0;
  bool playing_ = false;
  bool seeded_ = false;
  bool havePosition_ = false;
  Vector3 lastPosition_{0.0f};
};

}  // namespace engine
