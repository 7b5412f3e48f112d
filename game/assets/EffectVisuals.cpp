/*
 * Holds four fixed particle settings and puts them in pairs on an effect object, the main one on
 * the object itself and the second on a child. The bursts alone emit particles, as the steady rate
 * is zero. The designated initialisers must keep the order in which ParticleLook declares its
 * fields.
 */
#include "game/assets/EffectVisuals.h"

#include "game/assets/ParticleLook.h"
#include "game/assets/VisualPart.h"

using namespace engine;

namespace {
// Hot: it rises a little.
const ParticleLook kFire{.duration = 2.0f, .loop = false, .lifetime = {0.45f, 1.1f}, .speed = {3.0f, 11.0f},
                         .size = {0.7f, 1.8f}, .colorA = {1.0f, 0.85f, 0.3f, 1.0f}, .colorB = {1.0f, 0.3f, 0.05f, 1.0f},
                         .gravity = -1.0f, .maxParticles = 500, .bursts = {{0.0f, 90}, {0.12f, 40}},
                         .rateOverTime = 0.0f, .shapeRadius = 0.8f, .drag = 2.2f, .sizeAtEnd = 0.25f,
                         .alphaAtEnd = 0.0f, .additive = true, .seed = 7};
// Starts 0.05 s after the fire and isn't additive, so it can darken what is behind it. The
// longest-lived puff ends at 1.85 s, within the 2 s duration.
const ParticleLook kSmoke{.duration = 2.0f, .loop = false, .lifetime = {1.0f, 1.8f}, .speed = {1.0f, 4.0f},
                          .size = {1.2f, 2.2f}, .colorA = {0.35f, 0.32f, 0.4f, 0.55f},
                          .colorB = {0.18f, 0.16f, 0.22f, 0.45f}, .gravity = -0.8f, .maxParticles = 500,
                          .bursts = {{0.05f, 28}}, .rateOverTime = 0.0f, .shapeRadius = 0.6f, .drag = 1.2f,
                          .sizeAtEnd = 2.4f, .alphaAtEnd = 0.0f, .additive = false, .seed = 9};
// Positive gravity pulls the sparks down, unlike the fire and smoke, and the longest last 0.8 s of
// the 1 s duration.
const ParticleLook kSparks{.duration = 1.0f, .loop = false, .lifetime = {0.35f, 0.8f}, .speed = {2.5f, 6.0f},
                           .size = {0.25f, 0.55f}, .colorA = {1.0f, 0.95f, 0.55f, 1.0f},
                           .colorB = {1.0f, 0.7f, 0.15f, 1.0f}, .gravity = 4.0f, .maxParticles = 500,
                           .bursts = {{0.0f, 40}}, .rateOverTime = 0.0f, .shapeRadius = 0.3f, .drag = 1.5f,
                           .sizeAtEnd = 0.1f, .alphaAtEnd = 0.1f, .additive = true, .seed = 3};
// A single particle with no speed and no spawn radius, so it stays at the centre, swelling and
// fading within a quarter second.
const ParticleLook kFlash{.duration = 1.0f, .loop = false, .lifetime = {0.25f, 0.25f}, .speed = {0.0f, 0.0f},
                          .size = {3.2f, 3.2f}, .colorA = {1.0f, 0.95f, 0.75f, 0.8f},
                          .colorB = {1.0f, 0.95f, 0.75f, 0.8f}, .gravity = 0.0f, .maxParticles = 500,
                          .bursts = {{0.0f, 1}}, .rateOverTime = 0.0f, .shapeRadius = 0.0f, .drag = 0.0f,
                          .sizeAtEnd = 1.6f, .alphaAtEnd = 0.0f, .additive = true, .seed = 5};
}  // namespace

void EffectVisuals::AddExplosion(GameObject& effect) {
  kFire.AddTo(effect);
  kSmoke.AddTo(VisualPart::Pivot(effect, "Smoke"));
}

void EffectVisuals::AddPickup(GameObject& effect) {
  kSparks.AddTo(effect);
  kFlash.AddTo(VisualPart::Pivot(effect, "Flash"));
}
