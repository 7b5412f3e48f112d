/*
 * Copies a look, field by field, onto a particle system it adds to an object. A field added to the
 * struct must be copied here too, or it has no effect.
 */
#include "game/assets/ParticleLook.h"

#include "engine/runtime/GameObject.h"

using namespace engine;

// The look itself is not changed, so one look can dress several objects.
ParticleSystem& ParticleLook::AddTo(GameObject& object) const {
  auto* ps = object.AddComponent<ParticleSystem>();
  ps->main.duration = duration;
  ps->main.loop = loop;
  ps->main.startLifetimeMin = lifetime.min;
  ps->main.startLifetimeMax = lifetime.max;
  ps->main.startSpeedMin = speed.min;
  ps->main.startSpeedMax = speed.max;
  ps->main.startSizeMin = size.min;
  ps->main.startSizeMax = size.max;
  ps->main.startColorA = colorA;
  ps->main.startColorB = colorB;
  ps->main.gravity = gravity;
  ps->main.maxParticles = maxParticles;
  ps->bursts = bursts;
  ps->rateOverTime = rateOverTime;
  ps->shapeRadius = shapeRadius;
  ps->drag = drag;
  ps->sizeAtEnd = sizeAtEnd;
  ps->alphaAtEnd = alphaAtEnd;
  ps->additive = additive;
  ps->seed = seed;
  return *ps;
}
