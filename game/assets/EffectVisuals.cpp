#include "game/assets/EffectVisuals.h"

#include "engine/render/ParticleSystem.h"
#include "game/assets/VisualPart.h"

using namespace engine;

void EffectVisuals::AddExplosion(GameObject& effect) {
  auto* fire = effect.AddComponent<ParticleSystem>();
  fire->main.duration = 2.0f;
  fire->main.startLifetimeMin = 0.45f;
  fire->main.startLifetimeMax = 1.1f;
  fire->main.startSpeedMin = 3.0f;
  fire->main.startSpeedMax = 11.0f;
  fire->main.startSizeMin = 0.7f;
  fire->main.startSizeMax = 1.8f;
  fire->main.startColorA = {1.0f, 0.85f, 0.3f, 1.0f};
  fire->main.startColorB = {1.0f, 0.3f, 0.05f, 1.0f};
  fire->main.gravity = -1.0f;  // hot: it rises a little
  fire->bursts = {{0.0f, 90}, {0.12f, 40}};
  fire->drag = 2.2f;
  fire->shapeRadius = 0.8f;
  fire->sizeAtEnd = 0.25f;
  fire->alphaAtEnd = 0.0f;
  fire->additive = true;
  fire->seed = 7;

  GameObject& smokeObject = VisualPart::Pivot(effect, "Smoke");
  auto* smoke = smokeObject.AddComponent<ParticleSystem>();
  smoke->main.duration = 2.0f;
  smoke->main.startLifetimeMin = 1.0f;
  smoke->main.startLifetimeMax = 1.8f;
  smoke->main.startSpeedMin = 1.0f;
  smoke->main.startSpeedMax = 4.0f;
  smoke->main.startSizeMin = 1.2f;
  smoke->main.startSizeMax = 2.2f;
  smoke->main.startColorA = {0.35f, 0.32f, 0.4f, 0.55f};
  smoke->main.startColorB = {0.18f, 0.16f, 0.22f, 0.45f};
  smoke->main.gravity = -0.8f;
  smoke->bursts = {{0.05f, 28}};
  smoke->drag = 1.2f;
  smoke->shapeRadius = 0.6f;
  smoke->sizeAtEnd = 2.4f;
  smoke->alphaAtEnd = 0.0f;
  smoke->additive = false;
  smoke->seed = 9;
}

void EffectVisuals::AddPickup(GameObject& effect) {
  auto* sparks = effect.AddComponent<ParticleSystem>();
  sparks->main.duration = 1.0f;
  sparks->main.startLifetimeMin = 0.35f;
  sparks->main.startLifetimeMax = 0.8f;
  sparks->main.startSpeedMin = 2.5f;
  sparks->main.startSpeedMax = 6.0f;
  sparks->main.startSizeMin = 0.25f;
  sparks->main.startSizeMax = 0.55f;
  sparks->main.startColorA = {1.0f, 0.95f, 0.55f, 1.0f};
  sparks->main.startColorB = {1.0f, 0.7f, 0.15f, 1.0f};
  sparks->main.gravity = 4.0f;
  sparks->bursts = {{0.0f, 40}};
  sparks->drag = 1.5f;
  sparks->shapeRadius = 0.3f;
  sparks->sizeAtEnd = 0.1f;
  sparks->alphaAtEnd = 0.1f;
  sparks->additive = true;
  sparks->seed = 3;

  GameObject& flashObject = VisualPart::Pivot(effect, "Flash");
  auto* flash = flashObject.AddComponent<ParticleSystem>();
  flash->main.duration = 1.0f;
  flash->main.startLifetimeMin = flash->main.startLifetimeMax = 0.25f;
  flash->main.startSpeedMin = flash->main.startSpeedMax = 0.0f;
  flash->main.startSizeMin = flash->main.startSizeMax = 3.2f;
  flash->main.startColorA = flash->main.startColorB = {1.0f, 0.95f, 0.75f, 0.8f};
  flash->bursts = {{0.0f, 1}};
  flash->shapeRadius = 0.0f;
  flash->sizeAtEnd = 1.6f;
  flash->alphaAtEnd = 0.0f;
  flash->additive = true;
  flash->seed = 5;
}
